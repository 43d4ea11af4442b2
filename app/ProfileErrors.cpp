/*
 * Shows one error box per load: a heading message, then the collected lines. When the collector
 * received more lines than it kept, a further message gives the difference, so 12 received and 10
 * kept adds 2.
 */
#include "app/ProfileErrors.h"

#include "app/AppConstants.h"
#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "core/InitMgr.h"

namespace app {

namespace {

void showListed(const GwString& head, const MessageCollector& messages)
{
    GwString text = head + "\n" + messages.lines();
    if (messages.total() > messages.kept().size())
        text += ErrorHandler::GetStr(kErrProfileMoreLines, "Errors",
                                     GwString::number(static_cast<long>(messages.total() - messages.kept().size())));
    ErrorHandler::show_error(text);
}

}  // namespace

void ShowProfileErrors(const GwString& profile, const MessageCollector& messages)
{
    if (!messages.empty())
        showListed(ErrorHandler::GetStr(kErrProfileBroken, "Errors", profile), messages);
}

void ShowRefusedSettings()
{
    const MessageCollector& refused = gb_InitMgr->RefusedLines();
    if (!refused.empty())
        showListed(ErrorHandler::GetStr(kErrSettingsRefused, "Errors", gb_InitMgr->inifn(),
                                        GwString::number(static_cast<long>(core::kTimeoutMaxMs))),
                   refused);
}

}  // namespace app
