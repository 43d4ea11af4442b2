#pragma once
// How the main window talks to its pages. Pages of later work sit behind this interface; until they
// exist a CPendingPage stands in and records what it is handed, so the window's routing is testable.

#include "imagetransfer/server/ImageFile.h"
#include "imagetransfer/server/ServerNotifier.h"

#include <QLabel>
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
    // A window message the page handles (WM_USER+212, +219 to +222, +225) with its texts.
    virtual void OnMessage(int message, const std::vector<std::string>& texts) = 0;
    // Server records for the page: 105 to 107 (statistics), 108 and 136 (received files).
    virtual void OnServerEvent(const CServerEvent& event) = 0;
    // A received image or XML file for the pages that show them (Image View, Preview, Tunnel View).
    virtual void OnImageFile(const CImageFile&) {}
    // The window leaves or shows the page.
    virtual void OnLeave() = 0;
    virtual void OnShow() = 0;
};

class CPendingPage : public QWidget, public CPageInterface {
    Q_OBJECT
public:
    CPendingPage(const QString& title, QWidget* parent = nullptr);

    QWidget* Widget() override { return this; }
    void OnCommand(int command) override;
    bool IsCommandEnabled(int) const override { return true; }
    bool HasUnappliedChanges() const override { return m_bUnapplied; }
    void ApplyChanges() override;
    void OnMessage(int message, const std::vector<std::string>& texts) override;
    void OnServerEvent(const CServerEvent& event) override;
    void OnImageFile(const CImageFile& file) override;
    void OnLeave() override;
    void OnShow() override;

    // What the page was handed, one line a call ("Command 40152", "Event 108 cam1 a.jpg").
    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    std::size_t EventCount() const { return m_nEvents; }
    bool m_bUnapplied = false;
    // Records only events (not every call) beyond this many, to stay small under load.
    std::size_t m_nMaxCalls = 10000;

private:
    void Record(std::string call);

    QLabel* m_pNote;
    std::vector<std::string> m_calls;
    std::size_t m_nEvents = 0;
};
