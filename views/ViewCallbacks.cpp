/*
 * Two shared callbacks hand each view's Show and Quit events to that view's own OnShow or OnQuit
 * through ViewTrampoline. PendingCallback stands in for bound names that have no handler yet: it
 * writes each distinct name to stderr once and keeps it in a list that PendingCallbackNames
 * returns.
 */
#include "views/ViewCallbacks.h"

#include "kit/GwCore.h"

#include <algorithm>
#include <cstdio>

namespace {

// The list is a function-local static, so it is built on first use by any of the callers.
std::vector<GwString>& pendingNames()
{
    static std::vector<GwString> names;
    return names;
}

}  // namespace

int SharedShow_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<GwView, &GwView::OnShow>(w, e, ud);
}

int SharedQuit_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<GwView, &GwView::OnQuit>(w, e, ud);
}

int PendingCallback(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)ud;
    if (!w || !e)
        return 1;
    // The widget knows by which name the callback was bound.
    for (const GwCallback& cb : w->callbacks(e->reason())) {
        // Only bindings that point to this very function and carry a name are reported; other
        // callbacks for the same reason are skipped.
        if (cb.func != &PendingCallback || cb.name.isEmpty())
            continue;
        std::vector<GwString>& names = pendingNames();
        // The linear search keeps the list free of duplicates, so each name is printed only the
        // first time it fires.
        if (std::find(names.begin(), names.end(), cb.name) == names.end()) {
            names.push_back(cb.name);
            std::fprintf(stderr, "dxpmain: %s is not available yet\n", cb.name.str().c_str());
        }
    }
    return 1;
}

const std::vector<GwString>& PendingCallbackNames()
{
    return pendingNames();
}
