// check-source: allow raw-owner in this file (the pages go straight into the page list of their dialog, which
// owns them)
#include "pages/PageFactory.h"

#include "pages/CAutoSetupFinishDlg.h"
#include "pages/PageConstants.h"
#include "views/EwComboBox.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwSpinButton.h"
#include "views/EwSpreadViews.h"
#include "views/EwToggle.h"

#include <cstring>
#include <memory>

namespace {

struct BindingLine {
    const char* dialogName;
    const char* rows;
};

const BindingLine kBindings[] = {
#include "pages/PageBindings.inc"
};

std::unique_ptr<EwCtrlVw> makeCtrlVw(const GwString& kind, GwCore* widget)
{
    if (kind == "P")
        return std::make_unique<EwCtrlVw>(widget);
    if (kind == "R")
        return std::make_unique<EwRadioCont>(widget);
    if (kind == "T")
        return std::make_unique<EwToggle>(widget);
    if (kind == "C")
        return std::make_unique<EwComboBox>(widget);
    if (kind == "S")
        return std::make_unique<EwSpinButton>(widget);
    if (kind == "D")
        return std::make_unique<EwComboDotList>(widget, " : ");
    if (kind == "SE")
        return std::make_unique<EwScaledEdtBtn>(widget, 25.4, "mm", "inch", 2, 1.0);
    if (kind == "SE100")
        return std::make_unique<EwScaledEdtBtn>(widget, 2540.0, "1/100mm", "inch", 4, 1.0);
    if (kind.startsWith("SC") && kind.length() > 2)
        return std::make_unique<EwScaledCtrlVw>(widget, kind.mid(2).toInt());
    return nullptr;
}

// Every page class binds its rows; the page issues replace a class by one of its own.
template <const char* ClassName>
class BindingPage : public CDlgHandler {
public:
    BindingPage(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
        : CDlgHandler(dialogName, parent, repository, document)
    {
        BindPageRows(this, PageBindingRows(dialogName), repository);
    }
};

template <const char* ClassName>
CDlgHandler* createPage(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
{
    return new BindingPage<ClassName>(repository, dialogName, document, parent);
}

}  // namespace

void BindPageRows(GwView* view, const char* rows, EwRepository* repository)
{
    if (!view || !rows || !view->dialog())
        return;
    const GwString text(rows);
    bool addItems = false;
    for (int i = 0; i < text.fieldCount(";"); ++i) {
        GwString row = text.field(i, ";");
        const GwString widgets = row.nextToken(" ");
        const GwString kind = row.nextToken(" ");
        if (widgets == "+AddItems") {
            addItems = true;
            continue;
        }
        for (int k = 0; k < widgets.fieldCount(","); ++k) {
            GwCore* widget = view->child(widgets.field(k, ",").c_str());
            if (!widget)
                continue;
            if (std::unique_ptr<EwCtrlVw> ctrlVw = makeCtrlVw(kind, widget))
                view->AddCtrlVw(ctrlVw.release());
        }
    }
    if (addItems && repository)
        view->AddItems(repository);
}

const char* PageBindingRows(const GwString& dialogName)
{
    for (const BindingLine& line : kBindings)
        if (dialogName == line.dialogName)
            return line.rows;
    return "";
}

GwView* CreateAutoSetupFinish(EwRepository* repository, CDocumentSeam* document, GwCore* parent)
{
    return new CAutoSetupFinishDlg(repository, document, parent);
}

// The class names tag the binding classes apart (one type per page, as the page issues need).
#define PAGE_CLASS(cls, dialog) constexpr char k##cls[] = #cls;
#include "pages/PageClasses.inc"
#undef PAGE_CLASS

const PageFactoryRow kPageFactory[kPageFactoryCount] = {
#define PAGE_CLASS(cls, dialog) {#cls, dialog, &createPage<k##cls>},
#include "pages/PageClasses.inc"
#undef PAGE_CLASS
};
