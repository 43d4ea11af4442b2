/*
 * Keeps the command table for page buttons and runs one command per button press. The text is
 * split into a name and arguments, and the row is found by exact name. The command is checked,
 * handed the page, then prepared, executed and, when it asks for it, finished. A process-wide
 * factory pointer fills each new handler in its constructor.
 */
#include "pages/CCommandHandler.h"

#include "core/ErrorHandler.h"
#include "devicelink/CDevRepoIf.h"
#include "pages/CDlgHandler.h"
#include "pages/PageConstants.h"
#include "views/CDocumentSeam.h"

#include <cstdio>

namespace {

CCommandHandler::Factory& factorySlot()
{
    // A function-local static is initialised on first use, independent of the order in which other
    // statics are initialised.
    static CCommandHandler::Factory factory = nullptr;
    return factory;
}

int connectionState(CDlgHandler* page)
{
    CDocumentSeam* document = page ? page->GetDocument() : nullptr;
    CDevRepoIf* device = document ? document->GetInterface() : nullptr;
    // Without a page, a document or a device interface the state falls back to 0.
    return device ? device->ConnectionState() : 0;
}

}  // namespace

void CCommandHandler::SetFactory(Factory factory)
{
    factorySlot() = factory;
}

CCommandHandler::CCommandHandler()
{
    // A factory installed after a handler exists never reaches that handler's table.
    if (factorySlot())
        factorySlot()(*this);
}

CCommandHandler::~CCommandHandler() = default;

bool CCommandHandler::AddCommand(const GwString& name, std::unique_ptr<Command> command)
{
    // A full table refuses the row; the command passed in is then destroyed along with its
    // unique_ptr parameter.
    if (m_nCount >= kTableSize)
        return false;
    m_aTable[m_nCount].name = name;
    m_aTable[m_nCount].command = std::move(command);
    ++m_nCount;
    return true;
}

GwString CCommandHandler::NameAt(int index) const
{
    return index >= 0 && index < m_nCount ? m_aTable[index].name : GwString();
}

int CCommandHandler::FindRow(const GwString& name) const
{
    for (int i = 0; i < m_nCount; ++i)
        if (m_aTable[i].name == name)
            return i;
    return -1;
}

CCommandHandler::Command* CCommandHandler::Find(const GwString& name) const
{
    const int row = FindRow(name);
    return row < 0 ? nullptr : m_aTable[row].command.get();
}

int CCommandHandler::RunCommand(CDlgHandler* page, const GwString& text)
{
    GwString rest = text;
    // The first token is the name and the second the arguments; any further ":" fields are
    // ignored.
    const GwString name = rest.nextToken(":");
    const GwString args = rest.nextToken(":");
    const int row = FindRow(name);
    if (row < 0) {
        ErrorHandler::show_error(GwString(pages::kCommandNotFound) + name + pages::kCommandNotFoundEnd);
        return 0;
    }
    Command* command = m_aTable[row].command.get();
    if (!command) {
        // A row this program does not offer yet: said once on the log, not to the user.
        static bool logged = false;
        if (!logged)
            std::fprintf(stderr, "dxpmain: page command %s is not available\n", name.str().c_str());
        logged = true;
        return 0;
    }
    if (command->NeedsConnection() && connectionState(page) != pages::kConnected) {
        ErrorHandler::show_error(ErrorHandler::error_msg(pages::kErrNoConnection));
        return 0;
    }
    command->SetPage(page);
    command->ClearReported();
    bool ok = command->Prepare(args);
    if (ok)
        ok = command->Execute(args);
    // Finish runs even when Prepare or Execute failed, and a failing Finish makes the whole run
    // fail.
    if (command->CallsFinish())
        ok = command->Finish(args) && ok;
    // The generic failure box appears only when the command has not shown one of its own.
    if (!ok && !command->Reported())
        ErrorHandler::show_error(GwString(pages::kCommandFailed) + name + pages::kCommandFailedEnd);
    return ok ? 1 : 0;
}

void CCommandHandler::RestoreBeforeExit()
{
    for (int i = 0; i < m_nCount; ++i)
        if (m_aTable[i].command)
            m_aTable[i].command->RestoreBeforeExit();
}
