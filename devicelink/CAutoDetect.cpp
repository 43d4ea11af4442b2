/*
 * Finds a device's line settings on the static COMID port by trying candidate settings until an
 * answer carries the operation-mode string or ERR. CAutoBaudDetect tries two standard settings,
 * then settings taken from a published parameter repository, then a list of 54. CAutoNetworkDetect
 * polls 32 bus addresses under four bus settings and then takes the found device off the bus. The
 * shared base state works like this: m_bStop is checked after each try, m_bOpenFailed marks a port
 * that would not open, and m_sSucPars holds the find. On success, settings and framing go to the
 * static repository and the device is initialized on them; InitControls must come before Detect
 * for the label and progress bar to be used.
 */
#include "devicelink/CAutoDetect.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "core/StaticRepo.h"
#include "devicelink/CDevConnection.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CRS232Connection.h"
#include "devicelink/ProtocolConstants.h"
#include "devicelink/ProtocolScopes.h"
#include "kit/GwCore.h"

#include <cstdio>

using protocol::kAck;
using protocol::kModeOperation;
using protocol::kModeParametrization;

namespace {

// DC1 may be sent before a try, RS ends a bus poll, and EOT in a reply marks a bus answer.
constexpr char kDc1 = 0x11;
constexpr char kRs = 0x1E;
constexpr char kEot = 0x04;
constexpr const char* kTerminalDefaultsOn = "3DFTMPON";
constexpr const char* kErr = "ERR";
constexpr unsigned kCharacterTimeBase = 120627;   // 11 bits of 10.97 characters, in ms * baud
constexpr unsigned kTryMarginMs = 200;
constexpr int kAttemptsPerTry = 2;
constexpr int kInitAttempts = 2;
constexpr int kMaxRepeatedModeReplies = 5;  // a device repeating "11" cannot hold the detection
constexpr unsigned kMsgLabel = 84;           // "Warnings": the setting being tried
constexpr unsigned kMsgTerminalDefaults = 87; // "SetupInfos"

// Tried before anything else; both appear again in the long list.
const char* const kStandardFirst = "9600,N,8,1";
const char* const kStandardSecond = "57600,N,8,1";
// After a switch to terminal defaults, the device is looked for on these two settings only.
const char* const kTerminalSettings[] = {"9600,N,8,1", "2400,N,8,1"};
// The baud rates by their place (1..9) in the host settings the devices send.
const char* const kBaudByPlace[] = {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600"};
// kFirstRow gives the rate order of the N,8,1 row, and kListBauds the rate order for each of the
// five other formats.
const char* const kListBauds[] = {"2400", "9600", "19200", "4800", "38400", "57600", "1200", "300", "600"};
const char* const kListFormats[] = {"E,8,1", "O,8,1", "N,7,1", "E,7,1", "O,7,1"};
const char* const kFirstRow[] = {"9600", "2400", "19200", "4800", "38400", "57600", "1200", "300", "600"};

GwString Hex2(unsigned byte)
{
    char text[3];
    // Writes two upper-case hex digits of the low byte, e.g. 2 gives "02"; three chars hold them
    // and the terminator.
    std::snprintf(text, sizeof text, "%02X", byte & 0xFFu);
    return GwString(text);
}

// The leading number of a text ("09600" gives 9600); 0 when it has none.
unsigned LeadingNumber(const GwString& text)
{
    unsigned value = 0;
    for (char c : text.str()) {
        // Stops at the first non-digit, or once the value passes 10000000 so the unsigned cannot
        // overflow; "57600,N,8,1" gives 57600.
        if (c < '0' || c > '9' || value > 10000000)
            break;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

// The baud rate of the host interface parameter: the rate itself ("09600"), or, a single digit, its
// place in the list of rates ("6"), as the families that the model layer sets write it.
unsigned HostBaudRate(const GwString& value)
{
    const unsigned number = LeadingNumber(value);
    // A one-character value from 1 to 9 is a place, so "6" gives kBaudByPlace[5], which is 9600;
    // "09600" has five characters and gives 9600 directly; "0" gives 0.
    return value.length() == 1 && number >= 1 && number <= 9 ? LeadingNumber(kBaudByPlace[number - 1]) : number;
}

int HexByte(const GwString& text, int fallback)
{
    bool ok = false;
    // Only the first two characters are parsed; "0D" gives 13, while an empty or non-hex text
    // gives the fallback.
    const unsigned value = text.left(2).toQString().toUInt(&ok, 16);
    return ok && value <= 0xFF ? static_cast<int>(value) : fallback;
}

} // namespace

namespace autodetect {

// Nine N,8,1 settings, then each of the five formats with the nine rates, 9 + 45 = 54 in all; the
// tenth entry is "2400,E,8,1".
std::vector<GwString> ParameterList()
{
    std::vector<GwString> list;
    for (const char* baud : kFirstRow)
        list.emplace_back(GwString(baud) + ",N,8,1");
    for (const char* format : kListFormats)
        for (const char* baud : kListBauds)
            list.emplace_back(GwString(baud) + "," + format);
    return list;
}

std::vector<GwString> BusSettings()
{
    return {"19200,O,7,1", "38400,O,7,1", "57600,O,7,1", "9600,O,7,1"};
}

std::vector<GwString> BusAddresses()
{
    std::vector<GwString> addresses;
    for (int a = 1; a <= 31; ++a)
        addresses.push_back(GwString(a < 10 ? "0" : "") + GwString::number(a));
    addresses.emplace_back("99");
    return addresses;
}

unsigned TryTimeoutMs(const GwString& parameters)
{
    // Whole milliseconds: "9600,N,8,1" gives 120627 / 9600 = 12, plus 200, which is 212; "300,..."
    // gives 402 + 200 = 602; a text with no leading rate gives only the margin.
    const unsigned baud = LeadingNumber(parameters);
    return (baud ? kCharacterTimeBase / baud : 0) + kTryMarginMs;
}

} // namespace autodetect

// ---------------------------------------------------------------------------------------------
// CAutoDetect

CAutoDetect::CAutoDetect(CDevRepoIf* device, CDevConnection* connection)
    : m_pConnection(connection), m_pDevice(device)
{
}

// The controls are not owned; either may be null, and every use checks for that.
void CAutoDetect::InitControls(GwCore* label, GwCore* progressBar)
{
    m_pLabel = label;
    m_pProgress = progressBar;
}

// Only a published repository enables TryRepositorySettings.
int CAutoDetect::PublishParameterRepository(EwRepository* repository)
{
    m_pRepository = repository;
    return repository ? 1 : 0;
}

CRS232Connection* CAutoDetect::Serial() const
{
    // Null for a non-serial connection, which makes RemoveNetwork fail.
    return dynamic_cast<CRS232Connection*>(m_pConnection);
}

void CAutoDetect::ShowLabel(const GwString& text)
{
    if (m_pLabel)
        m_pLabel->set_text(text);
}

// Clears the state of the previous run, so its stop, open failure or find does not carry over; the
// range is the number of tries planned.
void CAutoDetect::BeginRun(int steps)
{
    m_bStop = false;
    m_bOpenFailed = false;
    m_sSucPars.clear();
    InitProgressBar(steps);
}

void CAutoDetect::InitProgressBar(int steps)
{
    if (!m_pProgress)
        return;
    m_pProgress->set_range(0, steps);
    m_pProgress->set_value(0);
}

void CAutoDetect::AdvanceProgressBar()
{
    // Never goes past the end of the range.
    if (m_pProgress && m_pProgress->value() < m_pProgress->range_end())
        m_pProgress->set_value(m_pProgress->value() + 1);
}

void CAutoDetect::FillUpProgressBar()
{
    // Shows the run as complete, however early it ended.
    if (m_pProgress)
        m_pProgress->set_value(static_cast<int>(m_pProgress->range_end()));
}

// Splits e.g. "19200,e,7,1" by single characters after the first comma into rate 19200, parity "E"
// (upper-cased), data bits "7" and stop bits "1". Each field is taken as one character; without a
// comma the last three are stored empty.
void CAutoDetect::Store2Repo(const GwString& parameters)
{
    if (!gb_StaticRepo)
        return;
    const std::string& p = parameters.str();
    const std::size_t comma = p.find(',');
    const auto at = [&](std::size_t offset) {
        if (comma == std::string::npos || comma + offset >= p.size())
            return GwString();
        const char c = p[comma + offset];
        return GwString(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    };
    gb_StaticRepo->set_value("COMPARBAUDRATE", GwString::number(LeadingNumber(parameters)), true);
    gb_StaticRepo->set_value("COMPARPARITY", at(1), true);
    gb_StaticRepo->set_value("COMPARDATABITS", at(3), true);
    gb_StaticRepo->set_value("COMPARSTOPBITS", at(5), true);
}

void CAutoDetect::WriteDriverFramesToRepo()
{
    if (!gb_StaticRepo || !m_pConnection)
        return;
    // Each byte is stored as two hex digits, e.g. 2 as "02"; RestoreFramingFromRepo and the
    // dialog's parameter lines read them back.
    gb_StaticRepo->set_value("FRAMEStartRx", Hex2(m_pConnection->GetStartRx()), true);
    gb_StaticRepo->set_value("FRAMEStopRx", Hex2(m_pConnection->GetStopRx()), true);
    gb_StaticRepo->set_value("FRAMEStartTx", Hex2(m_pConnection->GetStartTx()), true);
    gb_StaticRepo->set_value("FRAMEStopTx", Hex2(m_pConnection->GetStopTx()), true);
}

void CAutoDetect::ShowDfTmpOnMsg()
{
    ErrorHandler::Info(ErrorHandler::GetInfStr(kMsgTerminalDefaults));
}

void CAutoDetect::LearnFraming(const GwString& reply)
{
    const std::string& r = reply.str();
    if (r.empty())
        return;
    // A first byte '1' is taken as no start byte (0), and an ACK followed by more gives the byte
    // after it; otherwise the first byte is the start. A last byte '1' means no stop byte.
    std::uint8_t start = static_cast<std::uint8_t>(r.front());
    if (r.front() == '1')
        start = 0;
    else if (r.front() == kAck && r.size() > 1)
        start = static_cast<std::uint8_t>(r[1]);
    const std::uint8_t stop = r.back() == '1' ? 0 : static_cast<std::uint8_t>(r.back());
    m_pConnection->SetStartRx(start);
    m_pConnection->SetStopRx(stop);
}

GwString CAutoDetect::TryToConnect(const GwString& parameters, TryFlags flags)
{
    m_bOpenFailed = false;
    // The port is opened anew for each try, as COMID + ":" + the setting; a failure sets
    // m_bOpenFailed and returns empty so the callers end the run.
    if (!m_pConnection || !m_pConnection->Initialise(StaticSetting("COMID") + ":" + parameters)) {
        m_bOpenFailed = true;
        return {};
    }
    ShowLabel(ErrorHandler::GetStr(kMsgLabel, "Warnings", parameters));
    // Read before the scope sets the short try timeout, so that the second attempt can go back to
    // it.
    const std::uint32_t standard = CDevConnection::Timeout();
    protocol::TimeoutScope timeout(autodetect::TryTimeoutMs(parameters));
    // Drops bytes left from an earlier setting, so that they cannot pass for an answer.
    m_pConnection->ClearBuffer();
    if (flags.dc1)
        m_pConnection->Write(GwString(kDc1));
    for (int attempt = 0; attempt < kAttemptsPerTry; ++attempt) {
        m_pConnection->WriteFramed(kModeOperation);
        const GwString reply = m_pConnection->Read();
        // The ACK flags come from the repository's protocol type: type "3" acknowledges unframed,
        // type "4" framed.
        if (flags.ackUnframed)
            m_pConnection->Write(GwString(kAck));
        if (flags.ackFramed)
            m_pConnection->WriteFramed(GwString(kAck));
        // The second attempt waits as long as any request does: a slow device is found too.
        CDevConnection::SetTimeout(standard);
        // ERR also counts as found, since the device answered at this setting.
        if (reply.contains(kModeOperation) || reply.contains(kErr))
            return reply;
    }
    return {};
}

bool CAutoDetect::TryNetworkConnect(const GwString& parameters, const GwString& address)
{
    m_bOpenFailed = false;
    if (!m_pConnection || !m_pConnection->Initialise(StaticSetting("COMID") + ":" + parameters)) {
        m_bOpenFailed = true;
        return false;
    }
    ShowLabel("Parameter: " + parameters + "\t\tID: " + address);
    protocol::TimeoutScope timeout(autodetect::TryTimeoutMs(parameters));
    // The address followed by RS is sent twice; EOT, ERR or the operation-mode string in the reply
    // counts as an answer.
    const GwString poll = address + GwString(kRs);
    m_pConnection->Write(poll);
    m_pConnection->Write(poll);
    const GwString reply = m_pConnection->Read();
    return reply.contains(GwString(kEot)) || reply.contains(kErr) || reply.contains(kModeOperation);
}

// Sends parametrization mode and terminal defaults by bus telegrams, terminal defaults once more
// framed, and then operation mode. Success only means that the last bus reply was not empty; the
// other replies are read and dropped.
bool CAutoDetect::RemoveNetwork(const GwString& address)
{
    CRS232Connection* serial = Serial();
    if (!serial)
        return false;
    serial->WriteNetwork(address, kModeParametrization);
    serial->ReadNetwork(address);
    serial->WriteNetwork(address, kTerminalDefaultsOn);
    serial->ReadNetwork(address);
    serial->WriteReadFramed(kTerminalDefaultsOn);
    ShowDfTmpOnMsg();
    serial->WriteNetwork(address, kModeOperation);
    return !serial->ReadNetwork(address).isEmpty();
}

GwString CAutoDetect::TryTheTwoTerminalSettings()
{
    // Returns the first terminal setting that answers, or empty when none answers or a stop comes
    // first.
    for (const char* parameters : kTerminalSettings) {
        if (m_bStop)
            break;
        if (!TryToConnect(parameters).isEmpty())
            return parameters;
    }
    return {};
}

bool CAutoDetect::InitializeDevice()
{
    if (!m_pDevice)
        return false;
    // Up to two attempts to initialize on the current settings; false without a device.
    for (int attempt = 0; attempt < kInitAttempts; ++attempt)
        if (m_pDevice->Initialize(m_pConnection, kModeOperation))
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// CAutoBaudDetect

CAutoBaudDetect::CAutoBaudDetect(CDevRepoIf* device, CDevConnection* connection) : CAutoDetect(device, connection)
{
    // By default there is no repository, so TryRepositorySettings returns kNotFound until
    // PublishParameterRepository is called.
    m_pRepository = nullptr;
}

GwString CAutoBaudDetect::MapHSD(int format)
{
    // The format number 3 gives "E,7"; 1, 0 and any unknown number give "N,8".
    switch (format) {
    case 2: return "E,8";
    case 3: return "E,7";
    case 4: return "O,8";
    case 5: return "O,7";
    case 6: return "M,7";
    case 7: return "S,7";
    default: return "N,8";
    }
}

// Builds a setting from letter-tagged digits: "B6D3S1" gives "9600" from place 6, ",E,7," from
// format 3 and "1" from the last S, so "9600,E,7,1". A B digit outside 1..9 is copied as it
// stands, and a missing tag leaves its part empty.
GwString CAutoBaudDetect::GetHostParameter(const GwString& hostSetting)
{
    const std::string& s = hostSetting.str();
    if (s.empty())
        return {};
    static const char* const formats[] = {",N,8,", ",E,8,", ",E,7,", ",O,8,", ",O,7,", ",M,7,", ",S,7,"};
    GwString baud;
    const std::size_t b = s.find('B');
    if (b != std::string::npos && b + 1 < s.size()) {
        const char digit = s[b + 1];
        baud = digit >= '1' && digit <= '9' ? GwString(kBaudByPlace[digit - '1']) : GwString(digit);
    }
    GwString format;
    const std::size_t d = s.find('D');
    if (d != std::string::npos && d + 1 < s.size() && s[d + 1] >= '1' && s[d + 1] <= '7')
        format = formats[s[d + 1] - '1'];
    GwString stop;
    const std::size_t st = s.rfind('S');
    if (st != std::string::npos && st + 1 < s.size())
        stop = GwString(s[st + 1]);
    return baud + format + stop;
}

int CAutoBaudDetect::Found(const GwString& parameters, const GwString& reply)
{
    // The framing learned from the reply goes to the connection and to the static repository
    // before the settings are kept.
    LearnFraming(reply);
    WriteDriverFramesToRepo();
    m_sSucPars = parameters;
    return autodetect::kFound;
}

int CAutoBaudDetect::TryStandardSettings(const GwString& parameters)
{
    const GwString reply = TryToConnect(parameters);
    // A stop takes precedence over an open failure, and an open failure over a silent device.
    if (m_bStop)
        return autodetect::kStopped;
    if (m_bOpenFailed)
        return autodetect::kOpenFailed;
    if (reply.isEmpty())
        return autodetect::kNotFound;
    return Found(parameters, reply);
}

void CAutoBaudDetect::RestoreFramingFromRepo()
{
    // 02 and 03 are used for any frame value that is missing or not hex.
    m_pConnection->SetStartRx(static_cast<std::uint8_t>(HexByte(StaticSetting("FRAMEStartRx"), 0x02)));
    m_pConnection->SetStopRx(static_cast<std::uint8_t>(HexByte(StaticSetting("FRAMEStopRx"), 0x03)));
    m_pConnection->SetStartTx(static_cast<std::uint8_t>(HexByte(StaticSetting("FRAMEStartTx"), 0x02)));
    m_pConnection->SetStopTx(static_cast<std::uint8_t>(HexByte(StaticSetting("FRAMEStopTx"), 0x03)));
}

int CAutoBaudDetect::TryRepositorySettings()
{
    if (!m_pRepository || !m_pConnection)
        return autodetect::kNotFound;
    EwRepository& repo = *m_pRepository;
    const GwString type = repo.value("SPT", false);
    const bool dc1 = repo.value("SPX", true).toInt() != 0;
    const GwString baud = GwString::number(HostBaudRate(repo.value("HSB", true)));
    // HSB "6", HSD 2 and HSS "1" give "9600,E,8,1".
    const GwString host = baud + "," + MapHSD(repo.value("HSD", false).toInt()) + "," + repo.value("HSS", true);
    // The repository's frame bytes are put on the connection before any try, with 0 where a value
    // is not hex.
    m_pConnection->SetStartRx(static_cast<std::uint8_t>(HexByte(repo.value("SPB", false), 0)));
    m_pConnection->SetStopRx(static_cast<std::uint8_t>(HexByte(repo.value("SPE", false), 0)));
    m_pConnection->SetStartTx(static_cast<std::uint8_t>(HexByte(repo.value("SPF", false), 0)));
    m_pConnection->SetStopTx(static_cast<std::uint8_t>(HexByte(repo.value("SPG", false), 0)));

    int result = autodetect::kNotFound;
    // Point-to-point types; only the operation-mode string counts as an answer here, and ERR does
    // not.
    if (type == "1" || type == "2" || type == "7" || type == "3" || type == "4") {
        TryFlags flags;
        flags.dc1 = dc1;
        flags.ackUnframed = type == "3";
        flags.ackFramed = type == "4";
        if (TryToConnect(host, flags).contains(kModeOperation)) {
            m_sSucPars = host;
            result = autodetect::kFound;
        }
    } else if (type == "5" || type == "6") {
        GwString address = repo.value("GNNONAME", false);
        // A one-digit address gets a leading zero, e.g. "7" becomes "07".
        if (address.length() == 1)
            address = "0" + address;
        const unsigned rate = LeadingNumber(baud);
        // Rates up to 19200 are polled at 19200,O,7,1, 38400 and 57600 at their own bus setting,
        // and any other rate at the host setting itself; a host rate of 9600 polls at 19200,O,7,1.
        const GwString bus = rate <= 19200 ? GwString("19200,O,7,1")
            : rate == 38400              ? GwString("38400,O,7,1")
            : rate == 57600              ? GwString("57600,O,7,1")
                                         : host;
        if (TryNetworkConnect(bus, address)) {
            if (!RemoveNetwork(address))
                return autodetect::kRemoveFailed;
            // May be empty; the result is still kFoundOnBus here, and Detect turns it into
            // kNotFound.
            m_sSucPars = TryTheTwoTerminalSettings();
            result = autodetect::kFoundOnBus;
        }
    }
    // Without a find, the repository's frame bytes are replaced by the stored ones; a failed bus
    // removal returns earlier and leaves them set.
    if (result == autodetect::kNotFound)
        RestoreFramingFromRepo();
    return result;
}

int CAutoBaudDetect::TryDifferentParameterSettings()
{
    for (const GwString& parameters : autodetect::ParameterList()) {
        const GwString reply = TryToConnect(parameters);
        // Each entry advances the bar once, so the 54 tries fill the range set by BeginRun.
        AdvanceProgressBar();
        if (m_bStop)
            return autodetect::kStopped;
        if (m_bOpenFailed)
            return autodetect::kOpenFailed;
        if (!reply.isEmpty())
            return Found(parameters, reply);
    }
    return autodetect::kNotFound;
}

// Unless the reply confirms terminal defaults, it returns at once and the found setting stays.
// Otherwise it switches to operation mode and reads away at most five more operation-mode replies.
// It then resets the framing to 02/03 both ways and searches the two terminal settings, whose
// result replaces m_sSucPars and is empty if neither answers.
void CAutoBaudDetect::FollowTerminalDefaults()
{
    GwString reply = m_pConnection->WriteReadFramed(kModeParametrization);
    // The terminal-defaults command is sent only when InitMgr allows it; a reply with ACK means
    // the confirmation follows in another frame.
    if (gb_InitMgr && gb_InitMgr->SendDFTMPON()) {
        reply = m_pConnection->WriteReadFramed(kTerminalDefaultsOn);
        if (reply.contains(GwString(kAck)))
            reply = m_pConnection->ReadFramed();
    }
    if (!reply.contains(kTerminalDefaultsOn))
        return;
    reply = m_pConnection->WriteReadFramed(kModeOperation);
    ShowDfTmpOnMsg();
    for (int n = 0; reply == kModeOperation && n < kMaxRepeatedModeReplies; ++n)
        reply = m_pConnection->ReadFramed();
    m_pConnection->SetStartRx(0x02);
    m_pConnection->SetStopRx(0x03);
    m_pConnection->SetStartTx(0x02);
    m_pConnection->SetStopTx(0x03);
    m_pConnection->WriteReadFramed(kModeOperation);
    m_sSucPars = TryTheTwoTerminalSettings();
}

int CAutoBaudDetect::Detect()
{
    // The planned steps are the long list; the standard and repository tries do not move the bar.
    BeginRun(static_cast<int>(autodetect::ParameterList().size()));

    int result = TryStandardSettings(kStandardFirst);
    if (result != autodetect::kFound && !m_bStop && !m_bOpenFailed)
        result = TryStandardSettings(kStandardSecond);
    // A port that would not open ends the run as kNotFound, both here and after the repository
    // step.
    if (m_bOpenFailed)
        return autodetect::kNotFound;
    if (result <= 0 && !m_bStop) {
        result = TryRepositorySettings();
        if (m_bOpenFailed)
            return autodetect::kNotFound;
        // Only kNotFound from the repository step goes on to the long list.
        if (result == autodetect::kNotFound && !m_bStop)
            result = TryDifferentParameterSettings();
    }
    // A stop raised while nothing was found gives kStopped.
    if (m_bStop && result <= 0)
        result = autodetect::kStopped;
    FillUpProgressBar();
    if (result <= 0)
        return result;

    // Only a point-to-point find follows the terminal defaults; a bus find has already been moved
    // by TryRepositorySettings.
    if (result == autodetect::kFound)
        FollowTerminalDefaults();
    // Stopped (or cancelled) while the device was being switched: nothing is stored.
    if (m_bStop)
        return autodetect::kStopped;
    if (m_sSucPars.isEmpty())
        return autodetect::kNotFound;
    // After a failed initialization the settings stay stored, and kInitFailed is returned with
    // m_sSucPars kept.
    CDevRepoIf::set_connection_status(false);
    Store2Repo(m_sSucPars);
    WriteDriverFramesToRepo();
    return InitializeDevice() ? result : autodetect::kInitFailed;
}

// ---------------------------------------------------------------------------------------------
// CAutoNetworkDetect

CAutoNetworkDetect::CAutoNetworkDetect(CDevRepoIf* device, CRS232Connection* connection)
    : CAutoDetect(device, connection)
{
}

int CAutoNetworkDetect::Detect()
{
    const std::vector<GwString> settings = autodetect::BusSettings();
    const std::vector<GwString> addresses = autodetect::BusAddresses();
    // Every address is tried under one bus setting before the next, at most 4 x 32 = 128 steps,
    // ending at the first answer, a stop or a failed open.
    BeginRun(static_cast<int>(settings.size() * addresses.size()));
    GwString found;
    for (const GwString& parameters : settings) {
        for (const GwString& address : addresses) {
            const bool answered = TryNetworkConnect(parameters, address);
            AdvanceProgressBar();
            if (answered)
                found = address;
            if (answered || m_bStop || m_bOpenFailed)
                break;
        }
        if (!found.isEmpty() || m_bStop || m_bOpenFailed)
            break;
    }
    FillUpProgressBar();
    // An open failure is reported before a stop, and a stop before not found.
    if (m_bOpenFailed)
        return autodetect::kOpenFailed;
    if (m_bStop)
        return autodetect::kStopped;
    if (found.isEmpty())
        return autodetect::kNotFound;
    // Nothing is stored for a device that stays on the bus: its settings would not reach it.
    if (!RemoveNetwork(found))
        return autodetect::kRemoveFailed;
    // An empty result or a stop ends the run here; a failed initialization is reported as
    // kNotFound.
    m_sSucPars = TryTheTwoTerminalSettings();
    if (m_bStop)
        return autodetect::kStopped;
    if (m_sSucPars.isEmpty())
        return autodetect::kNotFound;
    return InitializeDevice() ? autodetect::kFound : autodetect::kNotFound;
}
