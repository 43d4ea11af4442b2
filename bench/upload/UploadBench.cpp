/*
 * Drives whole-repository uploads through the real device interface against an in-process
 * simulator and records where the time goes. serial starts the simulator on a pty behind a
 * LineEmulator cable, points the static settings at the cable's host end, and brings up the RS232
 * connection and interface. It then runs rounds: each uploads once, takes the cable's byte log,
 * cuts it into exchanges with the times the link handed replies on, and replays the same exchanges
 * with the termios peer while the link has let go of the port. tcp runs the same uploads over
 * loopback, with no cable or peer. The link's callbacks are wrapped so that Traffic, a
 * process-wide record, sees every hand-on and send; uploadOnce clears it at the start of each
 * round.
 */
#include "bench/upload/UploadBench.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/EwType.h"
#include "core/ScanRepoBuilder.h"
#include "core/StaticRepo.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CIfCreator.h"
#include "devicelink/CRS232Connection.h"
#include "devicelink/CTCPIPConnection.h"
#include "kit/GwTest.h"
#include "sim/SimDevice.h"
#include "sim/SimServer.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <utility>

namespace uploadbench {

namespace {

// One start bit, eight data bits and one stop bit per character, matching the N,8,1 settings used
// below.
constexpr int kBitsPerCharacter = 10;
constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEtx = 0x03;
constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kOperationMode = "11";
// Pairs of profile folder name and the interface name CIfCreator is given for it.
constexpr const char* kDemoFamilies[][2] = {{"DXP73x", "DXP73x"}, {"MPT17x", "MPT175"}};

// What the link handed on and sent, with the time; the link's callbacks run on this thread.
struct Traffic {
    // Filled in call order, so the times ascend; exchangesOf relies on this for its binary search.
    std::vector<Clock::time_point> received;
    long long receivedChars = 0;
    long long sentChars = 0;

    static Traffic& instance()
    {
        // A function-local static, so the free callbacks below, which get no context, can reach
        // it.
        static Traffic traffic;
        return traffic;
    }
    void clear() { *this = Traffic(); }
};

// Only non-empty text records a hand-on time; the text then goes to the interface's own handler,
// whose result is returned.
int onReceived(const GwString& text)
{
    if (!text.isEmpty()) {
        Traffic::instance().received.push_back(Clock::now());
        Traffic::instance().receivedChars += text.length();
    }
    return CDevRepoIf::ReceivedData_CB(text);
}

int onSent(const GwString& text)
{
    Traffic::instance().sentChars += text.length();
    return CDevRepoIf::SendData_CB(text);
}

// Returns whatever build_repo yields; largerDemoFamily treats a null result as a family it can't
// load.
std::unique_ptr<EwRepository> loadProfile(const std::string& dataDir, const std::string& family)
{
    ScanRepoBuilder builder;
    builder.SetMessageSink(ErrorHandler::error_box_sink());
    const std::string path = dataDir + "/DevDescr/" + family + "/" + family + ".prf";
    return builder.build_repo(GwString(path));
}

int parameterCount(const EwRepository& repository)
{
    int count = 0;
    // Sums the parameters over all groups; repository.size() is the group count, which
    // largerDemoFamily stores as groups.
    for (int s = 0; s < repository.size(); ++s)
        count += repository.at(s)->size();
    return count;
}

std::unique_ptr<sim::SimServer> startSimulator(const std::string& dataDir, const Family& family, int baud,
                                               bool pty, std::string& error)
{
    sim::SimDeviceConfig config;
    if (!sim::SimDeviceConfig::forFamily(family.name, dataDir, config, error))
        return nullptr;
    // A positive rate fixes the simulator's host line at that rate and N,8,1; tcp passes 0 and
    // keeps the family's own setting.
    if (baud > 0) {
        config.host = sim::SimLineSettings{baud, 'N', 8, 1};
        config.hostFixed = true;
    }
    auto device = sim::SimDevice::create(config, error);
    if (!device)
        return nullptr;
    auto server = std::make_unique<sim::SimServer>(std::move(device));
    // With port 0, tcp later reads the actual port back through tcpPort().
    const bool opened = pty ? server->openPty(error) : server->listenTcp(kLoopback, 0, error);
    if (!opened || !server->start()) {
        // A message set by the failing call is kept; only a silent failure gets this generic one.
        if (error.empty())
            error = "the simulator did not start";
        return nullptr;
    }
    return server;
}

void setStatic(const char* name, const std::string& value)
{
    gb_StaticRepo->set_value(name, GwString(value), true);
}

void setFraming()
{
    // Both directions use the start and stop bytes that exchangesOf and the termios peer split on.
    for (const char* name : {"FRAMEStartRx", "FRAMEStartTx"})
        setStatic(name, "02");
    for (const char* name : {"FRAMEStopRx", "FRAMEStopTx"})
        setStatic(name, "03");
}

// The parameters whose uploaded value is not the device's working value.
int differences(const EwRepository& repository, sim::SimServer& server)
{
    int count = 0;
    // Values are compared as strings inside the callback withDevice hands the device to, so e.g.
    // "1.0" against "1" counts as a difference.
    server.withDevice([&](sim::SimDevice& device) {
        for (int s = 0; s < repository.size(); ++s)
            for (int p = 0; p < repository.at(s)->size(); ++p) {
                const GwString name = repository.at(s)->at(p)->name();
                if (repository.value(name, true).str() != device.value(name.str()))
                    ++count;
            }
    });
    return count;
}

// One upload into a fresh repository, checked against the device afterwards.
Measure uploadOnce(CDevRepoIf& device, sim::SimServer& server, const std::string& dataDir, const Family& family)
{
    Measure measure;
    auto repository = loadProfile(dataDir, family.name);
    EwRepository operatingData;
    // Clears the recorded boxes and the traffic record, so this round's failure text and hand-on
    // times belong to this upload alone.
    GwTest::reset();
    GwTest::enable(false);
    Traffic::instance().clear();
    // A user starts an upload from the event loop, which has run what fell due meanwhile. Here the
    // loop stood still through the previous round, and the link's receive poll, overdue by then,
    // would otherwise run inside the upload's first pumping of events (the information box), a
    // server call ahead of the first request.
    QCoreApplication::processEvents();
    measure.started = Clock::now();
    // operatingData lives only for this one upload.
    measure.ok = device.Upload(repository.get(), &operatingData, nullptr);
    measure.ended = Clock::now();
    measure.wallMs = std::chrono::duration<double, std::milli>(measure.ended - measure.started).count();
    if (!measure.ok) {
        measure.failure = "the upload failed";
        // Appends every box recorded since the reset, so the failure shows what the interface
        // reported.
        for (const auto& box : GwTest::boxes())
            measure.failure += "; box: " + box.text.str();
        return measure;
    }
    if (const int wrong = differences(*repository, server); wrong > 0) {
        measure.ok = false;
        measure.failure = std::to_string(wrong) + " uploaded values differ from the device's";
    }
    return measure;
}

// Cuts the cable's log into requests and replies, and places the link's hand-on times in them.
std::vector<Exchange> exchangesOf(const std::vector<LineByte>& log, const std::vector<Clock::time_point>& taken,
                                  Clock::time_point ended)
{
    std::vector<Exchange> exchanges;
    for (const LineByte& byte : log) {
        if (byte.toDevice) {
            // A byte to the device opens a new exchange when there is none yet or the current one
            // already has reply bytes; consecutive request bytes stay in one exchange. E.g. out,
            // out, in, in, out gives two exchanges, the first with 2 request and 2 reply chars.
            if (exchanges.empty() || exchanges.back().replyChars > 0) {
                exchanges.emplace_back();
                exchanges.back().requestSent = byte.sent;
            }
            Exchange& e = exchanges.back();
            ++e.requestChars;
            e.requestBytes += static_cast<char>(byte.value);
            if (byte.value != kStx && byte.value != kEtx)
                e.request += static_cast<char>(byte.value);
        } else if (!exchanges.empty()) {
            Exchange& e = exchanges.back();
            ++e.replyChars;
            e.replyBytes += static_cast<char>(byte.value);
            e.replyDelivered = byte.delivered;
        }
    }
    auto next = taken.begin();
    for (std::size_t i = 0; i < exchanges.size(); ++i) {
        Exchange& e = exchanges[i];
        // The last exchange runs until the upload ended.
        e.nextRequest = i + 1 < exchanges.size() ? exchanges[i + 1].requestSent : ended;
        if (e.replyChars == 0)
            e.replyDelivered = e.requestSent;
        // next only moves forward, since both exchanges and hand-on times are in time order, so
        // each search starts where the last stopped.
        next = std::lower_bound(next, taken.end(), e.replyDelivered);
        // The first hand-on at or after the last reply byte counts only if it comes no later than
        // the next request; otherwise the hand-on is taken as immediate. E.g. reply in at 10 ms,
        // next request at 14 ms, hand-ons at 9 and 12 ms: 12 is taken.
        e.replyTaken = next != taken.end() && *next <= e.nextRequest ? *next : e.replyDelivered;
    }
    return exchanges;
}

long long charsOn(const std::vector<LineByte>& log)
{
    // Each logged entry is one character on the line, either direction, framing included.
    return static_cast<long long>(log.size());
}

std::vector<std::pair<std::string, std::string>> requestsAndReplies(const std::vector<Exchange>& exchanges)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Exchange& e : exchanges)
        pairs.emplace_back(e.requestBytes, e.replyBytes);
    return pairs;
}

std::string lineParameters(const std::string& hostPath, int baud)
{
    // Builds the "path:baud,N,8,1" string that Initialise takes to reopen the port.
    return hostPath + ":" + std::to_string(baud) + ",N,8,1";
}

}  // namespace

double wireMs(long long chars, int baud)
{
    // A zero rate gives 0 rather than dividing by zero. E.g. 1152 characters at 115200 baud: 1000
    // * 1152 * 10 / 115200 = 100 ms.
    return baud > 0 ? 1000.0 * static_cast<double>(chars) * kBitsPerCharacter / baud : 0.0;
}

Family largerDemoFamily(const std::string& dataDir)
{
    Family larger;
    // A family whose profile doesn't load is skipped, and a tie keeps the first; if neither loads,
    // a default Family with empty names comes back.
    for (const auto& [name, interfaceName] : kDemoFamilies) {
        const auto repository = loadProfile(dataDir, name);
        if (!repository)
            continue;
        const int parameters = parameterCount(*repository);
        if (parameters > larger.parameters)
            larger = Family{name, interfaceName, repository->size(), parameters};
    }
    return larger;
}

UploadBench::UploadBench(GwCore& frame, std::string dataDir) : m_frame(frame), m_sDataDir(std::move(dataDir)) {}

std::vector<Measure> UploadBench::serial(const Family& family, const SerialLine& line, int runs,
                                         const QDBusConnection& bus)
{
    std::vector<Measure> measures;
    Measure failed;
    const int deviceBaud = line.baud;
    auto server = startSimulator(m_sDataDir, family, deviceBaud, true, failed.failure);
    // Without line timing the cable gets 0 and passes bytes on unpaced.
    LineEmulator cable(line.lineTiming ? line.baud : 0);
    // Each set-up failure becomes a single failed Measure carrying the message the failing step
    // wrote.
    if (!server || !cable.open(server->ptyPath(), failed.failure) || !cable.start())
        return {failed};

    // Points the serial settings at the cable's host end at the bench rate, then sets the framing
    // bytes, before the connection is built.
    setStatic("INTERFACESELECTION", "SERIAL");
    setStatic("COMID", cable.hostPath());
    setStatic("COMPARBAUDRATE", std::to_string(line.baud));
    setStatic("COMPARPARITY", "N");
    setStatic("COMPARDATABITS", "8");
    setStatic("COMPARSTOPBITS", "1");
    setFraming();
    CDevConnectionPtr connection(new CRS232Connection(&m_frame, &CDevRepoIf::ReceivedError_CB, &onReceived, &onSent, bus));
    connection->Enable(true);
    std::unique_ptr<CDevRepoIf> device(CIfCreator().NewInterface(nullptr, GwString(family.interfaceName)));
    if (!device->Initialize(connection.get(), kOperationMode)) {
        failed.failure = "the serial link to the simulator did not come up";
        return {failed};
    }
    // The port server sets the host side's rate; if it differs from the bench rate, the wire-time
    // comparison would not hold, so the run stops.
    if (cable.hostBaud() != line.baud) {
        failed.failure = "the port server set " + std::to_string(cable.hostBaud()) + " baud on the line";
        return {failed};
    }
    // Round by round: the link's upload, then the plain peer with the same requests on the same
    // cable while the link has left the port, so both meet the same machine load.
    const GwString parameters(lineParameters(cable.hostPath(), line.baud));
    for (int run = 0; run < runs; ++run) {
        // From the second round on, the link takes back the port the peer used in the round
        // before.
        if (run > 0 && !connection->Initialise(parameters)) {
            failed.failure = "the serial link did not come back after the peer's round";
            measures.push_back(failed);
            break;
        }
        // Discards bytes logged so far (set-up or the peer's round), so the log holds only this
        // upload.
        cable.takeLog();
        Measure measure = uploadOnce(*device, *server, m_sDataDir, family);
        const std::vector<LineByte> log = cable.takeLog();
        measure.chars = charsOn(log);
        // Uses the hand-on times uploadOnce just collected; measure.ended closes the last
        // exchange.
        measure.exchanges = exchangesOf(log, Traffic::instance().received, measure.ended);
        if (measure.ok) {
            // "NONE:" makes the link let go of the port, so the peer can open the same host end;
            // the next round's Initialise takes it back.
            connection->Initialise(GwString("NONE:"));
            measure.peer = replayWithTermios(cable.hostPath(), line.baud, requestsAndReplies(measure.exchanges));
            // Drops the peer's bytes, so they don't reach the next round's log.
            cable.takeLog();
        }
        measures.push_back(std::move(measure));
        if (!measures.back().ok)
            break;
    }
    // Teardown runs interface, connection, cable, then simulator, each before what it sits on.
    device.reset();
    connection.reset();
    cable.stop();
    server->stop();
    return measures;
}

std::vector<Measure> UploadBench::tcp(const Family& family, int runs)
{
    std::vector<Measure> measures;
    Measure failed;
    auto server = startSimulator(m_sDataDir, family, 0, false, failed.failure);
    if (!server)
        return {failed};
    setStatic("INTERFACESELECTION", "TCPIP");
    setStatic("IPADRESS", kLoopback);
    setStatic("IPPORT", std::to_string(server->tcpPort()));
    setFraming();
    CDevConnectionPtr connection(new CTCPIPConnection(&m_frame, &CDevRepoIf::ReceivedError_CB, &onReceived, &onSent));
    connection->Enable(true);
    std::unique_ptr<CDevRepoIf> device(CIfCreator().NewInterface(nullptr, GwString(family.interfaceName)));
    if (!device->Initialize(connection.get(), kOperationMode)) {
        failed.failure = "the TCP link to the simulator did not come up";
        return {failed};
    }
    for (int run = 0; run < runs; ++run) {
        Measure measure = uploadOnce(*device, *server, m_sDataDir, family);
        // With no cable to log bytes, the characters come from the link's callbacks.
        measure.chars = Traffic::instance().sentChars + Traffic::instance().receivedChars;
        measures.push_back(std::move(measure));
        if (!measures.back().ok)
            break;
    }
    device.reset();
    connection.reset();
    server->stop();
    return measures;
}

}  // namespace uploadbench
