// The rule language on its own: every form and edge case of a rule text, with the effects recorded
// as text ("enable A", "dialog- P", "timer T", "block {...}") instead of acted on a page.

#include "pages/RuleInterpreter.h"
#include "kit/GwCore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Recorder {
    std::vector<std::string> effects;
    GwString value;  // what "IfValue" compares
    GwCore firing{GwKind::Toggle, "FIRING"};

    RuleActions actions()
    {
        RuleActions a;
        a.currentValue = [this](GwCore*) { return value; };
        a.enableChild = [this](const GwString& name, bool enable) {
            effects.push_back((enable ? "enable " : "disable ") + name.str());
            if (name == firing.id())
                firing.set_enabled(enable);
        };
        a.enableDialog = [this](const GwString& name, bool enable) {
            effects.push_back((enable ? "dialog+ " : "dialog- ") + name.str());
        };
        a.startTimer = [this](const GwString& name) { effects.push_back("timer " + name.str()); };
        a.runBlock = [this](GwCore*, const GwString& block) { effects.push_back("block " + block.str()); };
        return a;
    }
};

struct Case {
    const char* name;
    const char* value;
    const char* rules;
    std::vector<std::string> effects;
};

const Case kCases[] = {
    // The verbs, each at the start of a line.
    {"enable", "", "Enable(ABC)", {"enable ABC"}},
    {"disable", "", "Disable(ABC)", {"disable ABC"}},
    {"enable a page", "", "EnableDialog(Edit Codabar)", {"dialog+ Edit Codabar"}},
    {"disable a page", "", "DisableDialog(Edit Codabar)", {"dialog- Edit Codabar"}},
    {"timer", "", "StartTimer(FAR)", {"timer FAR"}},
    {"several lines in order", "", "Enable(A)\nDisable(B)\nStartTimer(C)", {"enable A", "disable B", "timer C"}},
    {"Enable( is tried before EnableDialog", "", "Enable(EnableDialog)", {"enable EnableDialog"}},
    {"EnableDialog needs no parenthesis of its own", "", "EnableDialogX(P)", {"dialog+ P"}},
    // Conditions: equal strings only; the verb right behind the condition's ")".
    {"condition holds", "2", "IfValue(2)Enable(ABC)", {"enable ABC"}},
    {"condition fails", "0", "IfValue(2)Enable(ABC)", {}},
    {"no numeric compare", "02", "IfValue(2)Enable(ABC)", {}},
    {"texts compare too",
     "Switch input",
     "IfValue(Switch input)EnableDialog(Edit Auto Focus Limits)",
     {"dialog+ Edit Auto Focus Limits"}},
    {"empty condition on an empty value", "", "IfValue()Enable(A)", {"enable A"}},
    {"blank before the verb", "2", "IfValue(2) Enable(ABC)", {}},
    {"condition without verb", "1", "IfValue(1)", {}},
    {"conditions per line", "1", "IfValue(1)Enable(A)\nIfValue(0)Disable(A)", {"enable A"}},
    // Arguments: between the last "(" and the last ")" of the line.
    {"argument in the last parentheses", "", "Enable(LTQ)(FAR)", {"enable FAR"}},
    {"nested parentheses", "1", "IfValue(1)Enable(A(B))", {"enable B)"}},
    {"a carriage return after the line", "", "Enable(A)\r\nDisable(B)\r", {"enable A", "disable B"}},
    {"no parentheses: no argument", "", "EnableDialog", {"dialog+ "}},
    {"no opening parenthesis: no verb", "", "Enable", {}},
    {"no closing parenthesis: no argument", "", "Disable(A", {"disable "}},
    {"closing before opening: no verb", "", "Disable)A(", {}},
    // Lines that do nothing, and empty ones.
    {"empty text", "", "", {}},
    {"only line ends", "", "\n\n\n", {}},
    {"empty lines skipped", "", "\n\nEnable(A)\n\n", {"enable A"}},
    {"other words", "", "Show(A)\nenable(A)\n Enable(A)\nIfvalue(1)Enable(A)", {}},
    // Script blocks: "{" and everything after its line, once, and nothing after it.
    {"block after a rule", "", "Enable(A)\n{\nenable B\n}", {"enable A", "block {enable B\n}"}},
    {"text behind { on its line stays out", "", "{ enable B }\nEnable(A)", {"block {Enable(A)"}},
    {"block alone", "", "{", {"block {"}},
    // A rule that disables the firing widget ends the text.
    {"disabling the firing widget ends it", "", "Disable(FIRING)\nEnable(A)", {"disable FIRING"}},
    {"disabling another goes on", "", "Disable(OTHER)\nEnable(A)", {"disable OTHER", "enable A"}},
};

}  // namespace

TEST(RuleInterpreterTest, FormsAndEdgeCases)
{
    for (const Case& c : kCases) {
        Recorder recorder;
        recorder.value = c.value;
        RunRules(recorder.actions(), &recorder.firing, c.rules);
        EXPECT_EQ(recorder.effects, c.effects) << c.name;
    }
}

TEST(RuleInterpreterTest, NothingRunsWithoutAnEnabledFiringWidget)
{
    Recorder recorder;
    RunRules(recorder.actions(), nullptr, "Enable(A)");
    recorder.firing.set_enabled(false);
    RunRules(recorder.actions(), &recorder.firing, "Enable(A)\n{\nx");
    EXPECT_TRUE(recorder.effects.empty());
}
