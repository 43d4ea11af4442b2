#include "tools/CIORecordStream.h"

#include "kit/GwVTime.h"
#include "tools/CIOMonitoring.h"
#include "tools/IOMonitoringConstants.h"

#include <cstdio>

namespace tools::io {

namespace {

struct SignalRow {
    const char* name;
    int column;
};

// The signal names of both families (line scanners and camera readers) and their columns. The
// relay is offered as "Relay output"; its older name "Relais Out" is still understood.
constexpr SignalRow kSignalTable[] = {
    {"Trigger 1", 17},       {"Sensor", 17},
    {"Trigger 2", 18},       {"Trigger 3", 19},
    {"Sensor 1-1", 20},      {"IN0", 20},
    {"Sensor 1-2", 21},      {"IN1", 21},
    {"Sensor 1-3", 22},      {"IN2", 22},
    {"Sensor 1-4", 23},      {"IN3", 23},
    {"Sensor 1-5", 24},      {"IN4", 24},
    {"Sensor 1-6", 25},      {"Sensor 1-7", 26},
    {"Sensor 2-1", 27},      {"Event 1", 27},
    {"Sensor 2-2", 28},      {"Event 2", 28},
    {"Sensor 2-3", 29},      {"Event 3", 29},
    {"Sensor 2-4", 30},      {"Event 4", 30},
    {"Relais Out", 32},      {"Output 1", 34},
    {"Output 2", 35},        {"Output 3", 36},
    {"Output 4", 37},        {"Receive", kNoColumn},
    {"Transmit", kNoColumn}, {"Relay output", 32},
    {"", kNoColumn},
};

struct Field {
    int first;
    int last;  // -1: up to the character before the line's last one
    int read;  // characters of the field that are read
};

// The fixed fields of a state record; the output field runs to the line's end.
constexpr Field kFields[] = {{17, 19, 3}, {20, 26, 7}, {27, 30, 4}, {32, 32, 1}, {34, -1, 4}};

constexpr int kTimeEnd = 11;
constexpr int kIncrementFirst = 12;
constexpr int kIncrementLength = 4;
constexpr int kKindColumn = 17;
constexpr int kTelegramFirst = 18;

}  // namespace

bool ReadRecordHead(const GwString& line, IORecordHead* head)
{
    if (line.length() < kMinLineLength || line[2] != ':' || line[5] != ':' || line[8] != ',')
        return false;
    // The time stamp alone, so the reading never runs past it.
    const GwString stamp = line.left(kTimeEnd);
    int h = 0;
    int m = 0;
    int s = 0;
    int cs = 0;
    if (std::sscanf(stamp.c_str(), "%2d:%2d:%2d,%2d", &h, &m, &s, &cs) != 4)
        return false;
    head->hour = h;
    head->minute = m;
    head->second = s;
    head->millisecond = cs * 10;
    head->increment = line.mid(kIncrementFirst).left(kIncrementLength);
    head->kind = line.length() > kKindColumn ? line[kKindColumn] : ' ';
    return true;
}

bool SignalColumnSet(const GwString& line, int column)
{
    const int length = line.length();
    for (const Field& f : kFields) {
        const int last = f.last >= 0 ? f.last : length - 2;
        if (column < f.first || column >= f.first + f.read)
            continue;
        // A field counts only when it ends inside the line; a variable one may be empty.
        if (last >= length || last < f.first || column > last)
            return false;
        return line[column] == '1';
    }
    return false;
}

int SignalColumn(const GwString& name)
{
    for (const SignalRow& row : kSignalTable)
        if (name == row.name)
            return row.column;
    return kUnknownSignal;
}

GwString TelegramText(const GwString& line)
{
    if (line.length() < kTelegramFirst + 1)
        return {};
    GwString text = line.mid(kTelegramFirst).left(line.length() - 1 - kTelegramFirst);
    if (!text.isEmpty() && text[text.length() - 1] == '\r')
        text = text.left(text.length() - 1);
    return text;
}

std::vector<GwString> CIOLineJoiner::Feed(const GwString& text)
{
    std::vector<GwString> lines;
    int start = 0;
    for (int lf = text.find('\n'); lf >= 0; lf = text.find('\n', start)) {
        GwString piece = text.mid(start).left(lf - start);
        start = lf + 1;
        if (m_bDropping) {
            m_bDropping = false;
            m_sPending.clear();
            continue;
        }
        piece = m_sPending + piece;
        m_sPending.clear();
        if (!piece.isEmpty())
            lines.push_back(piece + "\n");
    }
    if (m_bDropping)
        return lines;
    m_sPending += text.mid(start);
    if (m_sPending.length() > kMaxPendingText) {
        // No record is this long: the piece is noise, dropped up to the next line feed.
        m_sPending.clear();
        m_bDropping = true;
    }
    return lines;
}

}  // namespace tools::io

using namespace tools::io;

CIOSampleWriter::CIOSampleWriter() = default;

int CIOSampleWriter::Attach(GwTrendDataTarget* target)
{
    m_pTarget = target;
    for (int i = 0; i < kChannels; ++i)
        m_oMapping.map_channel(i, i);
    m_adBuffer.fill(0.0);
    return 1;
}

void CIOSampleWriter::Put(const double* values)
{
    if (m_pTarget)
        m_pTarget->write(values, kChannels, m_oMapping);
}

void CIOSampleWriter::Write(double* sample, CIOMonitoring* window, bool noHold)
{
    const GwVTime pulse = GwVTime::duration(0, 0, 0, 0, kPulseMs);
    const double t = sample[0];
    if (!m_bFirstWrite && !noHold && m_adLast[0] < t - pulse) {
        // Every curve keeps its level until just before the new sample.
        m_adLast[0] = t - pulse;
        Put(m_adLast.data());
    }
    std::copy(sample, sample + kChannels, m_adBuffer.begin());
    Put(m_adBuffer.data());
    std::copy(sample, sample + kChannels, m_adLast.begin());
    for (const int curve : {window->ReceiveCurve(), window->TransmitCurve()}) {
        if (curve < 0)
            continue;
        const auto channel = static_cast<size_t>(curve + 1);
        sample[channel] = 0.0;
        m_adLast[channel] = 0.0;
        m_adBuffer[channel] = 0.0;
    }
    m_adBuffer[0] = t + pulse;
    Put(m_adBuffer.data());
    m_bFirstWrite = false;
    window->ClearSeen();
}
