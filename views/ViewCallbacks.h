#pragma once
// The trampolines through which a kit event reaches a member of the view that owns the widget,
// shared by the callback tables of the main program and of the family resource files.
//
// A trampoline finds the view of the widget (GwView::GET_VIEW_FROM), checks that it is of the
// class the callback name says, and calls the member On<Event>; a widget without such a view gets
// 1 and nothing happens. A name whose handler the program does not have points to PendingCallback.

#include "kit/GwFuncDesc.h"
#include "views/GwView.h"

#include <vector>

class GwCore;
class GwEvent;
class GwUD;

template <class View, int (View::*Member)(GwCore*, GwEvent*, const GwUD&)>
int ViewTrampoline(GwCore* w, GwEvent* e, const GwUD& ud)
{
    // Another class's view is ignored, never miscast.
    auto* view = dynamic_cast<View*>(GwView::GET_VIEW_FROM(w));
    return view ? (view->*Member)(w, e, ud) : 1;
}

// The shared "::Show_CB" and "::Quit_CB": each view's own OnShow / OnQuit override runs.
int SharedShow_CB(GwCore* w, GwEvent* e, const GwUD& ud);
int SharedQuit_CB(GwCore* w, GwEvent* e, const GwUD& ud);

// Stands for a callback without a handler: returns 1 and notes its name once on stderr.
int PendingCallback(GwCore* w, GwEvent* e, const GwUD& ud);
// The names noted so far (tests).
const std::vector<GwString>& PendingCallbackNames();
