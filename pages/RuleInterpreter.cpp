#include "pages/RuleInterpreter.h"

#include "kit/GwCore.h"

#include <vector>

namespace {

// The lines of a rule text, empty ones skipped, each with the text that follows its line end.
struct RuleLine {
    GwString line;
    GwString rest;
};

std::vector<RuleLine> ruleLines(const GwString& rules)
{
    std::vector<RuleLine> lines;
    int start = 0;
    while (start < rules.length()) {
        int end = rules.find('\n', start);
        if (end < 0)
            end = rules.length();
        if (end > start)
            lines.push_back({rules.subString(start, end - 1), rules.mid(end + 1)});
        start = end + 1;
    }
    return lines;
}

// The text between the last "(" and the last ")"; empty when either is missing or out of order.
GwString ruleArgument(const GwString& line)
{
    const int open = line.findLast('(');
    const int close = line.findLast(')');
    return open >= 0 && close > open ? line.subString(open + 1, close - 1) : GwString();
}

GwString conditionValue(const GwString& line)
{
    const int open = line.find('(');
    const int close = line.find(')');
    return open >= 0 && close > open ? line.subString(open + 1, close - 1) : GwString();
}

// The verbs, by the start of their text; the first that matches acts.
struct RuleVerb {
    const char* start;
    void (*act)(const RuleActions& actions, const GwString& argument);
};

const RuleVerb kVerbs[] = {
    {"Enable(", [](const RuleActions& a, const GwString& arg) { a.enableChild(arg, true); }},
    {"Disable(", [](const RuleActions& a, const GwString& arg) { a.enableChild(arg, false); }},
    {"EnableDialog", [](const RuleActions& a, const GwString& arg) { a.enableDialog(arg, true); }},
    {"DisableDialog", [](const RuleActions& a, const GwString& arg) { a.enableDialog(arg, false); }},
    {"StartTimer", [](const RuleActions& a, const GwString& arg) { a.startTimer(arg); }},
};

void applyRule(const RuleActions& actions, GwCore* w, GwString line)
{
    const GwString argument = ruleArgument(line);
    if (line.startsWith("IfValue")) {
        const bool holds = actions.currentValue(w) == conditionValue(line);
        line = line.mid(line.find(')') + 1);
        if (!holds)
            return;
    }
    for (const RuleVerb& verb : kVerbs) {
        if (line.startsWith(verb.start)) {
            verb.act(actions, argument);
            return;
        }
    }
}

}  // namespace

void RunRules(const RuleActions& actions, GwCore* w, const GwString& rules)
{
    if (!w)
        return;
    for (const RuleLine& rule : ruleLines(rules)) {
        // A rule that disabled the firing widget ends the script.
        if (!w->is_enabled())
            return;
        if (rule.line.at(0) == '{') {
            // Only "{" of this line goes on: a block begins with a line holding "{" alone.
            actions.runBlock(w, "{" + rule.rest);
            return;
        }
        applyRule(actions, w, rule.line);
    }
}
