#pragma once
// The callback-name tables of the main program's two resource files and the trampolines through
// which a kit event reaches a member of the view that owns the widget.
//
// Every name of a class of this program is bound to a trampoline: it finds the view of the widget
// (GwView::GET_VIEW_FROM), checks that it is of the class the name says, and calls the member
// On<Event>; a widget without such a view gets 1 and nothing happens. A name whose handler this
// program does not have points to PendingCallback.

#include "kit/GwFuncDesc.h"
#include "views/GwView.h"

#include <vector>

class GwCore;
class GwEvent;
class GwUD;

inline constexpr int kMainFuncCount = 182;
inline constexpr int kDllFuncCount = 32;

// Null-terminated, in the order the resource files expect.
extern GwFuncDesc g_MainFuncDesc[kMainFuncCount + 1];
extern GwFuncDesc g_DllFuncDesc[kDllFuncCount + 1];

template <class View, int (View::*Member)(GwCore*, GwEvent*, const GwUD&)>
int ViewTrampoline(GwCore* w, GwEvent* e, const GwUD& ud)
{
    // Another class's view is ignored, never miscast.
    auto* view = dynamic_cast<View*>(GwView::GET_VIEW_FROM(w));
    return view ? (view->*Member)(w, e, ud) : 1;
}

// The main window, parent of the message boxes.
GwCore* FrameOfTheMessages();
// The frame's actions also come from widgets outside the frame (the pages' pop-up menus): the frame
// of the message boxes serves when the widget has no frame view of its own.
template <class View, int (View::*Member)(GwCore*, GwEvent*, const GwUD&)>
int FrameTrampoline(GwCore* w, GwEvent* e, const GwUD& ud)
{
    auto* view = dynamic_cast<View*>(GwView::GET_VIEW_FROM(w));
    if (!view)
        view = dynamic_cast<View*>(GwView::GET_VIEW_FROM(FrameOfTheMessages()));
    return view ? (view->*Member)(w, e, ud) : 1;
}

// The shared "::Show_CB" and "::Quit_CB": each view's own OnShow / OnQuit override runs.
int SharedShow_CB(GwCore* w, GwEvent* e, const GwUD& ud);
int SharedQuit_CB(GwCore* w, GwEvent* e, const GwUD& ud);

// Stands for a callback without a handler: returns 1 and notes its name once on stderr.
int PendingCallback(GwCore* w, GwEvent* e, const GwUD& ud);
// The names noted so far (tests).
const std::vector<GwString>& PendingCallbackNames();
