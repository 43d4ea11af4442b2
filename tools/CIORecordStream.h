#pragma once
// The device's I/O record stream: received text is joined and cut into record lines, each line
// read through one bounded reader, and the samples of the trend window written into its archive.
//
// A record line ("10:15:30,25 0001 10001000000001 1 0010\r"): a time stamp hh:mm:ss,cc, the
// increment field (columns 12-15) and the record kind in column 17 - "I" a telegram the device
// received, "O" one it sent, anything else a state record of the trigger (17-19), sensor-1
// (20-26), sensor-2 (27-30), relay (32) and output (34-) fields.

#include "kit/GwString.h"
#include "kit/GwTrend.h"

#include <array>
#include <vector>

class CIOMonitoring;

namespace tools::io {

struct IORecordHead {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    GwString increment;  // columns 12-15 as they stand
    char kind = ' ';  // column 17
};

// Reads the time stamp of a line (line feed appended); false for a line that is no record.
bool ReadRecordHead(const GwString& line, IORecordHead* head);
// Whether a state record's signal column holds "1" inside its field; false outside every field.
bool SignalColumnSet(const GwString& line, int column);
// The signal's column in a state record: -1 for "Receive"/"Transmit" and the empty name (no
// column), -2 for a name the table does not know.
int SignalColumn(const GwString& name);
inline constexpr int kNoColumn = -1;
inline constexpr int kUnknownSignal = -2;
// The telegram text of an "I" or "O" record: column 18 up to the line's end (its CR dropped).
GwString TelegramText(const GwString& line);

// Joins pieces of received text into whole lines: the text after the last line feed waits for the
// next piece, at most kMaxPendingText bytes (beyond that it is dropped).
class CIOLineJoiner {
public:
    // The whole, non-empty lines, each with its line feed appended.
    std::vector<GwString> Feed(const GwString& text);
    const GwString& Pending() const { return m_sPending; }

private:
    GwString m_sPending;
    bool m_bDropping = false;  // the rest of an overlong line is dropped up to its line feed
};

}  // namespace tools::io

// Writes the window's samples into its archive: the hold point 1 ms before a new sample, the
// sample, and the end of the telegram pulses 1 ms after it.
class CIOSampleWriter {
public:
    CIOSampleWriter();
    CIOSampleWriter(const CIOSampleWriter&) = delete;
    CIOSampleWriter& operator=(const CIOSampleWriter&) = delete;

    int Attach(GwTrendDataTarget* target);
    // The sample's Receive/Transmit values go back to 0 after the pulse (the sample changes).
    void Write(double* sample, CIOMonitoring* window, bool noHold);

private:
    void Put(const double* values);

    GwTrendDataTarget* m_pTarget = nullptr;
    GwSourceTargetMapping m_oMapping;
    std::array<double, 16> m_adBuffer{};
    std::array<double, 16> m_adLast{};
    bool m_bFirstWrite = true;
};
