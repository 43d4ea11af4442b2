/*
 * Keeps the program's static repository in gb_StaticRepo and mirrors its values to and from the
 * settings store. InitStaticRepo builds it from a profile with ScanRepoBuilder, adds the old
 * spelling of the gateway channel, then sets the COMID default and the table defaults.
 * StaticRepoFromStore reads each mirrored value and notes what a parameter kept when it refused
 * the stored text. StaticRepoToStore then writes back only what MayStore allows, so a refused
 * stored text survives until the user changes the parameter. StaticSetting prefers the repository
 * and falls back to the store.
 */
#include "core/StaticRepo.h"

#include "core/CoreConstants.h"
#include "core/InitMgr.h"
#include "core/ScanRepoBuilder.h"
#include "platform/SerialPorts.h"

// InitStaticRepo replaces it and DeleteStaticRepo deletes it and resets it to null.
StaticRepository* gb_StaticRepo = nullptr;

namespace {

constexpr const char* kChannel = "CHNCANTHROUGH";
constexpr const char* kChannelOldSpelling = "CHNCANTROUGH";
constexpr const char* kChannelGroup = "CHN";

// One built-in default, passed to set_default in table order; raw is its third argument and marks
// a text already in device form.
struct StaticDefault {
    const char* name;
    const char* value;
    bool raw;
};

// Built-in defaults, set in this order; the form says whether the text is given in device form.
const StaticDefault kDefaults[] = {
    {"COMPARBAUDRATE", "9600", true},
    {"COMPAR", "9600", true},
    {"COMPARDATABITS", "8", true},
    {"COMPARPARITY", "N", true},
    {"COMPARSTOPBITS", "1", true},
    {"FRAMEStartRx", "02", true},
    {"FRAMEStopRx", "03", true},
    {"FRAMEStartTx", "02", true},
    {"FRAMEStopTx", "03", true},
    {"IPNotFramed", "0", false},
    {kChannel, "00", true},
    {"IPADRESS", "192.168.0.1", false},
    {"IPPORT", "2111", false},
    {"ASSStartWithDefaults", "1", false},
    {"PIL", "0", true},
    {"PIR", "2047", true},
    {"PIA", "0", true},
    {"PIB", "2047", true},
    {"PIF", "1", true},
    {"PIE", "1", true},
};

// Pairs a settings-store key with a repository parameter; a null storeDefault means the default is
// the machine's first serial port.
struct Mirror {
    const char* storeName;
    const char* parameter;
    const char* storeDefault;
};

// The 23 values mirrored to the settings store, in read order.
const Mirror kMirror[] = {
    {"SelectedInterface", "INTERFACESELECTION", "SERIAL"},
    {"DoNotConnect", "INTERFACENOCONNECTION", "0"},
    {"Comport", "COMID", nullptr},  // the first port of this machine
    {"Baudrate", "COMPARBAUDRATE", "9600"},
    {"Databits", "COMPARDATABITS", "8"},
    {"Stopbits", "COMPARSTOPBITS", "1"},
    {"Parity", "COMPARPARITY", "N"},
    {"FrameStartRx", "FRAMEStartRx", "02"},
    {"FrameStopRx", "FRAMEStopRx", "03"},
    {"FrameStartTx", "FRAMEStartTx", "02"},
    {"FrameStopTx", "FRAMEStopTx", "03"},
    {"IPNotFramed", "IPNotFramed", "0"},
    {"IPAddress", "IPADRESS", "192.168.0.1"},
    {"IPPort", "IPPORT", "2111"},
    {"PictureOutputTrigger", "PITrigger", "0"},
    {"PictureOutputGreyscale", "PIGreyscale", "1"},
    {"PictureOutputBinary", "PIBinary", "0"},
    {"PictureOutputRows", "PIN", "1000"},
    {"EnableCPlimitation", "ATC", "0"},
    {"PrintingProcedureAuto", "ATP", "1"},
    {"ModuleSizeAuto", "ATM", "1"},
    {"ReadingTriggerImmediate", "ATT", "0"},
    {"ASSStartWithDefaults", "ASSStartWithDefaults", "0"},
};

// For the "Comport" row this gives the first port found, or kFallbackSerialPort on a machine
// without ports.
GwString storeDefault(const Mirror& m)
{
    return m.storeDefault ? GwString(m.storeDefault) : DefaultSerialPort();
}

}  // namespace

// A parameter without a type in this repository is never written. When a refusal was noted, the
// value is written only once it differs from the held one. For example, the store gave "abc", the
// parameter refused it and kept "9600": while it still holds "9600", the store keeps "abc".
bool StaticRepository::MayStore(const char* parameter) const
{
    if (!GetTypePtr(parameter))
        return false;
    const auto refused = m_aRefused.find(parameter);
    return refused == m_aRefused.end() || value(parameter, true) != refused->second;
}

GwString DefaultSerialPort()
{
    // The port list is read anew on each call, so the default follows the ports present at that
    // moment.
    const std::vector<std::string> ports = platform::SerialPortNames();
    return GwString(ports.empty() ? kFallbackSerialPort : ports.front());
}

// ---------------------------------------------------------------------------------------------

void InitStaticRepo(const MessageSink& sink)
{
    InitStaticRepo(gb_InitMgr->data_file(core::kStaticRepoFile), sink);
}

void InitStaticRepo(const GwString& profile, const MessageSink& sink)
{
    DeleteStaticRepo();
    // The new repository is published in gb_StaticRepo only after building and aliasing, so the
    // global stays null during the build.
    auto* repository = new StaticRepository;
    ScanRepoBuilder builder;
    builder.SetMessageSink(sink);
    builder.build_into(*repository, profile);
    // The gateway channel also answers to the spelling of older texts.
    if (EwDataSet* gateway = repository->item(kChannelGroup))
        gateway->add_alias(kChannelOldSpelling, kChannel);
    gb_StaticRepo = repository;
    // COMID depends on the ports found at run time, so it is set here and not in kDefaults.
    gb_StaticRepo->set_default("COMID", DefaultSerialPort(), true);
    for (const StaticDefault& d : kDefaults)
        gb_StaticRepo->set_default(d.name, d.value, d.raw);
}

void DeleteStaticRepo()
{
    delete gb_StaticRepo;
    gb_StaticRepo = nullptr;
}

void StaticRepoFromStore(const InitMgr& settings)
{
    if (!gb_StaticRepo)
        return;
    // Refusals from an earlier read are dropped so they cannot block values that are now accepted.
    gb_StaticRepo->ClearRefused();
    // When set_value fails, the value the parameter still holds is recorded, and MayStore compares
    // against it later.
    for (const Mirror& m : kMirror)
        if (!gb_StaticRepo->set_value(m.parameter, settings.ReadReg(m.storeName, storeDefault(m)), true))
            gb_StaticRepo->NoteRefused(m.parameter, gb_StaticRepo->value(m.parameter, true));
}

void StaticRepoToStore(const InitMgr& settings)
{
    if (!gb_StaticRepo)
        return;
    // Writes in device form, so the next StaticRepoFromStore reads back the same text.
    auto store = [&settings](const Mirror& m) {
        if (gb_StaticRepo->MayStore(m.parameter))
            settings.WriteReg(m.storeName, gb_StaticRepo->value(m.parameter, true));
    };
    // "DoNotConnect" first, then the others in read order.
    store(kMirror[1]);
    // Index 1 was already written above, so it is skipped here.
    for (size_t i = 0; i < std::size(kMirror); ++i)
        if (i != 1)
            store(kMirror[i]);
}

GwString StaticSetting(const char* parameter)
{
    if (!gb_StaticRepo)
        return {};
    // A parameter the profile defines always comes from the repository, even when the store holds
    // another text.
    if (gb_StaticRepo->GetTypePtr(parameter))
        return gb_StaticRepo->value(parameter, true);
    // Reads through the global gb_InitMgr and not a passed manager; a parameter outside kMirror
    // gives an empty text.
    for (const Mirror& m : kMirror)
        if (GwString(m.parameter) == parameter)
            return gb_InitMgr->ReadReg(m.storeName, storeDefault(m));
    return {};
}
