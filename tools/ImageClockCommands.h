#pragma once
// The page commands for the images a camera reader stores and for the device's clock. None of
// them judges the device's reply.

#include "tools/CDeviceCommand.h"

// "2GET_IMG": the image-transfer program is started for a camera, the device gets time to be
// ready, then it is asked to send its images.
class CDeviceCommand2CopyImages : public CDeviceCommand {
public:
    explicit CDeviceCommand2CopyImages(CCommandHandler* handler);
    bool Execute(GwString args) override;
};

// "2DEL_IMG": the device deletes its images.
class CDeviceCommand2DeleteImages : public CDeviceCommand {
public:
    explicit CDeviceCommand2DeleteImages(CCommandHandler* handler);
    bool Execute(GwString args) override;
};

// "2SET_TIME": the device's clock is set to the local time of sending, which is then shown.
class CDeviceCommand2SetTime : public CDeviceCommand {
public:
    explicit CDeviceCommand2SetTime(CCommandHandler* handler);
    bool Execute(GwString args) override;

    // "hh:mm:ss d.MM.yyyy" in local time, the day without a leading zero; the fallback text
    // when the time cannot be converted.
    static GwString TimeText(long long msSince1970);
};
