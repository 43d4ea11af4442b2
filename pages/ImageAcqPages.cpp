/*
 * Sets up six dialog pages on top of CDlgHandler. Each constructor binds the page's named widgets
 * to view kinds in a fixed order, so the order of the Bind calls is the order in which the page
 * knows its widgets. A few widgets get their view kind from the class of the widget found in the
 * dialog rather than from a fixed choice. Only the image acquisition condition page reacts at run
 * time: OnSelect scans the values of its owner view and enables or disables two named groups.
 */
#include "pages/ImageAcqPages.h"

#include "views/EwComboBox.h"
#include "views/EwCtrlVw.h"
#include "views/EwRadioCont.h"
#include "views/EwSpreadViews.h"
#include "views/EwTextLen.h"
#include "views/EwToggle.h"

namespace {

// Regions are numbered 0 to 9, so the names run from "RI0N" to "RI9V".
constexpr int kRegions = 10;
constexpr const char* kLimitGroup = "ID_LIMIT";
constexpr const char* kReferenceGroup = "ID_REFERENCE";

}  // namespace

CReadingSpaceDlgMgr::CReadingSpaceDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                         GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    // These four edges go through BindMillimetres instead of a plain Bind.
    for (const char* widget : {"RAL", "RAR", "RAD", "RAT"})
        BindMillimetres(widget);
}

CReadingSpaceDlgMgr::~CReadingSpaceDlgMgr() = default;

CPageGainControl::CPageGainControl(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                   GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindEach<EwCtrlVw>({"LKC", "GCL"});
    BindEach<EwComboBox>({"GCP", "GCM"});
    BindEach<EwCtrlVw>({"GCN", "GCX"});
    Bind<EwComboBox>("GCE");
    AddItems(repository);
}

CPageGainControl::~CPageGainControl() = default;

NorvTFLDialogMgr::NorvTFLDialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                   GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwTFLCont>("TFL");
}

NorvTFLDialogMgr::~NorvTFLDialogMgr() = default;

// Region by region: its number, its corner and its width and height.
CPageRoiSettings::CPageRoiSettings(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                   GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    // Ten regions times five fields gives 50 widgets, bound region by region. For example, region
    // 3 with field 'X' formats to "RI3X".
    for (int region = 0; region < kRegions; ++region)
        for (const char field : {'N', 'X', 'Y', 'U', 'V'})
            Bind<EwCtrlVw>(GwString::format("RI%d%c", region, field).c_str());
    BindEach<EwCtrlVw>({"RET", "SZI", "SZA"});
}

CPageRoiSettings::~CPageRoiSettings() = default;

// "TFP" and "TFD" take their view from the exact kind the family file gave them: a subclass of
// the combo box (or of the container) holds radio buttons, or is a plain field. The kit's own radio
// container is a container of the kit's class: its buttons show the value, where a text would not.
SpecialsDialogMgr::SpecialsDialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                     GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwRadioCont>("TFB");
    Bind<EwToggle>("TFF");
    Bind<EwRadioCont>("TFA");
    Bind<EwComboBox>("SPS");
    BindEach<EwRadioCont>({"TFI", "TFU"});
    BindEach<EwComboBox>({"TFX", "TFZ"});
    Bind<EwToggle>("SPC");
    // Only a widget of exactly the combo box class gets a combo view. Any other class, subclasses
    // included, falls through to the radio container view.
    if (WidgetIsExactly("TFP", GwCOMBOBOX_CLASS))
        Bind<EwComboBox>("TFP");
    else
        Bind<EwRadioCont>("TFP");
    // An exact container or the kit's radio container gets the radio view. Every other kind of
    // "TFD" is bound as a plain control view.
    if (WidgetIsExactly("TFD", GwCONTAINER_CLASS) || WidgetIsExactly("TFD", GwKind::RadioContainer))
        Bind<EwRadioCont>("TFD");
    else
        Bind<EwCtrlVw>("TFD");
    Bind<EwRadioCont>("TFC");
    Bind<EwCtrlVw>("TFO");
    Bind<EwComboBox>("TFW");
    Bind<EwTextLen>("TFQ");
    Bind<EwToggle>("TFJ");
    Bind<EwCtrlVw>("TFG");
    BindEach<EwToggle>({"TFK", "TFY"});
    BindEach<EwCtrlVw>({"TFc", "TFd"});
    AddItems(repository);
}

SpecialsDialogMgr::~SpecialsDialogMgr() = default;

CImageAcqConditionDlgMgr::CImageAcqConditionDlgMgr(EwRepository* repository, const char* dialogName,
                                                   CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindEach<EwComboBox>({"ICC", "MPT", "ICS"});
    BindEach<EwCtrlVw>({"ICL", "ICM"});
    AddItems(repository);
}

CImageAcqConditionDlgMgr::~CImageAcqConditionDlgMgr() = default;

// The limit and reference settings are open while some chosen condition names them.
int CImageAcqConditionDlgMgr::OnSelect(GwCore* w, GwEvent*, const GwUD&)
{
    bool limit = false;
    bool reference = false;
    // With a null widget or no owning view, both flags stay false and both groups end up disabled.
    if (GwView* owner = w ? GwView::GetViewMgrFromCtrl(w) : nullptr) {
        DynEwCtrlVwPtrArray* views = owner->GetCtrlArray();
        for (int i = 0; i < views->size(); ++i) {
            // Every control of the owner view is checked, not only the one just chosen. The text
            // is upper-cased, so "lim" or "Ref" match as well.
            const GwString text = views->at(i)->value().upper();
            limit = limit || text.contains("LIM");
            reference = reference || text.contains("REF");
        }
    }
    // A group missing from the dialog is skipped, and the other is still set.
    if (GwCore* group = child(kLimitGroup))
        group->set_enabled(limit);
    if (GwCore* group = child(kReferenceGroup))
        group->set_enabled(reference);
    return 1;
}
