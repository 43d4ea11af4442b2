#pragma once
// CCommandHandler: runs the named device commands of page buttons. A command text is
// "NAME[:ARGS]" (split with the kit's token rule at ":"); the name is looked up exactly, in table
// order, in a fixed table of kTableSize rows. The program fills the table once through the
// factory it installs (SetFactory); a row may name a command that this program does not offer
// (no object): its button then does nothing. The handler holds no page: each run gets the page
// whose button fired.

#include "kit/GwString.h"

#include <array>
#include <memory>

class CDlgHandler;

class CCommandHandler {
public:
    static constexpr int kTableSize = 18;

    // What the handler needs of a command (tools/CDeviceCommand implements it).
    class Command {
    public:
        virtual ~Command() = default;
        virtual bool NeedsConnection() const = 0;
        virtual bool CallsFinish() const = 0;
        // The page of the run that follows (the page whose button fired).
        virtual void SetPage(CDlgHandler* page) = 0;
        virtual bool Prepare(GwString args) = 0;
        virtual bool Execute(GwString args) = 0;
        virtual bool Finish(GwString args) = 0;
        // Whether the run so far showed a box of its own; cleared by the handler before each run.
        virtual bool Reported() const = 0;
        virtual void ClearReported() = 0;
        // The program ends: undo what a command left open in the process-wide settings.
        virtual void RestoreBeforeExit() {}
    };
    using Factory = void (*)(CCommandHandler& handler);

    // The factory every new handler fills its table with (none: an empty table).
    static void SetFactory(Factory factory);

    CCommandHandler();
    ~CCommandHandler();
    CCommandHandler(const CCommandHandler&) = delete;
    CCommandHandler& operator=(const CCommandHandler&) = delete;

    // Appends a row (a null command: the name is known but not offered); false when the table is
    // full.
    bool AddCommand(const GwString& name, std::unique_ptr<Command> command);
    int Count() const { return m_nCount; }
    GwString NameAt(int index) const;
    // The first row of exactly that name (null when none, or when the row holds no command).
    Command* Find(const GwString& name) const;

    // 1 when the command ran and succeeded; 0 otherwise (after its box).
    int RunCommand(CDlgHandler* page, const GwString& text);
    void RestoreBeforeExit();

private:
    struct Entry {
        GwString name;
        std::unique_ptr<Command> command;
    };
    int FindRow(const GwString& name) const;

    std::array<Entry, kTableSize> m_aTable;
    int m_nCount = 0;
};
