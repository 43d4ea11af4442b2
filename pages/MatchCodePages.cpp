/*
 * Sets up the match code page and the match code sorting page. Widget names are built from a group
 * letter, a code letter "a".."j" and a parameter letter. The match code page also has two
 * handlers. One enables a sibling container with its children. The other counts the output toggles
 * and keeps at most three of them on, greying the rest once three are on.
 */
#include "pages/MatchCodePages.h"

#include "views/EwCodeViews.h"
#include "views/EwComboBox.h"
#include "views/EwRadioCont.h"
#include "views/EwTextLen.h"
#include "views/EwToggle.h"

namespace {

constexpr const char* kLetters = "abcdefghij";
constexpr const char* kCodeValueContainer = "MC1";
// Once the sum of the output values reaches this limit, the outputs that are off are greyed.
constexpr int kMaxOutputsOn = 3;

// "C" or "S", the letter, then the parameter's own letter: "CaA", "SjD".
GwString lettered(char group, char letter, char own)
{
    // Always builds a three-character name.
    return GwString(std::string{group, letter, own});
}

}  // namespace

CMatchCodeDlgMgr::CMatchCodeDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                   GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    // Each of the ten letters binds six widgets: A, I, C, F, R and N. That makes 60 in all, letter
    // by letter.
    for (const char* x = kLetters; *x; ++x) {
        Bind<EwToggle>(lettered('C', *x, 'A').c_str());
        Bind<EwComboBox>(lettered('C', *x, 'I').c_str());
        Bind<EwTextLen>(lettered('C', *x, 'C').c_str());
        for (char own : {'F', 'R', 'N'})
            Bind<EwToggle>(lettered('C', *x, own).c_str());
    }
    Bind<EwToggle>("CVA");
    Bind<EwComboBox>("CVI");
    BindEach<EwToggle>({"CVF", "CVK", "CVB"});
    Bind<EwComboBox>("CVJ");
    Bind<EwToggle>("MCE");
    for (const char* widget : {"CVC", "CVD"}) {
        // "CVC" and "CVD" are bound as toggles when the dialog holds a toggle there, and as text
        // fields otherwise.
        if (WidgetIs(widget, GwKind::Toggle))
            Bind<EwToggle>(widget);
        else
            Bind<EwTextLen>(widget);
    }
    BindEach<EwToggle>({"CVG", "CVL"});
    BindEach<EwRadioCont>({"CVR", "CVT"});
    AddItems(repository);
}

CMatchCodeDlgMgr::~CMatchCodeDlgMgr() = default;

std::vector<GwCore*> CMatchCodeDlgMgr::Outputs() const
{
    std::vector<GwCore*> outputs;
    // "CVK" and "CVL" come first, then "CaR" to "CjR". That makes up to twelve outputs, and names
    // not found in the dialog are skipped.
    for (const char* name : {"CVK", "CVL"})
        if (GwCore* w = child(name))
            outputs.push_back(w);
    for (const char* x = kLetters; *x; ++x)
        if (GwCore* w = child(lettered('C', *x, 'R').c_str()))
            outputs.push_back(w);
    return outputs;
}

int CMatchCodeDlgMgr::OnCodeValue(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    // The container is looked up under the toggle's parent, that is, among its siblings. Without a
    // widget, a parent or "MC1", nothing changes.
    GwCore* container = w && w->parent() ? w->parent()->child(kCodeValueContainer) : nullptr;
    if (!container)
        return 1;
    const bool on = w->value() != 0;
    // The children are set before the container itself, and each gets the toggle's state.
    for (int i = 0; i < container->child_count(); ++i)
        container->nth_child(i)->set_enabled(on);
    container->set_enabled(on);
    return 1;
}

int CMatchCodeDlgMgr::OnYBF755Value(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    const std::vector<GwCore*> outputs = Outputs();
    int on = 0;
    // The count sums the widgets' values, so it assumes each toggle reports 0 or 1.
    for (GwCore* output : outputs)
        on += output->value();
    if (on < kMaxOutputsOn) {
        // Below three, an output is re-enabled only if it has no parent or its parent is enabled.
        // Outputs inside a greyed "MC1" stay grey.
        for (GwCore* output : outputs)
            if (!output->parent() || output->parent()->is_enabled())
                output->set_enabled(true);
    } else if (on == kMaxOutputsOn) {
        // For example, if two are on and a third is switched on, the sum is 3 and the nine that
        // are off are greyed.
        for (GwCore* output : outputs)
            if (output->value() == 0)
                output->set_enabled(false);
    } else if (w) {
        w->set_value(0);
        w->set_enabled(false);
    }
    return 1;
}

CEditMatchCodeSorting::CEditMatchCodeSorting(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                             GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindEach<EwRadioCont>({"SXA", "SXM", "SXC"});
    Bind<EwCtrlVw>("SXS");
    // Each row runs through the ten letters before the next begins.
    auto eachLetter = [](char own, auto bind) {
        for (const char* x = kLetters; *x; ++x)
            bind(lettered('S', *x, own));
    };
    // The rows go in the order S, L, M, X, D, R, each across all ten letters.
    eachLetter('S', [this](const GwString& name) { Bind<EwRadioCont>(name.c_str()); });
    for (char own : {'L', 'M', 'X'})
        eachLetter(own, [this](const GwString& name) { Bind<EwCtrlVw>(name.c_str()); });
    eachLetter('D', [this](const GwString& name) { Bind<EwToggleButtonArray>(name.c_str()); });
    eachLetter('R', [this](const GwString& name) { Bind<EwRadioCont>(name.c_str()); });
    Bind<EwToggle>("CVA");
    Bind<EwComboBox>("CVI");
    Bind<EwTextLen>("CVC");
    BindEach<EwToggle>({"CVF", "CVB"});
    Bind<EwComboBox>("CVJ");
    Bind<EwTextLen>("CVD");
    Bind<EwToggle>("CVG");
    // Only codes c, d and e have their match code options on this page, four widgets each.
    for (char x : {'c', 'd', 'e'}) {
        Bind<EwToggle>(lettered('C', x, 'A').c_str());
        Bind<EwComboBox>(lettered('C', x, 'I').c_str());
        Bind<EwTextLen>(lettered('C', x, 'C').c_str());
        Bind<EwToggle>(lettered('C', x, 'F').c_str());
    }
    AddItems(repository);
}

CEditMatchCodeSorting::~CEditMatchCodeSorting() = default;
