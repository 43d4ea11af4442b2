#pragma once
// The enable/disable rules of a family file: the user data of a control's key, enable/disable and
// timer callbacks. One rule a line, "IfValue(v)Verb(arg)" or "Verb(arg)"; a line starting with "{"
// hands the rest of the text, as one block, to the kit's interpreter. A rule that disables the
// firing widget ends the text.

#include "kit/GwString.h"

#include <functional>

class GwCore;

// What the rules act on: the page that runs them provides each effect.
struct RuleActions {
    // The firing widget's value as "IfValue" compares it.
    std::function<GwString(GwCore* w)> currentValue;
    std::function<void(const GwString& childName, bool enable)> enableChild;
    std::function<void(const GwString& pageName, bool enable)> enableDialog;
    std::function<void(const GwString& childName)> startTimer;
    std::function<void(GwCore* w, const GwString& block)> runBlock;
};

void RunRules(const RuleActions& actions, GwCore* w, const GwString& rules);
