/*
 * Binds the code configuration and optimisation pages and handles their toggles. lesen first sets
 * the UPC and EAN flag toggles from the first character of their code parameters, then reads the
 * page. OnHandleCO applies a toggle's own rules and then the Pharma rule. It enables the
 * optimisation page and its button while any code type is on, sets "OIM" while PDF417 is on, and
 * restarts the timers of the two code lists. OnSetDependency writes one of two values from the
 * toggle's user data. The optimisation page keeps "OIG" enabled only while "OIM" is "1".
 */
#include "pages/CodeConfPages.h"

#include "core/EwRepository.h"
#include "views/CDocumentSeam.h"
#include "views/EwCodeViews.h"
#include "views/EwComboBox.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwSpinButton.h"
#include "views/EwToggle.h"

#include <array>

namespace {

constexpr const char* kPharma = "COoA";
constexpr const char* kUpcFlag = "UPCActive";
constexpr const char* kEanFlag = "EANActive";
constexpr const char* kOptimizationPage = "Edit Optimization";
constexpr int kListTimerMs = 100;
constexpr int kLongLengthOPA = 4;  // from this profile length on, "OPA" counts in millimetres

struct CodeToggle {
    const char* toggle;
    const char* page;
};

// The toggles the Pharma code type switches, in the order they are switched.
constexpr std::array<CodeToggle, 14> kSwitchedByPharma = {{
    {"COaA", "Edit Codabar"}, {"CObA", "Edit Code39"},  {"COcA", "Edit UPC"},     {"COdA", "Edit EAN"},
    {kUpcFlag, "Edit UPC"},   {kEanFlag, "Edit EAN"},   {"COeA", "Edit 25IL"},    {"COfA", "Edit 25IND"},
    {"COqA", "Edit 25INDB"},  {"COiA", "Edit Code93"},  {"COjA", "Edit Code128"}, {"COrA", "Edit RSS"},
    {"COnA", "Edit EAN128"},  {"TDvA", "Edit PDF417"},
}};

// Any of these on makes the optimisation page usable.
constexpr std::array<const char*, 13> kCodeTypes = {"COaA", "CObA", "COcA", "COdA", "COeA", "COfA", "COiA",
                                                    "COjA", "COnA", kPharma, "COrA", "COqA", "TDvA"};

}  // namespace

CPageCodeConf::CPageCodeConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindEach<EwToggle>({"COaA", "CObA", "COcA", "COdA", "COeA", "COiA", "COjA", "COnA", "COoA", "COfA", "COqA", "COrA",
                        "TDvA", "TDwA", "TDsA"});
    BindEach<EwCtrlVw>({"SZI", "SZA"});
    Bind<EwToggle>("SZV");
    // A profile length of 4 or more shows OPA in mm (25.4 per inch); otherwise, or without a
    // repository, in cm (2.54).
    const bool longOPA = repository && repository->length("OPA").toInt() >= kLongLengthOPA;
    if (longOPA)
        Bind<EwScaledEdtBtn>("OPA", 25.4, "mm", "inch", 1, 1.0);
    else
        Bind<EwScaledEdtBtn>("OPA", 2.54, "cm", "inch", 1, 1.0);
    Bind<EwScaledEdtBtn>("SZD", 25.4, "mm", "inch", 2, 1.0);
    Bind<EwRadioCont>("SZH");
    BindEach<EwToggle>({"SZT", "SZM"});
    BindEach<EwRadioCont>({"SZB", "SZN"});
    BindEach<EwToggle>({"ESA", "ESB"});
    Bind<EwRadioCont>("SZR");
    Bind<EwToggle>("SZG");
    BindEach<EwCtrlVw>({"SZW", "SZY", "SZZ"});
    BindEach<EwToggle>({"SZQ", "TFY"});
    for (const char* widget : {"LKX", "LKY", "LKB"})
        Bind<EwScaledEdtBtn>(widget, 2540.0, "1/100mm", "inch", 4, 1.0);
}

CPageCodeConf::~CPageCodeConf() = default;

bool CPageCodeConf::lesen()
{
    if (!dialog())
        return false;
    auto firstDigitOf = [this](const char* name) {
        // Falls back to the "{00}"-prefixed name when the plain name gives an empty text. Without
        // a repository the text is empty and the flag is left alone.
        GwString text = m_pRepository ? m_pRepository->value(name, true) : GwString();
        if (text.isEmpty() && m_pRepository)
            text = m_pRepository->value(GwString("{00}") + name, true);
        return text;
    };
    const std::array<std::pair<const char*, const char*>, 2> flags = {{{kUpcFlag, "COcC"}, {kEanFlag, "COdC"}}};
    for (const auto& [flag, source] : flags) {
        GwCore* toggle = child(flag);
        const GwString text = firstDigitOf(source);
        // A one-character value is not a code setting that says anything about the flag.
        if (toggle && text.length() >= 2)
            toggle->set_value(text.left(1).toInt());
    }
    // The base read runs after the flags are set.
    return CDlgHandler::lesen();
}

bool CPageCodeConf::IsOn(const char* toggle) const
{
    // These two flags are read from their toggle state, which lesen sets. Other toggles compare
    // their value text with "1".
    if (GwString(toggle) == kUpcFlag || GwString(toggle) == kEanFlag) {
        const GwCore* flag = child(toggle);
        return flag && flag->value() == 1;
    }
    return value(toggle) == "1";
}

void CPageCodeConf::ApplyPharmaRule(GwCore* pharma)
{
    // Pharma off enables the listed toggles; Pharma on disables them. Only pages whose toggle is
    // on follow, and "Edit UPC" and "Edit EAN" can be set twice because two toggles name each of
    // them.
    const bool enable = pharma->value() == 0;
    for (const CodeToggle& code : kSwitchedByPharma) {
        EnableChild(code.toggle, enable ? 1 : 0);
        if (IsOn(code.toggle))
            EnableDialog(code.page, enable);
    }
}

bool CPageCodeConf::AnyCodeTypeOn() const
{
    for (const char* code : kCodeTypes)
        if (value(code) == "1")
            return true;
    return false;
}

int CPageCodeConf::OnHandleCO(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    if (!w || w->id().isEmpty())
        return 1;
    EnableDisable(w, ud.text());
    // Without a view manager, only the toggle's own rules run.
    if (!GetViewMgrFromCtrl(w))
        return 1;
    if (w->id() == kPharma)
        ApplyPharmaRule(w);
    const bool anyOn = AnyCodeTypeOn();
    EnableChild(("BT " + GwString(kOptimizationPage)).c_str(), anyOn ? 1 : 0);
    EnableDialog(kOptimizationPage, anyOn);
    // The document's repository gets "OIM" = "1" while PDF417 is on. Nothing here sets it back.
    if (value("TDvA") == "1" && GetDocument() && GetDocument()->GetRepository())
        GetDocument()->GetRepository()->set_value("OIM", "1", false);
    for (const char* list : {"Edit1DCodes", "Edit1DParameter"})
        if (GwCore* c = child(list))
            c->start_timer(kListTimerMs);
    return 1;
}

int CPageCodeConf::OnSetDependency(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    const GwString text = ud.text();
    // Without all three fields the toggle would write an empty value or a field's text into a
    // parameter; it writes nothing then.
    if (!w || !m_pRepository || text.fieldCount(",") < 3)
        return 1;
    const GwString name = text.field(0, ",");
    if (name.isEmpty())
        return 1;
    // For example, with user data "ABC,5,7", a toggle value of 1 writes "5" into ABC; any other
    // value writes "7".
    m_pRepository->set_value(name, text.field(w->value() == 1 ? 1 : 2, ","), false);
    return 1;
}

CPageOptimization::CPageOptimization(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                     GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwCtrlVw>("OIG");
    Bind<EwRadioCont>("LKN");
    Bind<EwSpinButton>("LKM");
    Bind<EwScaledEdtBtn>("LKO", 254.0, "1/10mm", "inch", 3, 1.0);
    Bind<EwDecoderToggle>("SZH");
    Bind<EwToggle>("OIM");
    Bind<EwComboBox>("SZC");
    AddItems(repository);
}

CPageOptimization::~CPageOptimization() = default;

int CPageOptimization::OnHandleDeco(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    if (!w || w->id().isEmpty() || !GetViewMgrFromCtrl(w))
        return 1;
    // When "SZH" is "3" and "OIM" is "0", "OIM" is forced to "1" before "OIG" is enabled or
    // disabled.
    if (value("SZH") == "3" && value("OIM") == "0")
        set_value("1", "OIM");
    EnableChild("OIG", value("OIM") == "1" ? 1 : 0);
    return 1;
}
