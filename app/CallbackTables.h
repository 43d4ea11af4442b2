#pragma once
// The callback-name tables of the main program's two resource files. Every name of a class of this
// program is bound to a trampoline (views/ViewCallbacks.h); the frame's own actions go through
// FrameTrampoline below.

#include "kit/GwFuncDesc.h"
#include "views/GwView.h"
#include "views/ViewCallbacks.h"

#include <vector>

class GwCore;
class GwEvent;
class GwUD;

inline constexpr int kMainFuncCount = 182;
inline constexpr int kDllFuncCount = 32;

// Null-terminated, in the order the resource files expect.
extern GwFuncDesc g_MainFuncDesc[kMainFuncCount + 1];
extern GwFuncDesc g_DllFuncDesc[kDllFuncCount + 1];

// The main window, parent of the message boxes.
GwCore* FrameOfTheMessages();
// The frame's actions also come from widgets outside the frame (the pages' pop-up menus): the frame
// of the message boxes serves when the widget has no frame view of its own.
template <class View>
View* FrameViewOf(GwCore* w)
{
    auto* view = dynamic_cast<View*>(GwView::GET_VIEW_FROM(w));
    return view ? view : dynamic_cast<View*>(GwView::GET_VIEW_FROM(FrameOfTheMessages()));
}

template <class View, int (View::*Member)(GwCore*, GwEvent*, const GwUD&)>
int FrameTrampoline(GwCore* w, GwEvent* e, const GwUD& ud)
{
    View* view = FrameViewOf<View>(w);
    return view ? (view->*Member)(w, e, ud) : 1;
}

// The actions of a part the frame owns (its project menu, its tool windows): Part is the frame's
// accessor of the part, Member the part's handler. FramePartTrampoline finds the frame as
// FrameTrampoline does, ViewPartTrampoline only above the widget, as ViewTrampoline does.
template <class View, auto Part, auto Member>
int FramePartTrampoline(GwCore* w, GwEvent* e, const GwUD& ud)
{
    View* view = FrameViewOf<View>(w);
    auto* part = view ? (view->*Part)() : nullptr;
    return part ? (part->*Member)(w, e, ud) : 1;
}

template <class View, auto Part, auto Member>
int ViewPartTrampoline(GwCore* w, GwEvent* e, const GwUD& ud)
{
    auto* view = dynamic_cast<View*>(GwView::GET_VIEW_FROM(w));
    auto* part = view ? (view->*Part)() : nullptr;
    return part ? (part->*Member)(w, e, ud) : 1;
}
