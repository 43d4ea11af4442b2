#pragma once
// The bounded reader of the FTP control channel: bytes in, complete command lines out.
// Only CR LF ends a line; a line longer than the limit is an error, never a bigger buffer.

#include <cstddef>
#include <string>

class CControlLineReader {
public:
    explicit CControlLineReader(std::size_t maxLine) : m_nMaxLine(maxLine) {}

    // Adds received bytes; false when a line has grown past the limit (the connection should end).
    bool Append(const char* data, std::size_t size);
    // Takes the next complete line without its CR LF; empty lines are skipped.
    bool NextLine(std::string& line);

private:
    std::string m_sPartial;
    std::size_t m_nMaxLine;
};

// One command line cut into its command (upper case) and its argument (untrimmed).
struct CFtpCommandLine {
    std::string command;
    std::string argument;
    bool ignored = false;  // a line that begins with a blank gets no reply
};
CFtpCommandLine ParseCommandLine(const std::string& line);
// The text of a line as it may appear in a trace: a password never shows, whatever the spacing.
std::string MaskCommandForTrace(const std::string& line);
// The argument of PORT: six decimal fields of 0..255 (any after the sixth are ignored), read into the
// dotted address and the port; false for anything else.
bool ParsePortArgument(const std::string& arg, std::string& address, int& port);
