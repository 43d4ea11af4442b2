/*
 * Holds the deleting destructors, clear and removeAt of the owning parameter and data-set arrays,
 * defined here where EwType and EwDataSet are complete types.
 */
#include "core/EwPtrArrays.h"

#include "core/EwDataSet.h"
#include "core/EwType.h"

namespace {

template <typename Array>
void deleteElements(Array& array)
{
    for (auto& element : array) {
        delete element;
        // The slot is nulled, so a later pass over the array finds no freed pointer.
        element = nullptr;
    }
}

}  // namespace

DynEwTypePtrArray::~DynEwTypePtrArray()
{
    deleteElements(*this);
}

void DynEwTypePtrArray::clear()
{
    deleteElements(*this);
    GwDynArray<EwType>::clear();
}

void DynEwTypePtrArray::removeAt(int index)
{
    // takeAt removes the slot, and its element is then deleted here.
    delete takeAt(index);
}

DynEwDataSetPtrArray::~DynEwDataSetPtrArray()
{
    deleteElements(*this);
}

void DynEwDataSetPtrArray::clear()
{
    deleteElements(*this);
    GwDynArray<EwDataSet>::clear();
}

void DynEwDataSetPtrArray::removeAt(int index)
{
    delete takeAt(index);
}
