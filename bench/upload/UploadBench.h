#pragma once
// One whole-repository upload of a demo family from the simulator, measured: over the serial
// link (port server on a private bus, a cable of the given speed between two ptys) or over TCP.

#include "bench/upload/LineEmulator.h"
#include "bench/upload/TermiosPeer.h"

#include <QDBusConnection>

#include <string>
#include <vector>

class GwCore;

namespace uploadbench {

// The family under test and the interface that speaks to it.
struct Family {
    std::string name;
    std::string interfaceName;
    int groups = 0;
    int parameters = 0;
};

// One request on the serial line and its reply.
struct Exchange {
    std::string request;       // without framing bytes, for printing
    std::string requestBytes;  // as it went over the line
    std::string replyBytes;
    int requestChars = 0;
    int replyChars = 0;
    Clock::time_point requestSent;     // the first request byte went on the line
    Clock::time_point replyDelivered;  // the last reply byte reached the host side
    Clock::time_point replyTaken;      // the link handed the reply on
    Clock::time_point nextRequest;     // the next request went on the line, or the upload ended
};

struct Measure {
    bool ok = false;
    std::string failure;
    double wallMs = 0;
    long long chars = 0;                 // both directions, framing bytes included
    Clock::time_point started;
    Clock::time_point ended;
    std::vector<Exchange> exchanges;     // serial only
    PeerRun peer;                        // serial only: the plain termios client, same requests, same cable
};

// The serial link's place in the measurement.
struct SerialLine {
    int baud = 0;
    bool lineTiming = true;  // false: a bare pty, bytes arrive at once
};

// Wire time of so many characters at the rate, ten bits a character.
double wireMs(long long chars, int baud);

// The larger of the two demo families (by parameter count).
Family largerDemoFamily(const std::string& dataDir);

class UploadBench {
public:
    UploadBench(GwCore& frame, std::string dataDir);

    std::vector<Measure> serial(const Family& family, const SerialLine& line, int runs, const QDBusConnection& bus);
    std::vector<Measure> tcp(const Family& family, int runs);

private:
    GwCore& m_frame;
    std::string m_sDataDir;
};

}  // namespace uploadbench
