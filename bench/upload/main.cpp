// bench_upload: a whole-repository upload of the larger demo family from the simulator, over the
// serial link through the port server at 115200 and 9600 baud, against a plain termios client that
// sends the same requests over the same cable, round by round in this process (and against the wire
// time of the characters exchanged, ten bit times each). The same upload over TCP is printed beside it.
//
//   bench_upload [--smoke] [--runs N] [--verbose]
//
// --smoke: one upload at 115200 and one over TCP, no verdict (the test run's check that the
// program works). The exit code says only whether every upload succeeded; the ratios are for
// the reader.

#include "bench/upload/ServerCallCosts.h"
#include "bench/upload/UploadBench.h"
#include "platform/testing/TestPaths.h"

#include "core/ErrorHandler.h"
#include "core/StaticRepo.h"
#include "kit/GwCore.h"
#include "kit/GwTest.h"
#include "portserver/dbus/tests/PrivateBus.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace uploadbench;

namespace {

// At each rate, the link's median time may be at most 10% above the peer's for the target to be
// met.
constexpr double kTargetRatio = 1.1;
constexpr int kFastBaud = 115200;
constexpr int kSlowBaud = 9600;
constexpr int kDefaultRuns = 5;
constexpr int kWorstExchangesShown = 5;
// Names of the labels buildFrame creates under the frame.
constexpr const char* kStatusChildren[] = {"OFFLINE", "NOCONNECT", "CONNECT", "ID_GENERAL_STATE", "ID_REC_SIGN",
                                           "ID_SND_SIGN"};

struct Options {
    bool smoke = false;
    bool verbose = false;
    int runs = kDefaultRuns;
};

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            options.smoke = true;
            // Smoke implies one run; a --runs given after it overrides that, since options are
            // read in order.
            options.runs = 1;
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            options.verbose = true;
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            // A value atoi can't read gives 0, and any value below 1 is raised to 1.
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else {
            // Reached for an unknown option or for --runs with no value after it.
            std::fprintf(stderr, "usage: %s [--smoke] [--runs N] [--verbose]\n", argv[0]);
            return false;
        }
    }
    return true;
}

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The run of median duration; the first failed run when there is one.
const Measure* representative(const std::vector<Measure>& measures)
{
    // A failure wins over any timing, so its message reaches the table.
    for (const Measure& m : measures)
        if (!m.ok)
            return &m;
    if (measures.empty())
        return nullptr;
    std::vector<const Measure*> sorted;
    for (const Measure& m : measures)
        sorted.push_back(&m);
    std::sort(sorted.begin(), sorted.end(), [](const Measure* a, const Measure* b) { return a->wallMs < b->wallMs; });
    // For an even count this takes the upper of the two middle runs, e.g. index 2 of 4.
    return sorted[sorted.size() / 2];
}

std::string printable(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += (static_cast<unsigned char>(c) < 0x20) ? '.' : c;
    return out;
}

double overheadMs(const Exchange& e, int baud)
{
    // Time from this request going out to the next one, less the wire time of its characters; this
    // is the sort key for the worst requests.
    return ms(e.nextRequest - e.requestSent) - wireMs(e.requestChars + e.replyChars, baud);
}

void printExchange(const Exchange& e, int baud)
{
    std::printf("    %-10s %5d chars  wire %7.1f ms  wall %7.1f ms  (line %7.1f, reply to hand-on %5.1f, "
                "hand-on to next request %5.1f)\n",
                printable(e.request).substr(0, 10).c_str(), e.requestChars + e.replyChars,
                wireMs(e.requestChars + e.replyChars, baud), ms(e.nextRequest - e.requestSent),
                ms(e.replyDelivered - e.requestSent), ms(e.replyTaken - e.replyDelivered),
                ms(e.nextRequest - e.replyTaken));
}

// Where the time of one upload went, summed over its requests.
void printBreakdown(const Measure& m, int baud, bool verbose)
{
    // front() below needs at least one exchange.
    if (m.exchanges.empty())
        return;
    double line = 0;
    double tail = 0;
    double between = 0;
    for (const Exchange& e : m.exchanges) {
        // The three spans of each exchange add up to the time from its request to the next
        // request, so the three sums plus the time before the first request make up the upload's
        // wall time.
        line += ms(e.replyDelivered - e.requestSent);
        tail += ms(e.replyTaken - e.replyDelivered);
        between += ms(e.nextRequest - e.replyTaken);
    }
    std::printf("  %zu requests; first request %.1f ms after the start. Summed over the requests:\n",
                m.exchanges.size(), ms(m.exchanges.front().requestSent - m.started));
    // The wire time here covers every character of the upload, to set against the summed line
    // time.
    std::printf("    on the line (request out to last reply byte in)  %8.1f ms  (wire %.1f ms)\n", line,
                wireMs(m.chars, baud));
    std::printf("    last reply byte in to the link handing it on     %8.1f ms  (%.2f ms a request)\n", tail,
                tail / static_cast<double>(m.exchanges.size()));
    std::printf("    reply handed on to the next request on the line  %8.1f ms  (%.2f ms a request)\n", between,
                between / static_cast<double>(m.exchanges.size()));
    std::vector<const Exchange*> order;
    for (const Exchange& e : m.exchanges)
        order.push_back(&e);
    if (!verbose) {
        // Sorted by time beyond wire time, largest first, then cut to the five worst.
        std::sort(order.begin(), order.end(),
                  [baud](const Exchange* a, const Exchange* b) { return overheadMs(*a, baud) > overheadMs(*b, baud); });
        order.resize(std::min<std::size_t>(order.size(), kWorstExchangesShown));
        std::printf("  the requests with the most time beyond their wire time:\n");
    } else {
        std::printf("  every request:\n");
    }
    for (const Exchange* e : order)
        printExchange(*e, baud);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Takes the upper middle for an even count, the same choice representative makes.
    return values[values.size() / 2];
}

// One row of the table: the link's upload against the plain termios peer of the same rounds;
// returns whether the rate met the target (always true without one).
bool printRow(const char* label, const std::vector<Measure>& measures, int baud, bool withTarget)
{
    // The chars and wire time shown come from the representative run, while the times are medians
    // over the rounds.
    const Measure* m = representative(measures);
    if (!m) {
        std::printf("%-26s no run\n", label);
        return false;
    }
    if (!m->ok) {
        std::printf("%-26s FAILED: %s\n", label, m->failure.c_str());
        return false;
    }
    std::vector<double> ours;
    std::vector<double> peer;
    std::vector<double> ratios;
    for (const Measure& round : measures) {
        // A round where either side failed drops out of every median, so ours and peer come from
        // the same rounds.
        if (!round.ok || !round.peer.ok)
            continue;
        ours.push_back(round.wallMs);
        peer.push_back(round.peer.wallMs);
        // Each ratio is taken within one round, so both sides met the same load; e.g. 550 ms
        // against 500 ms gives 1.1, just within the target.
        ratios.push_back(round.wallMs / round.peer.wallMs);
    }
    const double wire = wireMs(m->chars, baud);
    std::printf("%-26s %6lld chars  wire %8.1f ms  ours %8.1f ms (%.3f x wire)", label, m->chars, wire,
                median(ours), median(ours) / wire);
    if (ratios.empty()) {
        std::printf("  peer FAILED: %s\n", m->peer.failure.empty() ? "no round" : m->peer.failure.c_str());
        // A missing peer fails the row only when a target applies.
        return !withTarget;
    }
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    const double ratio = median(ratios);
    std::printf("  peer %8.1f ms (%.3f x wire)  ours/peer %.3f [%.3f..%.3f, %zu rounds]", median(peer),
                median(peer) / wire, ratio, *low, *high, ratios.size());
    if (withTarget)
        std::printf("  (target <= %.1f: %s)", kTargetRatio, ratio <= kTargetRatio ? "met" : "MISSED");
    std::printf("\n");
    // Without a target, the row passes whenever it printed times.
    return !withTarget || ratio <= kTargetRatio;
}

void printTcpRow(const std::vector<Measure>& measures)
{
    const Measure* m = representative(measures);
    if (!m || !m->ok) {
        std::printf("%-26s FAILED: %s\n", "tcp (loopback)", m ? m->failure.c_str() : "no run");
        return;
    }
    // TCP has no line rate, so its time is set against the wire time of its characters at both
    // serial rates.
    std::printf("%-26s %6lld chars  measured %8.1f ms  ratio %6.3f to the wire time at %d, %6.3f at %d (no target)\n",
                "tcp (loopback)", m->chars, m->wallMs, m->wallMs / wireMs(m->chars, kFastBaud), kFastBaud,
                m->wallMs / wireMs(m->chars, kSlowBaud), kSlowBaud);
}

void printServerCalls(const QDBusConnection& bus)
{
    const std::vector<CallCost> costs = measureServerCalls(bus, kFastBaud);
    if (costs.empty())
        return;
    std::printf("\nport server calls on this machine (mean):\n");
    for (const CallCost& cost : costs)
        std::printf("    %-42s %6.3f ms\n", cost.call.c_str(), cost.meanMs);
}

// The status children the device interface shows its state in, under the main frame.
void buildFrame(GwCore& frame)
{
    // Each label is created with the frame as parent; no pointer to it is kept here.
    for (const char* name : kStatusChildren)
        new GwCore(GwKind::Label, name, &frame);
    ErrorHandler::init(&frame, "txts.ngw");
}

int runBench(const Options& options)
{
    // Profiles are read from DevDescr under this folder.
    const std::string dataDir = std::string(DXP_SOURCE_DIR) + "/data";
    GwCore frame(GwKind::Frame, "AF");
    buildFrame(frame);
    GwTest::enable(false);  // boxes are recorded, not shown; timers run on the real clock
    InitStaticRepo(ErrorHandler::error_box_sink());

    fanlink::test::PrivateBus bus;
    // The serial runs need the private bus, so without it nothing is measured.
    if (!bus.started()) {
        std::printf("bench_upload: no private session bus\n");
        return 1;
    }
    const Family family = largerDemoFamily(dataDir);
    std::printf("bench_upload: whole-repository upload of %s (%d groups, %d parameters), median of %d run(s)\n",
                family.name.c_str(), family.groups, family.parameters, options.runs);

    UploadBench bench(frame, dataDir);
    struct Rate {
        int baud;
        std::vector<Measure> timed;
        std::vector<Measure> bare;
    };
    // Smoke measures only the fast rate, with line timing.
    std::vector<Rate> rates = {{kFastBaud, {}, {}}};
    if (!options.smoke)
        rates.push_back({kSlowBaud, {}, {}});
    for (Rate& rate : rates) {
        // At each rate the paced cable runs first; outside smoke a bare pty follows for contrast.
        rate.timed = bench.serial(family, {rate.baud, true}, options.runs, bus.connection());
        if (!options.smoke)
            rate.bare = bench.serial(family, {rate.baud, false}, options.runs, bus.connection());
    }
    const std::vector<Measure> tcp = bench.tcp(family, options.runs);

    bool met = true;
    bool ran = true;
    for (const Rate& rate : rates) {
        const std::string label = "serial " + std::to_string(rate.baud);
        // printRow is called before the && with met, so every row prints even after one has
        // missed.
        met = printRow(label.c_str(), rate.timed, rate.baud, !options.smoke) && met;
        // The exit code follows only the paced serial runs and TCP; bare pty rows don't count.
        ran = ran && representative(rate.timed) && representative(rate.timed)->ok;
        if (!rate.bare.empty())
            printRow((label + " bare pty").c_str(), rate.bare, rate.baud, false);
    }
    printTcpRow(tcp);
    ran = ran && representative(tcp) && representative(tcp)->ok;
    for (const Rate& rate : rates)
        if (const Measure* m = representative(rate.timed); m && m->ok) {
            std::printf("\nserial %d, where the time goes:\n", rate.baud);
            printBreakdown(*m, rate.baud, options.verbose);
        }

    DeleteStaticRepo();
    ErrorHandler::reset();
    GwTest::disable();
    // Server-call costs are measured after all uploads, and only outside smoke.
    if (!options.smoke)
        printServerCalls(bus.connection());
    if (!options.smoke)
        std::printf("\ntarget ours/peer <= %.1f at both rates: %s\n", kTargetRatio, met ? "met" : "missed");
    // The exit code says only whether the runs succeeded; a missed target still returns 0.
    return ran ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options))
        return 1;
    // Keeps a platform already set in the environment; otherwise offscreen lets QApplication start
    // without a display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir data;
    // Set before QApplication is created, so the device log goes to the temporary folder.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());  // the device log goes to a throw-away folder
    QApplication app(argc, argv);
    return runBench(options);
}
