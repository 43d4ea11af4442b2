/*
 * Discovers and configures devices over UDP. A request telegram goes either to each configured
 * unicast target or as a limited broadcast out of every suitable local interface, and replies are
 * read from the same socket until a deadline. Initialize must succeed first: it opens the socket
 * and chooses the destinations, and the scan, configuration, send and receive calls fail while no
 * socket is open. Each request carries a request id, and EvaluateReceived accepts only datagrams
 * carrying the id last sent. The static busy flag, held through BusyGuard, lets only one scan or
 * configuration run at a time across all instances, and all deadlines follow the kit clock, which
 * may run manually.
 */
#include "devicelink/CEthernetScan.h"

#include "core/ErrorHandler.h"
#include "kit/GwClock.h"
#include "platform/SettingsStore.h"
#include "xml/CXmlParser.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>

bool CEthernetScan::mg_bBusy = false;

namespace {

using namespace enetscan;

// Under the kit's manual clock a wait for a datagram lasts this long in real time and then moves
// the clock by its whole slice, so collection times pass in a fraction of their length.
constexpr int kManualRealWaitMs = 20;
constexpr CEthernetScan::Mac kAllDevices{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

class BusyGuard {
public:
    // Only a guard that found the flag clear becomes owner. A nested guard still writes true but
    // leaves clearing to the first one, so the flag stays set until the outermost call returns.
    explicit BusyGuard(bool& busy) : m_busy(busy), m_owner(!busy) { m_busy = true; }
    ~BusyGuard()
    {
        if (m_owner)
            m_busy = false;
    }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    bool owner() const { return m_owner; }

private:
    bool& m_busy;
    bool m_owner;
};

std::uint32_t Be32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Header layout: byte 0 is the command and byte 1 is zero. Bytes 2–3 hold the payload length
// big-endian (300 gives 0x01, 0x2C), bytes 4–9 the target MAC, bytes 10–13 the request id
// big-endian, and the rest is zero up to kHeader. With a null payload the length is still written
// but nothing is appended.
std::string Telegram(std::uint8_t command, const CEthernetScan::Mac& mac, std::uint32_t id,
                     const std::uint8_t* payload, std::size_t length)
{
    std::string t(kHeader, '\0');
    t[0] = static_cast<char>(command);
    t[2] = static_cast<char>((length >> 8) & 0xFF);
    t[3] = static_cast<char>(length & 0xFF);
    std::copy(mac.begin(), mac.end(), t.begin() + 4);
    for (int i = 0; i < 4; ++i)
        t[10 + i] = static_cast<char>((id >> (24 - 8 * i)) & 0xFF);
    if (payload)
        t.append(reinterpret_cast<const char*>(payload), length);
    return t;
}

// A duration in milliseconds as the device writes it; anything but digits counts as 0, and
// no device may hold the program longer than the cap.
long long DurationMs(const GwString& text)
{
    const std::string& s = text.str();
    // Allowing at most nine digits keeps stoll far inside long long; a ten-digit number counts as
    // 0 rather than being capped.
    if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::min(std::stoll(s), kMaxConfigDurationMs);
}

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::vector<std::string> SplitList(const std::string& text)
{
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    std::replace(spaced.begin(), spaced.end(), ';', ' ');
    std::istringstream in(spaced);
    std::vector<std::string> items;
    for (std::string item; in >> item;)
        items.push_back(item);
    return items;
}

sockaddr_in Address(in_addr ip, int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr = ip;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    return a;
}

} // namespace

CEthernetScan::Endpoints CEthernetScan::Endpoints::FromSettings()
{
    Endpoints e;
    const platform::SettingsStore store("Settings");
    if (const auto targets = store.readString(kSettingTargets); targets.ok())
        e.targets = SplitList(targets.value);
    // A stored port outside 1–65535 is ignored and the default kept.
    if (const auto port = store.readDword(kSettingPort); port.ok() && port.value > 0 && port.value < 65536)
        e.port = static_cast<int>(port.value);
    // A local port of 0 is accepted: bind then picks a free port, which Initialize reads back
    // through getsockname into m_nBoundPort.
    if (const auto local = store.readDword(kSettingLocalPort); local.ok() && local.value < 65536)
        e.localPort = static_cast<int>(local.value);
    return e;
}

CEthernetScan::CEthernetScan() : CEthernetScan(Endpoints::FromSettings()) {}

CEthernetScan::CEthernetScan(Endpoints endpoints) : m_Endpoints(std::move(endpoints)) {}

CEthernetScan::~CEthernetScan()
{
    if (m_nSocket >= 0) {
        ::shutdown(m_nSocket, SHUT_RDWR);
        ::close(m_nSocket);
    }
}

bool CEthernetScan::Initialize()
{
    // The request id restarts at 0 on each call, but once a socket is open, the targets and
    // interfaces found the first time are kept.
    m_nRequestId = 0;
    if (m_nSocket >= 0)
        return true;
    m_aTargets.clear();
    for (const std::string& target : m_Endpoints.targets) {
        in_addr ip{};
        // Entries that are not dotted IPv4 addresses are dropped without notice; if none remains,
        // sending falls back to broadcast.
        if (::inet_pton(AF_INET, target.c_str(), &ip) == 1)
            m_aTargets.push_back(Address(ip, m_Endpoints.port));
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    sockaddr_in local = Address(in_addr{htonl(INADDR_ANY)}, m_Endpoints.localPort);
    socklen_t length = sizeof local;
    // SO_BROADCAST is needed before sending to the broadcast address. Any failing step closes the
    // descriptor and leaves m_nSocket unset.
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
        || ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0
        || ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        ErrorHandler::show_error(ErrorHandler::GetStr(kMsgPortUnusable, "Warnings",
                                                      GwString::number(m_Endpoints.localPort)));
        return false;
    }
    m_nSocket = fd;
    m_nBoundPort = ntohs(local.sin_port);

    m_aLocal.clear();
    ifaddrs* interfaces = nullptr;
    // Interfaces are listed only in broadcast mode: IPv4, up, broadcast-capable, not loopback, and
    // at most kMaxInterfaces of them. If none qualifies, every later send reports failure because
    // nothing is sent.
    if (m_aTargets.empty() && ::getifaddrs(&interfaces) == 0) {
        for (const ifaddrs* i = interfaces; i && m_aLocal.size() < kMaxInterfaces; i = i->ifa_next) {
            const unsigned flags = i->ifa_flags;
            if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(flags & IFF_UP) || !(flags & IFF_BROADCAST)
                || (flags & IFF_LOOPBACK))
                continue;
            LocalInterface entry;
            entry.index = ::if_nametoindex(i->ifa_name);
            entry.address = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
            if (entry.index != 0)
                m_aLocal.push_back(entry);
        }
        ::freeifaddrs(interfaces);
    }
    return true;
}

std::uint32_t CEthernetScan::RandomId()
{
    std::random_device device;
    return static_cast<std::uint32_t>(device());
}

bool CEthernetScan::SendTo(const sockaddr_in& to, const std::string& telegram, const LocalInterface* via)
{
    iovec part{const_cast<char*>(telegram.data()), telegram.size()};
    msghdr message{};
    message.msg_name = const_cast<sockaddr_in*>(&to);
    message.msg_namelen = sizeof to;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // The control buffer is sized and aligned for one IP_PKTINFO entry. With it, the kernel sends
    // out of the given interface index with that interface's address as source, so one socket can
    // broadcast on each interface in turn.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    if (via) {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = IPPROTO_IP;
        header->cmsg_type = IP_PKTINFO;
        header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_ifindex = static_cast<int>(via->index);
        info.ipi_spec_dst = via->address;
        std::memcpy(CMSG_DATA(header), &info, sizeof info);
    }
    return ::sendmsg(m_nSocket, &message, MSG_NOSIGNAL) == static_cast<ssize_t>(telegram.size());
}

bool CEthernetScan::SendBroadcastTgm(std::uint8_t command, const Mac& mac, const std::uint8_t* payload,
                                     std::size_t length)
{
    if (m_nSocket < 0 || length > kMaxPayload)
        return false;
    const std::string telegram = Telegram(command, mac, m_nRequestId, payload, length);
    bool allSent = true;
    int sent = 0;
    if (!m_aTargets.empty()) {
        for (const sockaddr_in& target : m_aTargets) {
            // SendTo is evaluated before the && so that every destination is tried, even after an
            // earlier failure.
            allSent = SendTo(target, telegram, nullptr) && allSent;
            ++sent;
        }
    } else {
        const sockaddr_in broadcast = Address(in_addr{htonl(INADDR_BROADCAST)}, m_Endpoints.port);
        for (const LocalInterface& local : m_aLocal) {
            allSent = SendTo(broadcast, telegram, &local) && allSent;
            ++sent;
        }
    }
    // The id and command are recorded even when sending failed, and the next telegram uses the
    // following id.
    m_nLastSentId = m_nRequestId++;
    m_nLastCommand = command;
    return allSent && sent > 0;
}

bool CEthernetScan::WaitReadable(long long deadline)
{
    const long long left = deadline - GwClock::now_ms();
    if (left <= 0)
        return false;
    // One call waits at most one slice, and less when the deadline is nearer: with 30 ms left and
    // a longer slice, it waits 30 ms. Callers loop until the deadline passes.
    const int slice = static_cast<int>(std::min<long long>(left, kReceiveSliceMs));
    pollfd entry{m_nSocket, POLLIN, 0};
    const bool manual = GwClock::is_manual();
    const int ready = ::poll(&entry, 1, manual ? std::min(slice, kManualRealWaitMs) : slice);
    if (ready > 0)
        return true;
    // Under the manual clock a timeout advances time by the whole slice, so the caller's loop
    // reaches its deadline without waiting that long in real time.
    if (manual)
        GwClock::advance(slice);
    return false;
}

bool CEthernetScan::FromTarget(const sockaddr_in& source) const
{
    // Broadcast mode accepts any sender. Otherwise only the sender's address, not its port, has to
    // match a target.
    if (m_aTargets.empty())
        return true;
    return std::any_of(m_aTargets.begin(), m_aTargets.end(),
                       [&](const sockaddr_in& t) { return t.sin_addr.s_addr == source.sin_addr.s_addr; });
}

int CEthernetScan::ReceiveTgm(std::uint8_t* buffer, long long deadline)
{
    if (m_nSocket < 0 || !WaitReadable(deadline))
        return 0;
    std::memset(buffer, 0, kMaxReceived);
    sockaddr_in source{};
    socklen_t sourceLength = sizeof source;
    // MSG_TRUNC makes recvfrom report the datagram's real length, so one larger than the buffer is
    // noticed and discarded below. MSG_DONTWAIT keeps the call from blocking, since poll already
    // reported data.
    const ssize_t n = ::recvfrom(m_nSocket, buffer, kMaxReceived, MSG_TRUNC | MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr*>(&source), &sourceLength);
    if (n <= 0 || static_cast<std::size_t>(n) > kMaxReceived || !FromTarget(source))
        return 0;
    return static_cast<int>(n);
}

std::uint8_t CEthernetScan::EvaluateReceived(const std::uint8_t* datagram, int length) const
{
    if (length < static_cast<int>(kHeader) || m_nLastCommand < 0 || Be32(datagram + 10) != m_nLastSentId)
        return 0;
    const std::uint8_t code = datagram[0];
    // Codes at or above kReplyScan go back for the caller to match. A lower code equal to the last
    // command is the program's own broadcast looping back.
    if (code >= kReplyScan)
        return code;
    return code == m_nLastCommand ? kOwnEcho : 0;
}

std::string CEthernetScan::Payload(const std::uint8_t* datagram, int length)
{
    // Callers pass only datagrams that EvaluateReceived accepted, so length is at least kHeader.
    // The declared length is clipped to what arrived: 500 declared with 200 bytes after the header
    // gives 200.
    const std::size_t declared = (std::size_t{datagram[2]} << 8) | datagram[3];
    const std::size_t available = static_cast<std::size_t>(length) - kHeader;
    return std::string(reinterpret_cast<const char*>(datagram + kHeader), std::min(declared, available));
}

bool CEthernetScan::ScanNetwork(CDynEnetScanArray* result)
{
    BusyGuard guard(mg_bBusy);
    if (!guard.owner() || !result || m_nSocket < 0)
        return false;
    m_pResult = result;
    // A random id makes late replies to an earlier request fail the id check.
    m_nRequestId = RandomId();
    const bool sent = SendBroadcastTgm(kCmdScan, kAllDevices, nullptr, 0);
    const long long deadline = GwClock::now_ms() + kCollectMs;
    bool echo = false;
    std::vector<std::uint8_t> buffer(kMaxReceived);
    // Collection always runs until the deadline, with no early exit, and a device answering twice
    // is added twice.
    while (GwClock::now_ms() < deadline) {
        const int n = ReceiveTgm(buffer.data(), deadline);
        const std::uint8_t verdict = n > 0 ? EvaluateReceived(buffer.data(), n) : 0;
        if (verdict == kOwnEcho)
            echo = true;
        if (verdict != kReplyScan)
            continue;
        const std::string payload = Payload(buffer.data(), n);
        if (payload.empty())
            continue;
        auto descriptor = std::make_unique<CEnetScanDescr>(GwString(payload));
        // Ownership passes to the array only for descriptors that parsed; the others are freed by
        // the unique_ptr.
        if (descriptor->Valid())
            (*m_pResult)[-1] = descriptor.release();
    }
    m_pResult = nullptr;
    // Unicast targets never echo the request: there, having reached every target is the success.
    const bool ok = m_aTargets.empty() ? echo : sent;
    // In broadcast mode the scan counts as failed when its own telegram never looped back, even if
    // devices answered; descriptors already collected stay in result.
    if (!ok)
        ErrorHandler::show_error(ErrorHandler::warning(kMsgScanFailed));
    return ok;
}

bool CEthernetScan::ConfigIP(CEnetScanDescr* descriptor)
{
    BusyGuard guard(mg_bBusy);
    Mac mac{};
    // The telegram is addressed to the device's MAC, so an unparsable address returns false
    // without any message.
    if (!guard.owner() || !descriptor || m_nSocket < 0 || !descriptor->GetMacAdrInHex(mac))
        return false;
    const std::string document = descriptor->GetIPConfigXML().str();
    if (document.size() > kMaxPayload)
        return false;
    m_nRequestId = RandomId();
    if (!SendBroadcastTgm(kCmdSetIp, mac, reinterpret_cast<const std::uint8_t*>(document.data()), document.size()))
        return false;
    const long long duration = DurationMs(descriptor->m_sIPConfigDuration);
    // The device's own duration (0 unless plain digits, capped at kMaxConfigDurationMs) plus a
    // grace period bounds both the wait for the reply and the final wait.
    long long deadline = GwClock::now_ms() + duration + kConfigGraceMs;

    kitbag::CXmlParser reply;
    bool replied = false;
    std::vector<std::uint8_t> buffer(kMaxReceived);
    while (!replied && GwClock::now_ms() < deadline) {
        const int n = ReceiveTgm(buffer.data(), deadline);
        if (n <= 0 || EvaluateReceived(buffer.data(), n) != kReplySetIp)
            continue;
        const std::string payload = Payload(buffer.data(), n);
        // The loop ends at the first set-IP reply that parses; an empty or unparsable one keeps it
        // waiting. The same parser is refilled on each try.
        replied = !payload.empty() && reply.FillAndParse(payload);
    }
    if (!replied) {
        ErrorHandler::show_error(ErrorHandler::warning(kMsgConfigUnconfirmed));
        return false;
    }
    if (Upper(reply.GetValue("Item", "key", "Success", "value")) != "TRUE") {
        ErrorHandler::show_error(GwString(kConfigFailedText) + GwString(reply.GetValue("Item", "key", "Error", "value")));
        return false;
    }
    const GwString newDuration = reply.GetValue("Item", "key", "IPConfigDuration", "value");
    if (!newDuration.isEmpty()) {
        descriptor->m_sIPConfigDuration = newDuration;
        // The deadline moves by the difference: 5000 sent and 8000 reported moves it 3000 ms
        // later.
        deadline += DurationMs(newDuration) - duration;
    }
    // The device restarts its network interface meanwhile; the program stays responsive.
    GwMessageBox* box = ErrorHandler::info_msg(ErrorHandler::warning(kMsgConfigSent));
    // The busy flag stays set through this wait, so a scan or configuration started meanwhile
    // returns false. A deadline that has already passed gives a wait of 0.
    GwWaitFor(nullptr, static_cast<int>(std::max(0LL, deadline - GwClock::now_ms())));
    ErrorHandler::msgbox_destroy(box);
    return true;
}
