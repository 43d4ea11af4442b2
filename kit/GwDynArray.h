#pragma once
// GwDynArray: the kit's growable array of pointers, base of the typed pointer arrays
// (DynGwStringPtrArray, DynEwTypePtrArray, DynEwDataSetPtrArray, DynEwCtrlVwPtrArray, ...).
//
// - Built with an initial size (room reserved) and a growth step (kept for reference; the storage
//   grows geometrically, which gives the same observable behaviour).
// - arr[i] returns a reference to slot i. The index -1 appends a new null slot and returns it; an
//   index at or past the count extends the array with null slots up to that index. The count of
//   used slots is size().
// - An index below -1 is a programming error: it returns a scratch slot outside the array, so a
//   write through it is lost (and, in an owning array, its element is not deleted).
// - GwDynArray frees only its storage (control-view and view arrays); GwDynOwningArray deletes every
//   non-null element when it is destroyed or cleared. Owning arrays are never copied implicitly;
//   GwDynStringPtrArray has a deep copy constructor.

#include "kit/GwString.h"

#include <cstddef>
#include <utility>
#include <vector>

template <typename T>
class GwDynArray {
public:
    using value_type = T*;
    using iterator = typename std::vector<T*>::iterator;
    using const_iterator = typename std::vector<T*>::const_iterator;

    explicit GwDynArray(int initialSize = 10, int growthStep = 10)
        : m_iGrowthStep(growthStep > 0 ? growthStep : 10)
    {
        if (initialSize > 0)
            m_aSlots.reserve(static_cast<size_t>(initialSize));
    }
    virtual ~GwDynArray() = default;

    GwDynArray(const GwDynArray&) = default;
    GwDynArray& operator=(const GwDynArray&) = default;
    GwDynArray(GwDynArray&&) noexcept = default;
    GwDynArray& operator=(GwDynArray&&) noexcept = default;

    // Slot access with the kit's rules (see above).
    T*& operator[](int index)
    {
        if (index == -1) {
            m_aSlots.push_back(nullptr);
            return m_aSlots.back();
        }
        if (index < -1) {
            m_pScratch = nullptr;
            return m_pScratch;
        }
        if (static_cast<size_t>(index) >= m_aSlots.size())
            m_aSlots.resize(static_cast<size_t>(index) + 1, nullptr);
        return m_aSlots[static_cast<size_t>(index)];
    }
    // Read access: the element, or null outside the array; never extends.
    T* operator[](int index) const { return at(index); }
    T* at(int index) const
    {
        return index >= 0 && static_cast<size_t>(index) < m_aSlots.size() ? m_aSlots[static_cast<size_t>(index)]
                                                                          : nullptr;
    }

    int size() const { return static_cast<int>(m_aSlots.size()); }
    int count() const { return size(); }
    bool isEmpty() const { return m_aSlots.empty(); }
    int growthStep() const { return m_iGrowthStep; }

    void append(T* element) { m_aSlots.push_back(element); }
    // Index of the first slot holding exactly this pointer, or -1.
    int indexOf(const T* element) const
    {
        for (size_t i = 0; i < m_aSlots.size(); ++i)
            if (m_aSlots[i] == element)
                return static_cast<int>(i);
        return -1;
    }
    // Takes the element out of the array (later slots move down) and hands it to the caller;
    // null when the index is outside.
    T* takeAt(int index)
    {
        if (index < 0 || static_cast<size_t>(index) >= m_aSlots.size())
            return nullptr;
        T* element = m_aSlots[static_cast<size_t>(index)];
        m_aSlots.erase(m_aSlots.begin() + index);
        return element;
    }
    // Empties the array; an owning array deletes its elements first.
    virtual void clear() { m_aSlots.clear(); }

    iterator begin() { return m_aSlots.begin(); }
    iterator end() { return m_aSlots.end(); }
    const_iterator begin() const { return m_aSlots.begin(); }
    const_iterator end() const { return m_aSlots.end(); }

protected:
    std::vector<T*>& slotVector() { return m_aSlots; }

private:
    std::vector<T*> m_aSlots;
    int m_iGrowthStep;
    T* m_pScratch = nullptr;
};

// Owns its elements: deletes every non-null element (through a virtual destructor where T has one)
// when destroyed, cleared or when removeAt is used. Not copyable; movable.
template <typename T>
class GwDynOwningArray : public GwDynArray<T> {
public:
    explicit GwDynOwningArray(int initialSize = 10, int growthStep = 10) : GwDynArray<T>(initialSize, growthStep) {}
    ~GwDynOwningArray() override { deleteAll(); }

    GwDynOwningArray(const GwDynOwningArray&) = delete;
    GwDynOwningArray& operator=(const GwDynOwningArray&) = delete;
    GwDynOwningArray(GwDynOwningArray&& other) noexcept = default;
    GwDynOwningArray& operator=(GwDynOwningArray&& other) noexcept
    {
        if (this != &other) {
            deleteAll();
            GwDynArray<T>::operator=(std::move(other));
        }
        return *this;
    }

    void clear() override
    {
        deleteAll();
        GwDynArray<T>::clear();
    }
    // Deletes the element at index and removes its slot.
    void removeAt(int index) { delete this->takeAt(index); }

private:
    void deleteAll()
    {
        for (T*& element : this->slotVector()) {
            delete element;
            element = nullptr;
        }
    }
};

// The kit's owning array of strings. The copy constructor copies every string into a new array
// whose initial size is the source's count and whose growth step is 10.
class GwDynStringPtrArray : public GwDynOwningArray<GwString> {
public:
    explicit GwDynStringPtrArray(int initialSize = 10, int growthStep = 10)
        : GwDynOwningArray<GwString>(initialSize, growthStep)
    {
    }
    GwDynStringPtrArray(const GwDynStringPtrArray& other) : GwDynOwningArray<GwString>(other.size(), 10)
    {
        copyFrom(other);
    }
    GwDynStringPtrArray& operator=(const GwDynStringPtrArray& other)
    {
        if (this != &other) {
            clear();
            copyFrom(other);
        }
        return *this;
    }
    GwDynStringPtrArray(GwDynStringPtrArray&&) noexcept = default;
    GwDynStringPtrArray& operator=(GwDynStringPtrArray&&) noexcept = default;

    // Appends a new copy of the text.
    void appendString(const GwString& text) { append(new GwString(text)); }
    // The text at index; an empty text for a null slot or an index outside.
    GwString stringAt(int index) const
    {
        const GwString* text = at(index);
        return text ? *text : GwString();
    }
    // Index of the first element equal to the text, or -1.
    int find(const GwString& text) const
    {
        for (int i = 0; i < size(); ++i)
            if (at(i) && *at(i) == text)
                return i;
        return -1;
    }
    bool contains(const GwString& text) const { return find(text) >= 0; }

protected:
    // For derived arrays whose copy constructor uses its own sizes.
    void copyFrom(const GwDynOwningArray<GwString>& other)
    {
        for (const GwString* text : other)
            append(text ? new GwString(*text) : nullptr);
    }
};
