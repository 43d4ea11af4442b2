/*
 * Implements the common base of the DXP reader models: their life cycle, finding and identifying a
 * device on a connection, reading and writing values in the parameter and static repositories,
 * preparing and finishing an assistant run, the configuration lists, and the default answers the
 * families override. Init must run before the value methods, because it wraps the device interface
 * for the family ID, builds the repository and registers the code types. TryToConnect probes a
 * connection, reads the identity and passes the resulting name to DXPScannerCreator. Every refused
 * write through SetScannerValue records its name and value.
 */
#include "readerbasis/DXPReaderBasis.h"

#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "core/OpDtRepo.h"
#include "core/StaticRepo.h"
#include "core/TextFunctions.h"
#include "devicedialogs/DetectDlgMgr.h"
#include "devicelink/CAutoDetect.h"
#include "devicelink/CDevConnection.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CIfCreator.h"
#include "kit/GwMessageBox.h"
#include "kit/GwQt.h"
#include "readerbasis/ReaderBasisConstants.h"
#include "readerbasis/ReaderBasisSupport.h"
#include "views/FileRepositoryInterface.h"
#include "views/RepositorySource.h"

#include <QFile>

#include <algorithm>

using namespace readerbasis;

namespace {

constexpr int kSerialConnection = 1;    // CDevConnection::ConnectionType of a serial link
constexpr int kDetectAccepted = 6;      // the detection dialog's answer when a device was found
constexpr const char* kDetectDialog = "Auto Detect";

// The identification text of a device: its type as it names itself, or, when that does not name
// a DXP, its connected device name with every 'x' read as '0' (a "7xx" model stands for "700").
GwString ModelNameFromIdentity(const GwString& typeText)
{
    // The test ignores case, so an identity such as "dxp 765" is returned unchanged.
    if (typeText.upper().contains("DXP"))
        return typeText;
    GwString name = CDevRepoIf::GetConnectedDeviceName();
    // Example: a connected name of "DXP7xx" becomes "DXP700".
    for (int i = 0; i < name.length(); ++i)
        if (name[i] == 'x' || name[i] == 'X')
            name.setAt(i, '0');
    return name;
}

// A value that only holds the placeholder of a field never read ("____") is no value.
bool IsPlaceholder(const GwString& value)
{
    // An empty value also counts as a placeholder, because all_of over an empty range is true.
    return std::all_of(value.str().begin(), value.str().end(), [](char c) { return c == '_'; });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle

DXPReaderBasis::DXPReaderBasis() = default;

DXPReaderBasis::DXPReaderBasis(CDevRepoIf* deviceInterface) : m_pDevIf(deviceInterface) {}

DXPReaderBasis::~DXPReaderBasis()
{
    m_pFileRepo.reset();
    m_pOpDtRepo.reset();
    m_pExtraCommands.reset();
    m_pParaRepo.reset();
    m_pDevIf.reset();
    // The settings file is deleted unless FinishScanner asked for it to be kept.
    if (!m_bKeepSettingsFile)
        DeleteSettingsFile();
    m_aCodeTypesByName.clear();
    m_aCodeTypesById.clear();
    m_aConfigurations.clear();
    // The library hold, the last member, goes first of the members: after the body above nothing
    // of the plug-in's code is called any more.
}

bool DXPReaderBasis::Init(const GwString& id, GwCore* core)
{
    m_sId = id;
    m_pCore = core;
    // The connection is process-wide: the new interface talks over the one the host opened.
    m_pDevIf.reset(CIfCreator().NewInterface(m_pDevIf.release(), GetMostDetailedID()));
    // A failed repository setup stops Init before any code type is registered.
    if (!InitRepository())
        return false;
    return InitCodeTypeMap();
}

// ---------------------------------------------------------------------------------------------
// Connection

DXPReaderBasis* DXPReaderBasis::TryToConnect(GwCore* core, CDevConnection* connection)
{
    protocol::InfoBox box(AssistText(kMsgConnecting));
    // The probe has no family ID and serves only to identify the device; the unique_ptr destroys
    // it on every return.
    std::unique_ptr<CDevRepoIf> probe(CIfCreator().NewInterface(nullptr, GwString()));
    const bool initialised = probe->Initialize(connection, kModeOperatingData);
    ErrorHandler::destroy_wait();

    // A serial link gets a second chance through baud-rate detection when initialisation failed or
    // nothing is connected; other links fail at once when initialisation failed.
    if (connection && connection->ConnectionType() == kSerialConnection) {
        if (!initialised || probe->ConnectionState() == 0) {
            CAutoBaudDetect detector(probe.get(), connection);
            int answer = 0;
            {
                DetectDlgMgr dialog(gb_StaticRepo, kDetectDialog, ErrorHandler::AppFrm(), &detector);
                if (GwCore* window = dialog.dialog())
                    answer = window->go();
            }
            // Any answer other than the accepted one marks the connection as down and returns no
            // model.
            if (answer != kDetectAccepted) {
                CDevRepoIf::set_connection_status(false);
                return nullptr;
            }
            // Even after an accepted detection, a probe that still reports no connection yields no
            // model.
            if (probe->ConnectionState() == 0)
                return nullptr;
        }
    } else if (!initialised) {
        // Nothing answers: the lookup of an empty name would only hide the reason.
        box.close();
        ErrorHandler::show_error(AssistText(kMsgNoDeviceAnswers, probe->GetConnectionParam()));
        return nullptr;
    }

    // The type is read by the identity group's layout, so a 't' in an earlier field (the
    // version) cannot shift it.
    probe->change_scanner_mode(kModeOperation);
    // The probe passes through operation mode into operating-data mode with its query string to
    // read the identity. Afterwards, operation mode and the parameter query are restored.
    probe->change_scanner_mode(kModeOperatingData);
    probe->set_query_string(kQueryOperatingData);
    std::unique_ptr<EwRepository> identity(NewOpDtRepo(CDevRepoIf::GetConnectedID()));
    GwString typeText;
    // An empty upload answer leaves typeText empty, so ModelNameFromIdentity falls back to the
    // connected device name.
    if (!probe->UploadOneParameter(identity.get(), kIdentityParameter).isEmpty())
        typeText = EraseTrailingWhitespace(EraseLeadingWhitespace(identity->value(kIdentityParameter, true)));
    probe->change_scanner_mode(kModeOperation);
    probe->set_query_string(kQueryParameters);

    const GwString name = ModelNameFromIdentity(typeText);
    box.close();
    // The model class is chosen by name through CreateInstance; the probe interface is discarded
    // on return.
    return CreateInstance(name, core);
}

bool DXPReaderBasis::IsOnline() const
{
    // Being online needs an interface and a non-zero connection state.
    return m_pDevIf && m_pDevIf->ConnectionState() != 0;
}

GwString DXPReaderBasis::GetConnection() const
{
    if (!IsOnline())
        return {};
    // The text is built from the static repository's interface settings, not read from the device.
    if (GetStaticValue("INTERFACESELECTION") == "SERIAL")
        return "Serial: Baudrate= " + GetStaticValue("COMPARBAUDRATE");
    return "TCP/IP: Address= " + GetStaticValue("IPADRESS") + " Port= " + GetStaticValue("IPPORT");
}

GwString DXPReaderBasis::GetFullScannerID()
{
    // The device's own identity from the operating-data repository is preferred; an empty or
    // underscore-only value falls back to the id given to Init.
    if (IsOnline() && m_pOpDtRepo) {
        const GwString full = EraseTrailingWhitespace(m_pOpDtRepo->value(kIdentityParameter, true));
        if (!full.isEmpty() && !IsPlaceholder(full))
            return full;
    }
    return GetId();
}

const GwString& DXPReaderBasis::GetId() const { return m_sId; }

GwString DXPReaderBasis::GetMostDetailedID() const { return GetFamilyID(); }

GwBitmap DXPReaderBasis::GetScannerBitmap()
{
    const GwBitmapHandle handle = GetBitmapHandle();
    // A null handle gives an empty bitmap.
    return handle ? GwBitmap(handle, 1, GetId()) : GwBitmap();
}

GwString DXPReaderBasis::DriverWriteReadFramed(const GwString& command)
{
    return m_pDevIf ? m_pDevIf->Command(command, true) : GwString();
}

long DXPReaderBasis::DriverSetTimeout(long ms)
{
    // A negative timeout is clamped to 0 before the unsigned conversion, so -1 cannot become a
    // huge value. Without an interface the result is 0.
    return m_pDevIf ? static_cast<long>(m_pDevIf->SetTimeout(static_cast<unsigned long>(std::max(ms, 0L)))) : 0;
}

// ---------------------------------------------------------------------------------------------
// Values

GwString DXPReaderBasis::GetScannerValue(const GwString& name) const
{
    return m_pParaRepo ? m_pParaRepo->value(name, true) : GwString();
}

bool DXPReaderBasis::IsScannerValueValid(const GwString& name, const GwString& value) const
{
    return m_pParaRepo && m_pParaRepo->IsValid(name, value);
}

bool DXPReaderBasis::SetScannerValue(const GwString& name, const GwString& value, bool sendNow, bool showError,
                                     bool raw, EwRepository* repository)
{
    // An explicit repository takes the place of the model's parameter repository.
    EwRepository* target = repository ? repository : m_pParaRepo.get();
    unsigned refusal = 0;
    // The value is sent only when sendNow is set and set_value succeeded. A failed send is a
    // second kind of refusal and leaves the value set in the repository.
    if (!target || !target->set_value(name, value, raw))
        refusal = kMsgValueRefused;
    else if (sendNow && !(m_pDevIf && m_pDevIf->DownloadOneParameter(target, name)))
        refusal = kMsgValueNotSent;
    if (refusal == 0)
        return true;
    // Only failures overwrite these fields; a later success does not clear them.
    m_sLastFailedName = name;
    m_sLastFailedValue = value;
    if (showError)
        ErrorHandler::show_error(AssistText(refusal, name, value));
    return false;
}

GwString DXPReaderBasis::GetStaticValue(const GwString& name)
{
    return gb_StaticRepo ? gb_StaticRepo->value(name, true) : GwString();
}

bool DXPReaderBasis::SetStaticValue(const GwString& name, const GwString& value, bool showError)
{
    // Static values are always written raw.
    if (gb_StaticRepo && gb_StaticRepo->set_value(name, value, true))
        return true;
    if (showError)
        ErrorHandler::show_error(AssistText(kMsgStaticValueRefused, name, value));
    return false;
}

bool DXPReaderBasis::CheckForFile(const GwString& path, const GwString& errorText) const
{
    // An empty path is refused without asking the file system.
    if (!path.isEmpty() && QFile::exists(GwToQString(path)))
        return true;
    if (!errorText.isEmpty())
        ErrorHandler::show_error(errorText);
    return false;
}

int DXPReaderBasis::GetIndexOfFirstBitInMask(unsigned mask)
{
    // Returns the 1-based position of the lowest set bit: 0x6 gives 2, and 0 gives 0.
    for (int bit = 0; bit < 32; ++bit)
        if (mask & (1u << bit))
            return bit + 1;
    return 0;
}

GwString DXPReaderBasis::GetLine(const GwString& text, int n)
{
    int start = 0;
    // n counts from 0 and skips n line feeds; text with fewer line feeds gives an empty result.
    for (int i = 0; i < n; ++i) {
        const int lineFeed = text.find('\n', start);
        if (lineFeed < 0)
            return {};
        start = lineFeed + 1;
    }
    int end = start;
    // The line ends at CR or LF, so text with CRLF endings returns the line without the CR.
    while (end < text.length() && text[end] != '\r' && text[end] != '\n')
        ++end;
    return text.subString(start, end - 1);
}

// ---------------------------------------------------------------------------------------------
// The assistant run

bool DXPReaderBasis::PrepareScanner(const GwString& file, bool saveSettings, bool factoryDefaults)
{
    // Factory defaults are always loaded first. The device's current settings are saved only when
    // asked and online, and a failed save stops the run.
    LoadFactoryDefaultsIntoRepository();
    if (saveSettings && IsOnline() && !SaveSettings())
        return false;
    // The communication parameters are kept so that RestoreEssentialCommParameters can put them
    // back after a reset to factory defaults.
    SaveEssentialCommParameters();

    // A script named by the user wins over the factory defaults.
    if (!file.isEmpty()) {
        GwMessageBox* box = ErrorHandler::info_msg(AssistText(kMsgLoadingFile, file));
        const bool restored = RestoreFromFile(file, box);
        // info_msg may return null, so the box is destroyed only when one exists.
        if (box)
            ErrorHandler::msgbox_destroy(box);
        if (!restored) {
            ErrorHandler::show_error(AssistText(kMsgFileNotLoaded, file));
            return false;
        }
        if (IsOnline()) {
            protocol::InfoBox downloading(AssistText(kMsgDownloading));
            // When online, the loaded script goes to the device. When offline, it stays in the
            // repository and the call returns true.
            return DownloadToDXP(false);
        }
        return true;
    }
    if (factoryDefaults) {
        // This branch loads the defaults again and checks the result, resets the device when
        // online, then restores the communication parameters.
        if (!LoadFactoryDefaultsIntoRepository())
            return false;
        if (IsOnline() && !SetDXPToFactoryDefaults())
            return false;
        return RestoreEssentialCommParameters();
    }
    return true;
}

bool DXPReaderBasis::NeedsRestore() const { return m_bNeedsRestore; }
void DXPReaderBasis::ResetNeedsRestore() { m_bNeedsRestore = false; }
void DXPReaderBasis::SetNeedsRestore() { m_bNeedsRestore = true; }

bool DXPReaderBasis::FinishScanner()
{
    // Nothing needs restoring unless the run asked for it and a settings file was written.
    if (!NeedsRestore() || m_sSettingsFile.isEmpty())
        return true;
    // Being offline, or a failed restore, falls through and keeps the file.
    if (IsOnline() && RestoreSettings())
        return true;
    // The device keeps what the run left in it; its own settings must not be lost with the model.
    m_bKeepSettingsFile = true;
    ErrorHandler::show_error(AssistText(kMsgSettingsKept, m_sSettingsFile));
    return false;
}

// ---------------------------------------------------------------------------------------------
// Configuration lists

bool DXPReaderBasis::AddConfiguration(const GwString& key, const GwString& value)
{
    // operator[] creates the key on first use; each value is appended, and duplicates are kept.
    m_aConfigurations[key].push_back(value);
    return true;
}

int DXPReaderBasis::GetSizeOfConfigMap() const { return static_cast<int>(m_aConfigurations.size()); }

GwString DXPReaderBasis::GetConfigType(int n) const
{
    if (m_aConfigurations.empty())
        return {};
    auto it = m_aConfigurations.begin();
    // n is clamped into the valid range: -1 gives the first key in the map's order, and a
    // too-large n gives the last.
    std::advance(it, std::clamp(n, 0, GetSizeOfConfigMap() - 1));
    return it->first;
}

const std::vector<GwString>* DXPReaderBasis::GetConfigurationList(int n) const
{
    if (m_aConfigurations.empty())
        return nullptr;
    auto it = m_aConfigurations.begin();
    std::advance(it, std::clamp(n, 0, GetSizeOfConfigMap() - 1));
    return &it->second;
}

const std::vector<GwString>* DXPReaderBasis::GetConfigurationList(const GwString& key) const
{
    auto it = m_aConfigurations.find(key);
    // An unknown key gives nullptr, not an empty list.
    return it == m_aConfigurations.end() ? nullptr : &it->second;
}

void DXPReaderBasis::TrimConfiguration()
{
    auto it = m_aConfigurations.find("LKF");
    if (it == m_aConfigurations.end())
        return;
    // The focus search starts at the current focus, goes upward and tries the next lower one last.
    const int current = GetScannerValue("LKF").toInt();
    std::vector<GwString>& list = it->second;
    std::vector<GwString> kept;
    GwString lastRemoved;
    bool removed = false;
    for (const GwString& value : list) {
        // Example: with a current focus of 5 and a list of 3,4,5,6,7, the result is 5,6,7,4, where
        // the last value removed in list order goes to the end.
        if (value.toInt() < current) {
            lastRemoved = value;
            removed = true;
        } else {
            kept.push_back(value);
        }
    }
    if (removed)
        kept.push_back(lastRemoved);
    list = std::move(kept);
}

// ---------------------------------------------------------------------------------------------
// Base values of the plug-in interface

long DXPReaderBasis::GetDelayAfterAutoSetup() { return 3000; }
// ComputeMaxScanFrequency scales the frequency by this facet count.
int DXPReaderBasis::GetNrOfFacets() { return 8; }
int DXPReaderBasis::GetGoodnessLowerLimit() { return 75; }
int DXPReaderBasis::GetAdjustmentLimit() const { return 50; }
bool DXPReaderBasis::SupportsTesting() const { return true; }
bool DXPReaderBasis::SupportsAutosetup() const { return true; }
bool DXPReaderBasis::SupportsProfileProgramming() const { return false; }
bool DXPReaderBasis::SupportsDistConfiguration() const { return false; }
bool DXPReaderBasis::NeedsAdjustment() const { return false; }
GwString DXPReaderBasis::GetNextView(const GwString&, const GwString&) { return {}; }
bool DXPReaderBasis::GetDepthOfFieldInfo(CDepthOfFieldInfo&) { return false; }
bool DXPReaderBasis::InitConfigurationMap() { return false; }
// These masks are the defaults for every model; a family narrows them by overriding, as
// DXP365_325_315 does with its host hardware mask of 0.
int DXPReaderBasis::GetSupportedOutputNetworkMask() const { return 7; }
int DXPReaderBasis::GetSupportedOutputResultMask() const { return 7; }
int DXPReaderBasis::GetSupportedAutoFocusModeMask() const { return 7; }
int DXPReaderBasis::GetSupportedHostBaudrateMask() const { return 0x1FF; }
int DXPReaderBasis::GetSupportedDataParityBitsMask() const { return 0x7F; }
int DXPReaderBasis::GetSupportedStopBitsMask() const { return 3; }
int DXPReaderBasis::GetSupportedHostHardwareMask() const { return 3; }
int DXPReaderBasis::GetSupportedProtocolTypeMask() const { return 0xFF; }
int DXPReaderBasis::GetSupportedProtocolFormatMask() const { return 0x1F; }
int DXPReaderBasis::GetSupportedPreferenceFocusMask() const { return 3; }
TyHostBaudrate DXPReaderBasis::GetBaudrateDefault() const { return TyHostBaudrate(0x20); }
TyStartTrigger DXPReaderBasis::GetStartTriggerDefault() const { return TyStartTrigger(1); }
TyAutoFocusMode DXPReaderBasis::GetAutoFocusModeDefault() const { return TyAutoFocusMode(1); }
TyPreferenceFocus DXPReaderBasis::GetPreferenceFocusDefault() const { return TyPreferenceFocus(1); }
TyDataParityBits DXPReaderBasis::GetDataParityBitsDefault() const { return TyDataParityBits(1); }
TyStopBits DXPReaderBasis::GetStopBitsDefault() const { return TyStopBits(1); }
TyHostHardware DXPReaderBasis::GetHostHardwareDefault() const { return TyHostHardware(2); }
TyProtocolFormat DXPReaderBasis::GetProtocolFormatDefault() const { return TyProtocolFormat(1); }
TyProtocolType DXPReaderBasis::GetProtocolTypeDefault() const { return TyProtocolType(1); }
TyOutputNetwork DXPReaderBasis::GetOutputNetworkDefault() const { return TyOutputNetwork(1); }
TyOutputResult DXPReaderBasis::GetOutputResultDefault() const { return TyOutputResult(2); }

DXPReaderBasis* DXPReaderBasis::CreateInstance(const GwString& id, GwCore* core)
{
    // Creation by name is left entirely to DXPScannerCreator.
    return DXPScannerCreator::CreateInstance(id, core);
}
