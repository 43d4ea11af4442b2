// Link control and receive path of the device interface. The parameter transfer is in
// CDevRepoIfTransfer.cpp.
#include "devicelink/CDevRepoIf.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "core/StaticRepo.h"
#include "devicelink/CDevConnection.h"
#include "devicelink/CIfCreator.h"
#include "devicelink/ImageLineReader.h"
#include "devicelink/ProtocolConstants.h"
#include "devicelink/ProtocolScopes.h"
#include "kit/GwApplication.h"
#include "kit/GwClock.h"
#include "kit/GwCore.h"
#include "platform/PrivateFiles.h"
#include "platform/SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <ctime>
#include <memory>
#include <vector>

using namespace protocol;

// These are shared by every interface object: one connection in use and what the last identity
// query found about the device behind it.
CDevConnection* CDevRepoIf::m_pcoDriver = nullptr;
GwString CDevRepoIf::m_sConnectedID;
GwString CDevRepoIf::m_sConnectedDeviceName;
bool CDevRepoIf::m_bDeviceConnected = false;

namespace {



// An unset setting and a setting stored empty both give the fallback.
GwString static_value(const char* name, const char* fallback)
{
    const GwString value = StaticSetting(name);
    return value.isEmpty() ? GwString(fallback) : value;
}

// Only the first two characters are read, as hex. A setting of "1B" gives 0x1B and "03xyz" gives
// 0x03, while an unset or non-hex setting keeps the fallback framing byte.
std::uint8_t framing_byte(const char* name, std::uint8_t fallback)
{
    const GwString hex = static_value(name, "");
    bool ok = false;
    const unsigned value = hex.left(2).toQString().toUInt(&ok, 16);
    return ok ? static_cast<std::uint8_t>(value) : fallback;
}

// Modes "15" and "16" get the long time-out and the operating-data mode gets the standard-plus
// one; every other mode gets the standard time-out.
std::uint32_t mode_timeout(const GwString& mode)
{
    if (mode == "15" || mode == "16")
        return gb_InitMgr->TimeoutLong();
    if (mode == kModeOperatingData)
        return gb_InitMgr->TimeoutStandardPlus();
    return gb_InitMgr->TimeoutStandard();
}

// This is null when there is no application frame or the frame has no child of that name, and
// every caller checks for that.
GwCore* frame_child(const char* name)
{
    GwCore* frame = ErrorHandler::AppFrm();
    return frame ? frame->find(name) : nullptr;
}

// "V10.10" -> {10, 10}: versions compare by their numeric components.
std::vector<int> version_parts(const GwString& text)
{
    std::vector<int> parts;
    int value = -1;
    for (char c : text.str()) {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            if (value > 1000000)
                value = 1000000;
        } else if (c == '.') {
            parts.push_back(value < 0 ? 0 : value);
            value = -1;
        }
    }
    if (value >= 0)
        parts.push_back(value);
    return parts;
}

// The shorter list is padded with zeros, so "2.1" and "2.1.0" are equal; the vectors then compare
// lexicographically, so {2, 9} is older than {2, 10}.
bool version_older(const GwString& device, const GwString& valid)
{
    std::vector<int> a = version_parts(device);
    std::vector<int> b = version_parts(valid);
    const size_t n = std::max(a.size(), b.size());
    a.resize(n, 0);
    b.resize(n, 0);
    return a < b;
}

// Control bytes and DEL become \xNN, so STX reads "\x02" and CR/LF cannot split a log line. Bytes
// from 0x80 up are kept as they are.
GwString escaped_for_log(const GwString& text)
{
    GwString out;
    for (char c : text.str()) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            out += GwString::format("\\x%02X", byte);
        else
            out += c;
    }
    return out;
}

}  // namespace

CDevRepoIf::CDevRepoIf() = default;
CDevRepoIf::~CDevRepoIf() = default;

// The stored pointer is trusted only while it is still the connection that CDevConnection calls
// current. Once another connection or none is current, it is forgotten and null is returned, so
// callers never reach a stale link.
CDevConnection* CDevRepoIf::driver()
{
    if (m_pcoDriver && m_pcoDriver != CDevConnection::Current())
        m_pcoDriver = nullptr;
    return m_pcoDriver;
}

// Another connection than the one held is ignored.
void CDevRepoIf::ReleaseDriver(CDevConnection* connection)
{
    if (connection == m_pcoDriver)
        m_pcoDriver = nullptr;
}

// Every 0x02 and 0x03 is removed, wherever it stands and whatever framing bytes the connection is
// set to.
GwString CDevRepoIf::WithoutStxEtx(const GwString& text)
{
    GwString kept;
    for (int i = 0; i < text.length(); ++i)
        if (text[i] != 0x02 && text[i] != 0x03)
            kept.append(text[i]);
    return kept;
}

// The connection's four framing bytes are used, or 0x02/0x03 without a connection. A zero framing
// byte is not checked, since NUL is refused anyway. Empty text passes.
bool CDevRepoIf::IsSafeTelegramText(const GwString& text)
{
    std::uint8_t framing[4] = {0x02, 0x03, 0x02, 0x03};
    if (CDevConnection* c = driver()) {
        framing[0] = c->GetStartTx();
        framing[1] = c->GetStopTx();
        framing[2] = c->GetStartRx();
        framing[3] = c->GetStopRx();
    }
    for (char ch : text.str()) {
        const auto byte = static_cast<std::uint8_t>(ch);
        if (byte == 0 || byte == '\r' || byte == '\n')
            return false;
        for (std::uint8_t f : framing)
            if (f != 0 && byte == f)
                return false;
    }
    return true;
}

// A refused telegram or a missing connection returns the same empty reply as a device that stays
// silent.
GwString CDevRepoIf::write_read(const GwString& telegram)
{
    CDevConnection* c = driver();
    if (!c || !IsSafeTelegramText(telegram))
        return {};
    return c->WriteReadFramed(telegram);
}

void CDevRepoIf::write_framed(const GwString& telegram)
{
    CDevConnection* c = driver();
    if (c && IsSafeTelegramText(telegram))
        c->WriteFramed(telegram);
}

GwString CDevRepoIf::read_framed()
{
    CDevConnection* c = driver();
    return c ? c->ReadFramed() : GwString();
}

// This is true without a connection, so the reading loops that poll it end instead of spinning.
bool CDevRepoIf::timeout_reached() const
{
    CDevConnection* c = driver();
    return !c || c->TimeoutReached();
}

// This reads at most kMaxExtraReplies telegrams. With stopOnEmpty an empty read ends the search
// early; without it, empty reads just use up the allowance.
bool CDevRepoIf::read_until_contains(const GwString& wanted, bool stopOnEmpty)
{
    for (int count = 0; count < kMaxExtraReplies; ++count) {
        const GwString reply = read_framed();
        if (reply.contains(wanted))
            return true;
        if (reply.isEmpty() && stopOnEmpty)
            return false;
    }
    return false;
}

// ---------------------------------------------------------------- link

bool CDevRepoIf::Initialize(CDevConnection* connection, const GwString& mode)
{
    // The pointer is stored before the check, so driver() at once treats a connection that is not
    // current as none.
    m_pcoDriver = connection;
    m_sConnectedID.clear();
    m_sConnectedDeviceName.clear();
    m_sConnectedSWVersion.clear();
    if (!driver()) {
        set_connection_status(false);
        return false;
    }
    bool opened = false;
    {
        WaitCursor wait;
        const GwString parameters = GetConnectionParam();
        // The framing bytes and framed flag must be set before Initialise so that the opened link
        // already uses them.
        connection->SetStartRx(framing_byte("FRAMEStartRx", 0x02));
        connection->SetStopRx(framing_byte("FRAMEStopRx", 0x03));
        connection->SetStartTx(framing_byte("FRAMEStartTx", 0x02));
        connection->SetStopTx(framing_byte("FRAMEStopTx", 0x03));
        // An unset IPNotFramed, or one that reads as 0, keeps the link framed.
        connection->SetFramed(static_value("IPNotFramed", "0").toInt() == 0);
        opened = connection->Initialise(parameters);
    }
    // The status first shows only whether the link opened. With an empty mode the link stays open,
    // yet the call reports false.
    set_connection_status(opened);
    if (mode.isEmpty())
        return false;

    bool result = false;
    if (opened) {
        bool inStep = false;
        {
            WaitCursor wait;
            // Passing true here also sends an invalid telegram and expects an error or busy reply,
            // to be sure the device really answers.
            inStep = Synchronize(true);
        }
        if (inStep) {
            AskConnectedID();
            result = change_scanner_mode(mode);
        }
    }
    // The final status is connected only when synchronising and switching to the requested mode
    // both succeeded.
    set_connection_status(result);
    return result;
}

// The serial form is "port:baud,parity,databits,stopbits" and the TCP/IP form is "address:port".
// Each part falls back to the default written here when its setting is unset.
GwString CDevRepoIf::GetConnectionParam() const
{
    if (static_value("INTERFACESELECTION", "") == "SERIAL")
        return static_value("COMID", DefaultSerialPort().c_str()) + ":" + static_value("COMPARBAUDRATE", "9600") + ","
               + static_value("COMPARPARITY", "N") + "," + static_value("COMPARDATABITS", "8") + ","
               + static_value("COMPARSTOPBITS", "1");
    return static_value("IPADRESS", "192.168.0.1") + ":" + static_value("IPPORT", "2111");
}

bool CDevRepoIf::Synchronize(bool testInvalid)
{
    CDevConnection* c = driver();
    if (!c)
        return false;
    // The operation-mode telegram is the probe. An error reply still proves the device is
    // listening, while a bare ACK counts as not in step.
    const GwString reply = write_read(kModeOperation);
    bool result = false;
    if (reply.contains(kReplyErr)) {
        result = true;
    } else if (reply == GwString(kAck)) {
        result = false;
    } else if (reply == kModeOperation) {
        if (!testInvalid) {
            result = true;
        } else {
            // The device is given a pause before the invalid telegram is sent.
            GwWaitFor(nullptr, kSyncPauseMs);
            write_framed(kInvalidTelegram);
            for (int count = 0; count < kMaxExtraReplies; ++count) {
                const GwString r = read_framed();
                if (r.contains(kReplyErr) || r.contains(kReplyBusy)) {
                    result = true;
                    break;
                }
                if (r.isEmpty())
                    break;
            }
        }
    } else if (!reply.isEmpty()) {
        // After some other reply, further telegrams are read until the mode echo or an error
        // arrives, or the request time-out ends the wait.
        for (int count = 0; count < kMaxExtraReplies; ++count) {
            const GwString r = read_framed();
            if (r == kModeOperation || r.contains(kReplyErr)) {
                result = true;
                break;
            }
            if (timeout_reached())
                break;
        }
    } else {
        const GwString r = read_framed();
        result = r == kModeOperation || r.contains(kReplyErr);
    }
    // The connection is fetched again because handlers run during the requests may have replaced
    // or destroyed it.
    if (CDevConnection* again = driver())
        again->Reset();
    return result;
}

bool CDevRepoIf::change_scanner_mode(const GwString& mode)
{
    WaitCursor wait;
    bool result = false;
    bool connected = false;
    // Synchronising also sends the operation mode, so asking for that mode needs nothing more.
    if (driver() && Synchronize(false)) {
        connected = true;
        TimeoutScope timeout(mode_timeout(mode));
        if (mode == kModeOperation) {
            result = true;
        } else if (IsSafeTelegramText(mode) && !mode.isEmpty()) {
            write_framed(mode);
            for (int count = 0; count < kMaxExtraReplies; ++count) {
                const GwString r = read_framed();
                // Only a reply that begins with the mode text confirms the switch.
                if (!r.isEmpty() && r.left(mode.length()) == mode) {
                    result = true;
                    break;
                }
                if (timeout_reached())
                    break;
            }
        }
        // The mode is noted whenever synchronising succeeded, whether or not the device echoed the
        // switch.
        m_sMode = mode;
    }
    set_connection_status(connected);
    return result;
}

void CDevRepoIf::set_connection_status(bool connected)
{
    m_bDeviceConnected = connected;
    display_connection(connected);
}

// Nothing changes unless all three children exist. The offline child is only ever hidden here.
void CDevRepoIf::display_connection(bool connected)
{
    GwCore* offline = frame_child(kChildOffline);
    GwCore* noConnect = frame_child(kChildNoConnect);
    GwCore* connect = frame_child(kChildConnect);
    if (!offline || !noConnect || !connect)
        return;
    offline->hide();
    noConnect->hide();
    connect->hide();
    (connected ? connect : noConnect)->show();
}

// The state is 0 without a device, 1 for the controller ID and 2 for any other connected device.
int CDevRepoIf::ConnectionState() const
{
    if (!m_bDeviceConnected)
        return 0;
    return m_sConnectedID == kControllerId ? 1 : 2;
}

// The three telegrams are sent in this order and their replies are ignored.
void CDevRepoIf::DefaultMode(int on)
{
    if (ConnectionState() == 0)
        return;
    write_read(kModeOperation);
    write_read(kModeParametrization);
    write_read(on ? kDefaultTmpOn : kDefaultTmpOff);
    // The device stays in parametrisation: whoever switches next must know.
    m_sMode = kModeParametrization;
}

GwString CDevRepoIf::ShortNameToLongName(const GwString& name)
{
    // A throw-away interface for the name supplies the long name and is deleted when the call
    // returns.
    std::unique_ptr<CDevRepoIf> temporary(CIfCreator().NewInterface(nullptr, name));
    return temporary->GetDeviceName();
}

GwString CDevRepoIf::AskConnectedID()
{
    m_sConnectedID.clear();
    m_sConnectedDeviceName.clear();
    // This is the mode the device returns to at the end; without a recorded mode it is the
    // operation mode.
    const GwString back = m_sMode.isEmpty() ? GwString(kModeOperation) : m_sMode;
    if (!DeviceIntoParametrization(kModeParametrization))
        return {};
    m_sQueryString = kQueryParameters;
    const GwString reply = UploadGroupFromDevice(kGroupIdentity);
    // A reply shorter than five characters leaves the ID and device name empty.
    if (reply.length() >= 5) {
        const int p = reply.find(kGroupIdentity);
        GwString id = p >= 0 ? reply.subString(p + 2, p + 3) : GwString();
        // The two camera codes need a second query in operating-data mode, which replaces the ID
        // with characters 10 to 15 of that reply.
        if (id == kCameraLineCode || id == kCameraAreaCode) {
            DeviceIntoParametrization(kModeOperatingData);
            const GwString savedQuery = m_sQueryString;
            m_sQueryString = kQueryOperatingData;
            const GwString second = UploadGroupFromDevice(kGroupCameraIdentity);
            if (second.isEmpty()) {
                id.clear();
            } else {
                id = second.subString(10, 15);
                const GwString generation = second.subString(21, 22);
                if (generation.isEmpty()) {
                    id.clear();
                } else if (second.at(21) != 'n' && generation.toInt() >= 1 && generation.toInt() < 100) {
                    m_sGeneration = "new";
                    const GwString nine = second.subString(10, 18);
                    for (const char* model : kThreeLineCameras)
                        if (nine == model) {
                            id = nine;
                            break;
                        }
                } else {
                    m_sGeneration = "old";
                }
            }
            // The query string is set back to the parameter query that was in use before the
            // camera query.
            m_sQueryString = savedQuery;
        }
        m_sConnectedID = id;
        m_sConnectedDeviceName = ShortNameToLongName(id);
    }
    // The software version is taken only from a reply of at least 12 characters.
    if (reply.length() >= 12)
        m_sConnectedSWVersion = reply.subString(5, 9);
    CheckValidBitAndGetCmdGroups();
    if (m_sConnectedID == kProfileDeviceId && gb_InitMgr->SendDFTMPON())
        DefaultMode(1);
    // The ID is returned only if the device could be switched back to the mode it was in before.
    return change_scanner_mode(back) ? m_sConnectedID : GwString();
}

bool CDevRepoIf::CheckValidBitAndGetCmdGroups()
{
    m_bValidBit = true;
    m_sCmdGroups.clear();  // a device that names no groups must not inherit the last device's list
    DeviceIntoParametrization(kModeParametrization);
    const GwString reply = UploadGroupFromDevice(kGroupList);
    // Only a device that says so has its valid bit set: a reply too short to hold the bit refuses
    // nothing (the transfer then finds the broken link itself). A reply that holds the bit but
    // names no groups still counts.
    if (reply.contains(kReplyErr) || reply.length() <= kValidBitIndex || reply.at(kValidBitIndex) == '0')
        m_bValidBit = false;
    // The command groups are whatever follows kGroupListStart, taken only from a reply that is
    // longer than that and holds no error.
    if (!reply.contains(kReplyErr) && reply.length() > kGroupListStart)
        m_sCmdGroups = reply.mid(kGroupListStart);
    return m_bValidBit;
}

bool CDevRepoIf::compare_scanner()
{
    const GwString id = m_sConnectedID;
    const GwString own = GetDeviceID();
    // Matching is lenient: an unknown ID on either side is accepted, as is a match on the full ID
    // or on the short device name.
    if (id == kUnknownId || own == kUnknownId || id == own || id == GetShortDeviceName())
        return true;
    using namespace err;
    ErrorHandler::show_error(ErrorHandler::error_msg(kWrongDeviceA, 1) + ErrorHandler::error_msg(kWrongDeviceB)
                             + m_sConnectedDeviceName + "\n" + ErrorHandler::error_msg(kWrongDeviceC) + GetDeviceName()
                             + "\n" + ErrorHandler::error_msg(kWrongDeviceD));
    return false;
}

void CDevRepoIf::CheckSWVersion()
{
    const GwString valid = GetValidSoftwareVersion();
    const GwString sw = m_sConnectedSWVersion;
    // The first character is skipped, so "V1.09" is compared as {1, 9} against "1.10" = {1, 10};
    // being older, it draws the warning.
    if (sw.length() < 5)
        return;
    if (!version_older(sw.mid(1), valid))
        return;
    using namespace warn;
    ErrorHandler::show_error(ErrorHandler::warning(kOldSwA) + "\n \n" + ErrorHandler::warning(kOldSwB) + valid + ".\n"
                             + ErrorHandler::warning(kOldSwC) + sw + ".");
}

bool CDevRepoIf::OpenGateway(const GwString& channel, bool askIdentity)
{
    const GwString wanted = GwString(kOpenChannel) + channel;
    GwString reply;
    {
        TimeoutScope timeout(gb_InitMgr->TimeoutLong());
        reply = write_read(wanted);
    }
    // The channel counts as opened when the reply holds no error and either echoes the open
    // telegram or is followed, before an empty read, by a telegram that does.
    bool opened = !reply.contains(kReplyErr)
                  && (reply.contains(wanted) || (!reply.isEmpty() && read_until_contains(wanted, true)));
    if (!opened) {
        ErrorHandler::show_error(ErrorHandler::GetStr(warn::kGatewayOpen, "Warnings", channel));
        return false;
    }
    // After a successful open the identity is asked again, so the ID then describes the device
    // behind the gateway.
    if (askIdentity)
        AskConnectedID();
    m_sChannel = channel;
    return true;
}

bool CDevRepoIf::CloseGateway(bool askIdentity)
{
    GwString reply;
    {
        TimeoutScope timeout(gb_InitMgr->TimeoutLong());
        reply = write_read(GwString(kOpenChannel) + kOwnChannel);
        // If the device refuses the own channel with a bare error reply, the closed channel is
        // tried instead.
        if (reply == kReplyErr)
            reply = write_read(GwString(kOpenChannel) + kClosedChannel);
    }
    bool closed = !reply.contains(kReplyErr)
                  && (reply.contains(kOpenChannel) || (!reply.isEmpty() && read_until_contains(kOpenChannel, true)));
    if (!closed) {
        ErrorHandler::show_error(ErrorHandler::warning(warn::kGatewayClose));
        return false;
    }
    if (askIdentity)
        AskConnectedID();
    m_sChannel.clear();
    return true;
}

GwString CDevRepoIf::Command(const GwString& telegram, bool wait)
{
    if (!driver() || !IsSafeTelegramText(telegram))
        return {};
    // With wait the device's reply is returned; otherwise the telegram is only sent and the result
    // is empty.
    if (wait)
        return write_read(telegram);
    write_framed(telegram);
    return {};
}

GwString CDevRepoIf::UploadBGString(const GwString& telegram)
{
    GwString reply;
    {
        TimeoutScope timeout(gb_InitMgr->TimeoutStandardPlus());
        reply = write_read(telegram);
    }
    // A reply is kept only if it echoes the telegram, holds no error and is more than four
    // characters longer. A six-character telegram needs a reply of at least eleven.
    if (reply.contains(telegram) && !reply.contains(kReplyErr) && reply.length() > telegram.length() + 4)
        return reply;
    return {};
}

GwString CDevRepoIf::GetChannel()
{
    // The own channel is reported as no channel.
    return m_sChannel == kOwnChannel ? GwString() : m_sChannel;
}

bool CDevRepoIf::DeviceIntoParametrization(const GwString& mode)
{
    return change_scanner_mode(mode);
}

bool CDevRepoIf::DeviceIntoOperation()
{
    // No telegram is sent when the recorded mode already is the operation mode.
    return m_sMode == kModeOperation ? true : change_scanner_mode(kModeOperation);
}

int CDevRepoIf::ConnectionType()
{
    CDevConnection* c = driver();
    return c ? c->ConnectionType() : 0;
}

GwString CDevRepoIf::GetDeviceDir()
{
    const GwString family = GetFamilyName();
    // A family name that isPlainName rejects gives an empty path rather than a folder outside
    // DevDescr.
    if (!platform::isPlainName(family.str()))
        return {};
    return gb_InitMgr->data_dir() + "/DevDescr/" + family + "/";
}

unsigned long CDevRepoIf::SetTimeout(unsigned long ms)
{
    // The value is narrowed to 32 bits and set as the time-out, which the header declares static.
    return CDevConnection::SetTimeout(static_cast<std::uint32_t>(ms));
}

// ---------------------------------------------------------------- receive path

int CDevRepoIf::ReceivedData_CB(const GwString& telegram)
{
    // An empty telegram returns 0 and shows nothing. Any other lights the receive sign if present
    // and goes to the system-message check.
    if (telegram.isEmpty())
        return 0;
    if (GwCore* sign = frame_child(kChildReceive))
        sign->show();
    SysMsgTrigger(telegram);
    return 1;
}

int CDevRepoIf::SendData_CB(const GwString&)
{
    GwCore* sign = frame_child(kChildSend);
    // Without the send sign child this returns 0.
    if (!sign)
        return 0;
    sign->show();
    return 1;
}

int CDevRepoIf::ReceivedError_CB(const GwString& text)
{
    return ErrorHandler::show_error(text) != 0 ? 1 : 0;
}

// In the user's data folder, else in a private temporary folder of the user's own; empty when
// there is neither.
GwString CDevRepoIf::SysMsgLogPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!folder.isEmpty())
        return GwString::fromQString(folder + "/DXPSetup/" + kSysMsgLogName);
    // Without a data folder the log goes to a folder of the user's own below the temporary one: a
    // fixed name in the shared folder could be a link another user planted.
    const std::string own = platform::privateTempFolder(kSysMsgLogFallbackPrefix);
    return own.empty() ? GwString() : GwString(own + "/" + kSysMsgLogName);
}

namespace {

void append_sys_msg_log(const GwString& telegram)
{
    const QString path = CDevRepoIf::SysMsgLogPath().toQString();
    if (path.isEmpty())
        return;  // no folder of the user's own to log into
    // The folder is created first, since a fresh data location may lack it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // One old generation is kept, so the log cannot fill the disk.
    if (QFileInfo(path).size() > kSysMsgLogMaxBytes) {
        QFile::remove(path + ".1");
        QFile::rename(path, path + ".1");
    }
    QFile file(path);
    if (!file.open(QIODevice::Append))
        return;
    char stamp[64] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The timestamp is in local time, day first.
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "Log: %d.%m.%Y  %H:%M:%S \t", &local);
    const GwString line = GwString(stamp) + escaped_for_log(telegram) + "\n";
    file.write(line.c_str(), line.length());
}

}  // namespace

bool CDevRepoIf::SysMsgTrigger(const GwString& telegram)
{
    // A telegram without the system-message mark is left alone and counts as handled.
    if (!telegram.contains(kSystemMessageMark))
        return true;
    const GwString upper = telegram.upper();
    // Without the state child nothing is shown or logged and false is returned.
    GwCore* state = frame_child(kChildGeneralState);
    if (!state)
        return false;
    GwString colour;
    // Failures and errors show red, and warnings yellow; both beep. Messages and info show green.
    // Any other text keeps an empty colour.
    if (upper.contains("FAILURE") || upper.contains("ERROR")) {
        colour = "red";
        GwBeep();
    } else if (upper.contains("WARNING")) {
        colour = "yellow";
        GwBeep();
    } else if (upper.contains("MESSAGE") || upper.contains("INFO")) {
        colour = "green";
    }
    state->start_timer(kSysMsgShowMs);
    state->set_foreground(colour);
    const int mark = upper.find(kSystemMessageMark);
    // The shown text starts four characters before the mark and ends before the next " [". With
    // the mark at 10 and " [" at 30, characters 6 through 29 are shown.
    const int start = mark >= 4 ? mark - 4 : mark;
    const int end = upper.find(" [", start);
    state->set_text(end < 0 ? upper.mid(start) : upper.subString(start, end - 1));
    append_sys_msg_log(telegram);
    return true;
}

GwString CDevRepoIf::ReceiveFramed()
{
    return read_framed();
}

GwString CDevRepoIf::Receive()
{
    CDevConnection* c = driver();
    return c ? c->Read() : GwString();
}

int CDevRepoIf::ReceiveBinary(std::uint8_t* buffer, int count)
{
    CDevConnection* c = driver();
    return c && buffer && count > 0 ? c->ReadBinary(buffer, count) : 0;
}

int CDevRepoIf::WaitImageLineStartBytes(std::uint8_t* buffer)
{
    if (!buffer)
        return -1;
    // Each read either brings a byte or ends the wait (a read is bounded by the request time-out).
    ImageLineReader reader(buffer, ImageLineReader::kStartBytes);
    // Each read either brings one byte or ends the wait. On silence the bytes received so far are
    // returned, and -1 when the reader sees no line.
    while (!reader.startComplete()) {
        if (ReceiveBinary(reader.next(), 1) <= 0)
            return reader.have();
        if (reader.received(1) == ImageLineReader::Status::NoLine)
            return -1;
    }
    return reader.have();
}

int CDevRepoIf::ReceiveImageLine(std::uint8_t* buffer, int size)
{
    // A buffer too small for the line framing gives 0 without reading.
    if (!buffer || size < kImageLineFraming)
        return 0;
    ImageLineReader reader(buffer, size);
    using Status = ImageLineReader::Status;
    Status status = Status::More;
    while (status == Status::More) {
        const int got = ReceiveBinary(reader.next(), reader.wanted());
        // A read that brings nothing lets the reader decide whether the line ends or fails.
        status = got > 0 ? reader.received(got) : reader.silence();
    }
    // A complete line returns its length and no line returns -1. A malformed line is reported to
    // the user and returns 0, as does silence without data.
    switch (status) {
    case Status::Line:
        return reader.length();
    case Status::NoLine:
        return -1;
    case Status::BadStart:
        ErrorHandler::show_error("Start of image line not correct !");
        break;
    case Status::BadLength:
        ErrorHandler::show_error("Length of image not correct");
        break;
    case Status::TooLong:
        ErrorHandler::show_error("Image line too long");
        break;
    case Status::BadEnd:
        ErrorHandler::show_error("End of image line not correct !");
        break;
    case Status::Nothing:
    case Status::More:
        break;
    }
    return 0;
}
