/*
 * Builds the page command objects and registers each one in the handler under its command
 * constant, giving every object the handler as its owner. The end command is created first so that
 * the begin command can hold a pointer to it before both objects pass into the handler.
 */
#include "tools/CommandSet.h"

#include "pages/CCommandHandler.h"
#include "tools/AutoSetup.h"
#include "tools/ImageClockCommands.h"
#include "tools/PcSideCommands.h"
#include "tools/ToolsConstants.h"
#include "tools/TriggerCommands.h"
#include "tools/TriggerCycleCommands.h"

#include <memory>

namespace tools {

void CreateCommands(CCommandHandler& h)
{
    auto end = std::make_unique<CDeviceCommand2END>(&h);
    auto begin = std::make_unique<CDeviceCommand2BEGIN>(&h);
    // The raw pointer taken here still names the same object after end is moved below, because
    // moving a unique_ptr transfers ownership and leaves the object where it is.
    begin->SetEndCommand(end.get());

    h.AddCommand(kCmdTriggerOn1, std::make_unique<CDeviceCommand21>(&h));
    h.AddCommand(kCmdTriggerOff1, std::make_unique<CDeviceCommand22>(&h));
    h.AddCommand(kCmdTeachInRoi, std::make_unique<CDeviceCommand2TeachInRoi>(&h));
    h.AddCommand(kCmdTriggerOnOff, std::make_unique<CDeviceCommandTriggerOnOff>(&h));
    // end and begin are moved from in these two lines, so neither may be used after them.
    h.AddCommand(kCmdEnd, std::move(end));
    h.AddCommand(kCmdBegin, std::move(begin));
    h.AddCommand(kCmdTriggerOn, std::make_unique<CDeviceCommand2TRIGGER_ON>(&h));
    h.AddCommand(kCmdTriggerOff, std::make_unique<CDeviceCommand2TRIGGER_OFF>(&h));
    h.AddCommand(kCmdResetCodeProp, std::make_unique<CDeviceCommandResetCodeProp>(&h));
    h.AddCommand(kCmdConnectToDevice, std::make_unique<CDeviceCommandConnectToDevice>(&h));
    h.AddCommand(kCmdAutoSetup, std::make_unique<CDeviceCommandStartAutoSetupDefault>(&h));
    h.AddCommand(kCmdAutoSetupDownload, std::make_unique<CDeviceCommandStartAutoSetupDownload>(&h));
    h.AddCommand(kCmdAutoSetupCancel, std::make_unique<CDeviceCommandCancelAutoSetup>(&h));
    h.AddCommand(kCmdCopyDps, std::make_unique<CDeviceCommandCopyDPS>(&h));
    h.AddCommand(kCmdDeleteImages, std::make_unique<CDeviceCommand2DeleteImages>(&h));
    h.AddCommand(kCmdCopyImages, std::make_unique<CDeviceCommand2CopyImages>(&h));
    h.AddCommand(kCmdSetTime, std::make_unique<CDeviceCommand2SetTime>(&h));
}

}  // namespace tools
