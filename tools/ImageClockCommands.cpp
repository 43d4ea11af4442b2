/*
 * Page commands that each send one fixed telegram to the device through SendAndReceive and only
 * strip the reply's framing; each Execute returns true whatever the device answers. Copying images
 * first starts the camera's picture drop and waits, so the device's images have a listener.
 * Setting the time appends the local wall-clock text to the telegram and shows that same text
 * afterwards.
 */
#include "tools/ImageClockCommands.h"

#include "core/ErrorHandler.h"
#include "devicelink/ProtocolScopes.h"
#include "kit/GwClock.h"
#include "tools/Pause.h"
#include "tools/ToolsConstants.h"

#include <QDateTime>

using namespace tools;

CDeviceCommand2CopyImages::CDeviceCommand2CopyImages(CCommandHandler* handler)
    : CDeviceCommand(handler, kCmdCopyImages, true, true)
{
}

bool CDeviceCommand2CopyImages::Execute(GwString)
{
    // The info box is held as a local for the whole of Execute, so it covers the pause as well as
    // the exchange.
    protocol::InfoBox info(ErrorHandler::GetInfStr(kInfCopyingImages));
    StartPictureDropForCamera();
    // The image-transfer program needs the time to listen before the device sends.
    Pause(kImageTransferStartMs);
    GwString reply = SendAndReceive(kCmdCopyImages);
    StripStxEtx(reply);
    return true;
}

CDeviceCommand2DeleteImages::CDeviceCommand2DeleteImages(CCommandHandler* handler)
    : CDeviceCommand(handler, kCmdDeleteImages, true, true)
{
}

bool CDeviceCommand2DeleteImages::Execute(GwString)
{
    GwString reply = SendAndReceive(kCmdDeleteImages);
    StripStxEtx(reply);
    return true;
}

CDeviceCommand2SetTime::CDeviceCommand2SetTime(CCommandHandler* handler)
    : CDeviceCommand(handler, kCmdSetTime, true, true)
{
}

GwString CDeviceCommand2SetTime::TimeText(long long msSince1970)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msSince1970);
    // Years outside four digits are turned away, so the text always fills the pattern's yyyy; an
    // invalid time gives kFallbackTimeText as well.
    if (!local.isValid() || local.date().year() < 1000 || local.date().year() > 9999)
        return kFallbackTimeText;
    return GwString::fromQString(local.toString("hh:mm:ss d.MM.yyyy"));
}

bool CDeviceCommand2SetTime::Execute(GwString)
{
    // Sent at once, so that the device is not late by as long as the box stays open.
    const GwString time = TimeText(GwClock::wall_ms());
    GwString reply = SendAndReceive(GwString(kCmdSetTime) + " " + time);
    StripStxEtx(reply);
    // The text shown is the one that was sent, not a time read back from the device.
    ErrorHandler::show_error(ErrorHandler::GetStr(kInfTimeSent, "SetupInfos", time));
    return true;
}
