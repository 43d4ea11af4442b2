#pragma once
// The typed pointer arrays of the parameter model: GwDynArray slots of EwType*,
// EwDataSet* and GwString*. Each array owns its elements and deletes every non-null one (parameters
// and data sets through their virtual destructors) when it is destroyed or cleared. Index -1
// appends, an index at or past the count extends the array, size() is the count of used slots.

#include "kit/GwDynArray.h"
#include "kit/GwString.h"

class EwType;
class EwDataSet;

// Owning array of texts. The copy constructor copies every string into a new array whose initial
// size is the source's count and whose growth step is 10.
class DynGwStringPtrArray : public GwDynStringPtrArray {
public:
    explicit DynGwStringPtrArray(int initialSize = 10, int growthStep = 10) : GwDynStringPtrArray(initialSize, growthStep) {}
    DynGwStringPtrArray(const DynGwStringPtrArray& other) = default;
    DynGwStringPtrArray& operator=(const DynGwStringPtrArray& other) = default;
    DynGwStringPtrArray(DynGwStringPtrArray&&) noexcept = default;
    DynGwStringPtrArray& operator=(DynGwStringPtrArray&&) noexcept = default;
};

// Owning array of parameters (the element type is only declared here, so the deleting destructor
// lives in EwPtrArrays.cpp).
class DynEwTypePtrArray : public GwDynArray<EwType> {
public:
    explicit DynEwTypePtrArray(int initialSize = 10, int growthStep = 10) : GwDynArray<EwType>(initialSize, growthStep) {}
    ~DynEwTypePtrArray() override;
    DynEwTypePtrArray(const DynEwTypePtrArray&) = delete;
    DynEwTypePtrArray& operator=(const DynEwTypePtrArray&) = delete;

    // Deletes every element and empties the array.
    void clear() override;
    // Deletes the element at index and removes its slot.
    void removeAt(int index);
};

// Owning array of data sets.
class DynEwDataSetPtrArray : public GwDynArray<EwDataSet> {
public:
    explicit DynEwDataSetPtrArray(int initialSize = 10, int growthStep = 10) : GwDynArray<EwDataSet>(initialSize, growthStep) {}
    ~DynEwDataSetPtrArray() override;
    DynEwDataSetPtrArray(const DynEwDataSetPtrArray&) = delete;
    DynEwDataSetPtrArray& operator=(const DynEwDataSetPtrArray&) = delete;

    void clear() override;
    void removeAt(int index);
};
