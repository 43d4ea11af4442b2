// The host's choices of trigger, host interface and focus turned into parameter values. Nothing is
// sent here; the final download carries them. A write stops at the first refusal, and what was
// written before it stays.
#include "readerbasis/DXPReaderBasis.h"

#include <algorithm>
#include <array>

namespace {

// One frame-character row: a format value and what it writes.
struct FrameCharacters {
    int format;
    const char* start;       // "SPB"
    const char* terminator;  // "TFT", or none
    const char* noRead;      // "TFS", or none
    const char* stop;        // "SPE"
};

constexpr std::array kFrameCharacters{
    FrameCharacters{1, "02", nullptr, nullptr, "03"},   FrameCharacters{2, "02", nullptr, nullptr, "0D"},
    FrameCharacters{4, "02", "0D0A00", nullptr, "00"},  FrameCharacters{8, "00", nullptr, nullptr, "0D"},
    FrameCharacters{16, "00", nullptr, "0D0A00", "00"},
};

// The protocol types (by index) that frame their telegrams with the characters above.
constexpr std::array kFramedProtocolIndexes{1, 2, 3, 4, 7};

constexpr const char* kTriggerParameter = "LTM";
constexpr const char* kTriggerOfFocusMode4 = "9";
constexpr const char* kInterfaceOfFocusMode4 = "CNI";
constexpr const char* kInterfaceValueOfFocusMode4 = "01";
constexpr int kFocusModeWithOwnTrigger = 4;

// A raw value into the parameter repository, not sent, without a box.
bool Write(DXPReaderBasis& model, const char* name, const GwString& value)
{
    return model.SetScannerValue(name, value, false, false, true);
}

// The 1-based index of the chosen bit written, when the model supports the choice.
bool WriteIndex(DXPReaderBasis& model, int chosen, int mask, const char* name, int shift = 0)
{
    if ((chosen & mask) == 0)
        return false;
    const int index = DXPReaderBasis::GetIndexOfFirstBitInMask(static_cast<unsigned>(chosen));
    return Write(model, name, GwString::number(index + shift));
}

}  // namespace

bool DXPReaderBasis::SetStartTriggerWithLTM(TyStartTrigger trigger)
{
    return WriteIndex(*this, trigger, GetSupportedStartTriggerMask(), kTriggerParameter);
}

bool DXPReaderBasis::SetOutputResultWithSZE(TyOutputResult result)
{
    return WriteIndex(*this, result, GetSupportedOutputResultMask(), "SZE", -1);
}

bool DXPReaderBasis::SetOutputNetworkWithMSB(TyOutputNetwork network)
{
    return WriteIndex(*this, network, GetSupportedOutputNetworkMask(), "MSB");
}

bool DXPReaderBasis::SetHostBaudrateWithHSB(TyHostBaudrate baudrate)
{
    return WriteIndex(*this, baudrate, GetSupportedHostBaudrateMask(), "HSB");
}

bool DXPReaderBasis::SetHostDataParityBitWithHSD(TyDataParityBits dataParity)
{
    return WriteIndex(*this, dataParity, GetSupportedDataParityBitsMask(), "HSD");
}

bool DXPReaderBasis::SetHostStopBitsWithHSD(TyStopBits stopBits)
{
    return WriteIndex(*this, stopBits, GetSupportedStopBitsMask(), "HSS");
}

bool DXPReaderBasis::SetAutoFocusMode(TyAutoFocusMode mode)
{
    return WriteIndex(*this, mode, GetSupportedAutoFocusModeMask(), "AFM");
}

bool DXPReaderBasis::SetPreferenceFocus(TyPreferenceFocus preference)
{
    return WriteIndex(*this, preference, GetSupportedPreferenceFocusMask(), "AFV");
}

bool DXPReaderBasis::SetHostHardwareWithHSH(TyHostHardware hardware)
{
    if (hardware == 0)
        return true;
    if ((hardware & GetSupportedHostHardwareMask()) == 0)
        return false;
    switch (GetIndexOfFirstBitInMask(static_cast<unsigned>(hardware))) {
    case 1:
        return Write(*this, "HSH", "11");
    case 2:
        return Write(*this, "HSH", "01");
    default:
        return false;
    }
}

bool DXPReaderBasis::SetHostProtocolTypeAndFormatWithSP(TyProtocolType type, TyProtocolFormat format)
{
    if ((type & GetSupportedProtocolTypeMask()) == 0)
        return false;
    const int index = GetIndexOfFirstBitInMask(static_cast<unsigned>(type));
    if (!Write(*this, "SPT", GwString::number(index)))
        return false;
    if (std::find(kFramedProtocolIndexes.begin(), kFramedProtocolIndexes.end(), index) == kFramedProtocolIndexes.end())
        return true;
    if ((format & GetSupportedProtocolFormatMask()) == 0)
        return false;
    // The format counts as a whole value here: two bits at once are no row of the table.
    for (const FrameCharacters& row : kFrameCharacters) {
        if (row.format != format)
            continue;
        return Write(*this, "SPB", row.start) && (!row.terminator || Write(*this, "TFT", row.terminator)) &&
               (!row.noRead || Write(*this, "TFS", row.noRead)) && Write(*this, "SPE", row.stop);
    }
    return true;
}

bool DXPReaderBasis::SetReadTrigger(TyStartTrigger trigger, TyOutputResult result, TyOutputNetwork network)
{
    return SetStartTriggerWithLTM(trigger) && SetOutputResultWithSZE(result) && SetOutputNetworkWithMSB(network);
}

bool DXPReaderBasis::SetHostCommunication(TyHostBaudrate baudrate, TyDataParityBits dataParity, TyStopBits stopBits,
                                          TyHostHardware hardware, TyProtocolType type, TyProtocolFormat format)
{
    return SetHostBaudrateWithHSB(baudrate) && SetHostDataParityBitWithHSD(dataParity) &&
           SetHostStopBitsWithHSD(stopBits) && SetHostHardwareWithHSH(hardware) &&
           SetHostProtocolTypeAndFormatWithSP(type, format);
}

bool DXPReaderBasis::SetFocusConditions(TyAutoFocusMode mode, TyPreferenceFocus preference,
                                        const GwString& focusWindow)
{
    if (!SetAutoFocusMode(mode))
        return false;
    if (mode == kFocusModeWithOwnTrigger &&
        !(Write(*this, kTriggerParameter, kTriggerOfFocusMode4) &&
          Write(*this, kInterfaceOfFocusMode4, kInterfaceValueOfFocusMode4)))
        return false;
    if (!SetPreferenceFocus(preference))
        return false;
    return SetScannerValue("AFW", focusWindow, false, false, true);
}
