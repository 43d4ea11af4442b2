#pragma once
// CStringStack: a bounded stack of texts (the page history). A push onto a full stack is refused.

#include "kit/GwString.h"

#include <vector>

class CStringStack {
public:
    explicit CStringStack(int capacity) : m_nCapacity(capacity) {}

    bool Push(const GwString& text)
    {
        if (IsFull())
            return false;
        m_aItems.push_back(text);
        return true;
    }
    // The top text, empty when the stack is empty.
    GwString Pop()
    {
        if (m_aItems.empty())
            return {};
        GwString text = m_aItems.back();
        m_aItems.pop_back();
        return text;
    }
    // -1 when empty.
    int Top() const { return static_cast<int>(m_aItems.size()) - 1; }
    int Size() const { return static_cast<int>(m_aItems.size()); }
    bool IsFull() const { return Size() >= m_nCapacity; }
    int Capacity() const { return m_nCapacity; }
    void Clear() { m_aItems.clear(); }

private:
    std::vector<GwString> m_aItems;
    int m_nCapacity;
};

// The pages shown, newest last; one for the whole program, kept over device changes.
extern CStringStack g_PageHistory;
