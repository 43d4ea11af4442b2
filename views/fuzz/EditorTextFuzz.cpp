// Texts from the device through the editors' token handling and the code-list packing: nothing
// grows, cursors stay inside the text, and a packed code list never exceeds its bound.
#include "kit/GwCore.h"
#include "views/EditorSupport.h"
#include "views/EwComplexListCtrl.h"
#include "views/NorvForMaskMgr.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int cursor = data[0];
    const GwString text(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));

    int after = -1;
    const GwString shorter = editors::DeleteTokenBefore(text, cursor, &after);
    if (shorter.length() > text.length() || after < 0 || after > shorter.length())
        __builtin_trap();
    if (editors::InsertToken(text, cursor, "X").length() > text.length() + 3)
        __builtin_trap();
    if (NorvForMaskMgr::StoredForm(NorvForMaskMgr::EditForm(text)).length() > text.length() + 1)
        __builtin_trap();

    // Without a GUI application the list lives without a widget, which is all packing needs.
    GwCore list(GwKind::MultiColumnList, "MJC");
    EwComplexListCtrl codes(&list, "Countries", 60, 2, 3, '\0');
    codes.set_value(text);
    if (codes.value().length() > codes.MaxLenLen() + 60)
        __builtin_trap();
    return 0;
}
