#include "app/ProfileErrors.h"

#include "app/AppConstants.h"
#include "core/ErrorHandler.h"

namespace app {

void ShowProfileErrors(const GwString& profile, const MessageCollector& messages)
{
    if (messages.empty())
        return;
    GwString text = ErrorHandler::GetStr(kErrProfileBroken, "Errors", profile) + "\n" + messages.lines();
    if (messages.total() > messages.kept().size())
        text += ErrorHandler::GetStr(kErrProfileMoreLines, "Errors",
                                     GwString::number(static_cast<long>(messages.total() - messages.kept().size())));
    ErrorHandler::show_error(text);
}

}  // namespace app
