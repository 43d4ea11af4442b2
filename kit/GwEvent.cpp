/*
 * Translates between callback reasons and their names in resource files by a linear search of one
 * constant table, in either direction; a name or reason missing from the table gives GwCB_NONE or
 * an empty text.
 */
#include "kit/GwEvent.h"

#include <array>

namespace {

struct ReasonName {
    GwReason reason;
    const char* name;
};

// GwCB_NONE has no row, so its name is empty and no name maps to it; a reason without a row here
// cannot be named in a resource file.
constexpr std::array kReasons{
    ReasonName{GwCB_ACTIVATE, "activate"},
    ReasonName{GwCB_VALUE, "value"},
    ReasonName{GwCB_SELECT, "select"},
    ReasonName{GwCB_DEFAULT, "default"},
    ReasonName{GwCB_KEY, "key"},
    ReasonName{GwCB_BUTTON, "button"},
    ReasonName{GwCB_MOTION, "motion"},
    ReasonName{GwCB_HELP, "help"},
    ReasonName{GwCB_PROCESS, "process"},
    ReasonName{GwCB_SHOW, "show"},
    ReasonName{GwCB_HIDE, "hide"},
    ReasonName{GwCB_CLOSE, "close"},
    ReasonName{GwCB_CREATE, "create"},
    ReasonName{GwCB_TIMER, "timer"},
    ReasonName{GwCB_FOCUS, "focus"},
    ReasonName{GwCB_FOCUS_OUT, "focusout"},
    ReasonName{GwCB_EXPOSE, "expose"},
    ReasonName{GwCB_RESIZE, "resize"},
    ReasonName{GwCB_MOVE, "move"},
    ReasonName{GwCB_SCROLL, "scroll"},
    ReasonName{GwCB_POPUP, "popup"},
    ReasonName{GwCB_TEXT_CHANGE, "textchange"},
};

}  // namespace

GwReason GwReasonFromName(const GwString& name)
{
    for (const ReasonName& r : kReasons)
        if (name == r.name)
            return r.reason;
    return GwCB_NONE;
}

GwString GwReasonName(GwReason reason)
{
    for (const ReasonName& r : kReasons)
        if (r.reason == reason)
            return r.name;
    return {};
}
