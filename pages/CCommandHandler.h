#pragma once
// CCommandHandler: runs the named device commands of page buttons. A command text is
// "NAME[:ARGS]"; the name is looked up exactly in the registration table, an unknown name is
// reported in a box. The device commands register themselves; the handler holds no page: each
// run gets the page whose button fired.

#include "kit/GwString.h"

#include <functional>
#include <map>

class CDlgHandler;

class CCommandHandler {
public:
    using Command = std::function<int(CDlgHandler* page, const GwString& arguments)>;

    // Replaces a command of the same name.
    void Register(const GwString& name, Command command);
    void Unregister(const GwString& name);
    // The command's result; 0 for an unknown name (after the box).
    int RunCommand(CDlgHandler* page, const GwString& text);

private:
    std::map<GwString, Command> m_aCommands;
};
