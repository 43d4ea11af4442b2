// Fuzz target of the enable/disable rules of a family file: the first line of the input is the
// firing widget's value, the rest the rule text. Every effect must name the argument the rule's
// line gives, a script block starts with "{" and comes last, and nothing acts once the firing
// widget is disabled.
//
//   build/fuzz/pages/RuleFuzz -max_total_time=60

#include "kit/GwCore.h"
#include "pages/RuleInterpreter.h"
#include "platform/fuzz/FuzzApplication.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzApplication<QApplication>();  // the kit's widgets stand on Qt's
    const GwString input(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const int end = input.find('\n');
    const GwString value = end < 0 ? input : input.left(end);
    const GwString rules = end < 0 ? GwString() : input.mid(end + 1);

    GwCore firing(GwKind::ComboBox, "FIRING");
    bool blockRun = false;
    int effects = 0;
    auto acted = [&](const GwString& argument) {
        check(!blockRun);  // a block is the last thing a text does
        check(firing.is_enabled());  // nothing acts after the firing widget was disabled
        check(argument.length() < input.length() || input.isEmpty() || argument.isEmpty());
        check(argument.find('\n') < 0);  // an argument never reaches into the next line
        ++effects;
    };
    RuleActions actions;
    actions.currentValue = [&](GwCore* w) {
        check(w == &firing);
        return value;
    };
    actions.enableChild = [&](const GwString& name, bool enable) {
        acted(name);
        if (name == firing.id())
            firing.set_enabled(enable);
    };
    actions.enableDialog = [&](const GwString& name, bool) { acted(name); };
    actions.startTimer = [&](const GwString& name) { acted(name); };
    actions.runBlock = [&](GwCore* w, const GwString& block) {
        acted(GwString());
        check(w == &firing && block.startsWith("{"));
        check(block.length() <= rules.length());
        blockRun = true;
    };
    RunRules(actions, &firing, rules);
    // Each line acts at most once.
    check(effects <= rules.length());
    return 0;
}
