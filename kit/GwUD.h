#pragma once
// GwUD: user data of an object or a callback. It has two separate slots: a pointer (the view or
// control view bound to the object) and a text (a command, a page name, a rule script).

#include "kit/GwString.h"

class GwUD {
public:
    GwUD() = default;
    GwUD(void* pointer) : m_pPointer(pointer) {}
    GwUD(const GwString& text) : m_sText(text) {}
    GwUD(const char* text) : m_sText(text) {}
    GwUD(void* pointer, const GwString& text) : m_pPointer(pointer), m_sText(text) {}

    void* pointer() const { return m_pPointer; }
    template <class T>
    T* pointer_as() const { return static_cast<T*>(m_pPointer); }
    // A pointer stored with its type: typed_pointer gives it back only as that type, and null for
    // a pointer of any other type or one stored untyped, so that nothing is ever miscast.
    template <class T>
    void set_typed(T* pointer)
    {
        m_pPointer = pointer;
        m_pType = pointer ? type_tag<T>() : nullptr;
    }
    template <class T>
    T* typed_pointer() const
    {
        return m_pType == type_tag<T>() ? static_cast<T*>(m_pPointer) : nullptr;
    }
    const GwString& text() const { return m_sText; }
    // The text, as the views read user data "as text".
    operator const GwString&() const { return m_sText; }

    void set_pointer(void* pointer)
    {
        m_pPointer = pointer;
        m_pType = nullptr;
    }
    void set_text(const GwString& text) { m_sText = text; }
    bool empty() const { return m_pPointer == nullptr && m_sText.isEmpty(); }

private:
    // One distinct address per type.
    template <class T>
    static const void* type_tag()
    {
        static const char tag = 0;
        return &tag;
    }

    void* m_pPointer = nullptr;
    const void* m_pType = nullptr;
    GwString m_sText;
};

// A user data that carries a text only (tool command lines).
using GwUDStr = GwUD;
