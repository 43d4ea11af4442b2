#pragma once
// Callbacks and the tables that name them for resource files.

#include "kit/GwEvent.h"
#include "kit/GwUD.h"

class GwCore;

// e may be null when code calls a callback directly.
using GwCallbackFunc = int (*)(GwCore* w, GwEvent* e, const GwUD& ud);

// One entry of a callback-name table; a table ends with an entry whose name and function are null.
struct GwFuncDesc {
    const char* name;
    GwCallbackFunc func;
};

// A callback as an object holds it.
struct GwCallback {
    GwReason reason = GwCB_NONE;
    GwCallbackFunc func = nullptr;
    GwUD ud;
    GwString name;  // the name it was bound by; empty for callbacks added by address

    bool bound() const { return func != nullptr; }
    // Calls the function; 1 when unbound.
    int call(GwCore* w, GwEvent* e) const { return func ? func(w, e, ud) : 1; }
};
