/*
 * Binds the widgets of the two-dimensional code pages to their parameters and fits the
 * parameter-set page to the device model. The parameter-set page walks a table whose rows give one
 * view kind and up to four parameter names, one per set, and then hides the containers the model
 * lacks. The QR and Data Matrix pages bind fixed lists of names; the Data Matrix page picks a
 * combo box or a radio group from the kind of widget the dialog has. Every constructor calls
 * AddItems with the repository only after all of its binding, and both code pages hand their key
 * events to CodeCharEdit.
 */
#include "pages/TwoDCodePages.h"

#include "pages/CodeTypePages.h"
#include "views/EwCodeViews.h"
#include "views/EwComboBox.h"
#include "views/EwNumberViews.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwSpreadViews.h"
#include "views/EwToggle.h"

#include <array>

namespace {

// Passed to each EwComboDotList, on the parameter-set page and on the Data Matrix page alike.
constexpr const char* kDotSeparator = " : ";
// FitToModel compares DeviceName() with this text exactly, so any other name, an empty one
// included, hides all four kFullModelSets containers.
constexpr const char* kFullModel = "MPT175";

// The names of one row of the parameter sets, set 1 first (empty: the set has no such parameter).
using SetRow = std::array<const char*, 4>;

// Chooses, in the switch of BindSets, the view class and the constructor arguments that each name
// of a row is bound with.
enum class SetView { Radio, Toggle, Hundredths, Plain, Combo, DotList, Slider };

// One row of the parameter table; every non-empty name in it is bound with the same view kind.
struct SetRows {
    SetView view;
    SetRow names;
};

// clang-format off
constexpr SetRows kSetRows[] = {
    {SetView::Radio,      {"LKE", "", "", ""}},
    {SetView::Toggle,     {"DPaH", "DPbH", "DPcH", "DPdH"}},
    {SetView::Hundredths, {"LKX", "DPbX", "DPcX", "DPdX"}},
    {SetView::Hundredths, {"LKY", "DPbY", "DPcY", "DPdY"}},
    {SetView::Plain,      {"LKP", "DPbP", "DPcP", "DPdP"}},
    {SetView::Plain,      {"LKQ", "DPbQ", "DPcQ", "DPdQ"}},
    {SetView::Plain,      {"LKA", "DPbA", "DPcA", "DPdA"}},
    {SetView::Plain,      {"LKW", "DPbW", "DPcW", "DPdW"}},
    {SetView::Combo,      {"TDwL", "DPbL", "DPcL", "DPdL"}},
    {SetView::DotList,    {"TDwB", "DPbB", "DPcB", "DPdB"}},
    {SetView::DotList,    {"TDwC", "DPbC", "DPcC", "DPdC"}},
    {SetView::DotList,    {"TDwD", "DPbD", "DPcD", "DPdD"}},
    {SetView::DotList,    {"TDwE", "DPbE", "DPcE", "DPdE"}},
    {SetView::DotList,    {"TDwG", "DPbG", "DPcG", "DPdG"}},
    {SetView::Combo,      {"TDwI", "DPbI", "DPcI", "DPdI"}},
    {SetView::Slider,     {"IPz", "DPbz", "DPcz", "DPdz"}},
    {SetView::Slider,     {"IPB", "DPbb", "DPcb", "DPdb"}},
    {SetView::Slider,     {"IPE", "DPbe", "DPce", "DPde"}},
    {SetView::Slider,     {"IPD", "DPbd", "DPcd", "DPdd"}},
    {SetView::Combo,      {"IPP", "DPbp", "DPcp", "DPdp"}},
    {SetView::Combo,      {"IPI", "DPbi", "DPci", "DPdi"}},
    {SetView::Toggle,     {"TDwJ", "DPbJ", "DPcJ", "DPdJ"}},
    {SetView::Toggle,     {"TDwF", "DPbF", "DPcF", "DPdF"}},
    {SetView::Plain,      {"TDwT", "DPbT", "DPcT", "DPdT"}},
    {SetView::Plain,      {"TDwZ", "DPbZ", "DPcZ", "DPdZ"}},
};
// clang-format on

// The containers of the parameter sets 1 to 4 that only the full model has.
constexpr const char* kFullModelSets[] = {"DPS_MPT172_8", "DPS_MPT172_3", "DPS_MPT172_6", "DPS_MPT172_7"};
// The models without marking method and illumination choices.
constexpr const char* kThreeLensModels[] = {"MPT172-3L", "MPT170-3L", "MPT174-3L"};
// FitToModel builds the names MarkMeth_CONT_1 to _4 and Illu_CONT_1 to _4 from this count.
constexpr int kSets = 4;

}  // namespace

// Binds first and hides second, and only then calls AddItems, so the repository is given a page
// whose views already exist.
CEditDPSDlgMgr::CEditDPSDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                               GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    // Binds every name in the table, including those of sets that FitToModel hides afterwards.
    BindSets();
    FitToModel();
    AddItems(repository);
}

CEditDPSDlgMgr::~CEditDPSDlgMgr() = default;

// Goes row by row and binds each name in set order. For example, the Hundredths row "LKX", "DPbX",
// "DPcX", "DPdX" binds four EwScaledEdtBtn views that all get the same scaling and unit arguments.
void CEditDPSDlgMgr::BindSets()
{
    for (const SetRows& row : kSetRows) {
        for (const char* name : row.names) {
            // An empty name marks a set without that parameter; the Radio row therefore binds only
            // "LKE", for set 1.
            if (!*name)
                continue;
            switch (row.view) {
            case SetView::Radio: Bind<EwRadioCont>(name); break;
            case SetView::Toggle: Bind<EwToggle>(name); break;
            case SetView::Hundredths: Bind<EwScaledEdtBtn>(name, 2540.0, "1/100mm", "inch", 4, 1.0); break;
            case SetView::Plain: Bind<EwCtrlVw>(name); break;
            case SetView::Combo: Bind<EwComboBox>(name); break;
            case SetView::DotList: Bind<EwComboDotList>(name, kDotSeparator); break;
            case SetView::Slider: Bind<EwSliderCont>(name); break;
            }
        }
    }
}

// Runs two independent checks. For "MPT172-3L", the first check hides the four kFullModelSets
// containers because the name is not kFullModel, and the second check matches the first entry of
// kThreeLensModels and hides MarkMeth_CONT_1 to _4 and Illu_CONT_1 to _4. For kFullModel, nothing
// is hidden.
void CEditDPSDlgMgr::FitToModel()
{
    const GwString model = DeviceName();
    if (model != kFullModel)
        for (const char* set : kFullModelSets)
            ShowChild(set, 0);
    for (const char* threeLens : kThreeLensModels) {
        // The three model names differ, so at most one entry matches and the containers are hidden
        // at most once.
        if (model != threeLens)
            continue;
        for (int set = 1; set <= kSets; ++set) {
            // The temporary string lives until the end of the full expression, so the c_str()
            // pointer is still valid during the ShowChild call.
            ShowChild(("MarkMeth_CONT_" + GwString::number(set)).c_str(), 0);
            ShowChild(("Illu_CONT_" + GwString::number(set)).c_str(), 0);
        }
    }
}

// Has no model check, so every QR widget named here is bound on every device.
CPageQRConf::CPageQRConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindEach<EwComboBox>({"TDsL", "TDsI", "TDsn", "TDso", "TDsq", "TDsr", "TDsu"});
    Bind<EwRadioCont>("TDsS");
    Bind<EwCtrlVw>("TDsm");
    Bind<EwToggle>("TDsU");
    AddItems(repository);
}

CPageQRConf::~CPageQRConf() = default;

// Key handling is shared with the other code pages; CodeCharEdit is given this page so that it can
// reach the page's widgets and repository.
int CPageQRConf::OnCharEdit(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return CodeCharEdit(*this, w, e, ud);
}

CPageDataMatrixConf::CPageDataMatrixConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                         GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    // "TDwL" and "TDwI" are also the set-1 names of two Combo rows in kSetRows; on this page the
    // dialog's widget kind decides their view.
    BindChoice("TDwL");
    Bind<EwToggle>("TDwJ");
    BindChoice("TDwI");
    Bind<EwCtrlVw>("TDwR");
    // Uses the same five names and the same separator as the set-1 DotList rows of kSetRows.
    for (const char* widget : {"TDwB", "TDwC", "TDwD", "TDwE", "TDwG"})
        Bind<EwComboDotList>(widget, kDotSeparator);
    Bind<EwRadioCont>("TDwS");
    Bind<EwCtrlVw>("TDwm");
    BindEach<EwToggle>({"TDwU", "TDwg"});
    BindEach<EwCharArrayCtrl>({"TDwh", "TDwi"});
    AddItems(repository);
}

CPageDataMatrixConf::~CPageDataMatrixConf() = default;

// Asks the loaded dialog for the widget's kind: ComboBox gives an EwComboBox, and any other kind
// gives an EwRadioCont.
void CPageDataMatrixConf::BindChoice(const char* widget)
{
    if (WidgetIs(widget, GwKind::ComboBox))
        Bind<EwComboBox>(widget);
    else
        Bind<EwRadioCont>(widget);
}

// Goes through the same CodeCharEdit path as the QR page, so a change to one code page's key
// handling reaches both.
int CPageDataMatrixConf::OnCharEdit(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return CodeCharEdit(*this, w, e, ud);
}
