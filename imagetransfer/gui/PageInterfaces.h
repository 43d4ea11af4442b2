#pragma once
// How the main window talks to its pages: commands and their page-internal enabling, unapplied edits,
// server records and received files, leaving and showing.

#include "imagetransfer/base/ImageFile.h"
#include "imagetransfer/base/ServerNotifier.h"

#include <QWidget>

#include <string>
#include <vector>

class CPageInterface {
public:
    virtual ~CPageInterface() = default;
    virtual QWidget* Widget() = 0;
    // A menu command or accelerator routed to the page.
    virtual void OnCommand(int command) = 0;
    virtual bool IsCommandEnabled(int command) const = 0;
    // Pages with edits of their own (Configuration, User Accounts) ask "Apply changes?" when left.
    virtual bool HasUnappliedChanges() const = 0;
    virtual void ApplyChanges() = 0;
    // Server records for the page: 105 to 107 (statistics), 108 and 136 (received files).
    virtual void OnServerEvent(const CServerEvent& event) = 0;
    // A received image or XML file for the pages that show them (Image View, Preview, Tunnel View).
    virtual void OnImageFile(const CImageFile&) {}
    // The window leaves or shows the page.
    virtual void OnLeave() = 0;
    virtual void OnShow() = 0;
};
