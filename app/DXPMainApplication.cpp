/*
 * Defines theApp and hands library views GwView's pop-up callback.
 */
#include "app/DXPMainApplication.h"

#include "views/GwView.h"

DXPMainApplication theApp;

DXPPopupCallback DXPMainApplication::GetOpenPopupCallback()
{
    return &GwView::OpenPopup_CB;
}
