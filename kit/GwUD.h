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
    const GwString& text() const { return m_sText; }
    // The text, as the views read user data "as text".
    operator const GwString&() const { return m_sText; }

    void set_pointer(void* pointer) { m_pPointer = pointer; }
    void set_text(const GwString& text) { m_sText = text; }
    bool empty() const { return m_pPointer == nullptr && m_sText.isEmpty(); }

private:
    void* m_pPointer = nullptr;
    GwString m_sText;
};

// A user data that carries a text only (tool command lines).
using GwUDStr = GwUD;
