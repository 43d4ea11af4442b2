#include "pages/CCommandHandler.h"

#include "core/ErrorHandler.h"
#include "pages/PageConstants.h"

void CCommandHandler::Register(const GwString& name, Command command)
{
    m_aCommands[name] = std::move(command);
}

void CCommandHandler::Unregister(const GwString& name)
{
    m_aCommands.erase(name);
}

int CCommandHandler::RunCommand(CDlgHandler* page, const GwString& text)
{
    const int colon = text.find(':');
    const GwString name = colon < 0 ? text : text.left(colon);
    const GwString arguments = colon < 0 ? GwString() : text.mid(colon + 1);
    const auto it = m_aCommands.find(name);
    if (it == m_aCommands.end()) {
        ErrorHandler::show_error(ErrorHandler::error_msg(pages::kErrUnknownCommand, 1) + name);
        return 0;
    }
    return it->second(page, arguments);
}
