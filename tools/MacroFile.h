#pragma once
// MacroFile: the one reader of macro files (".mac"). A macro is read line by line; a line ends at a
// line feed and loses a carriage return before it. A line holds at most kMaxLine characters: a
// longer one is read to its end but kept as "too long", never split into pieces and never grown
// into a bigger buffer. The reader only reads; what a line means is ParseMacroLine's, and the
// player decides what to do with it.

#include <climits>
#include <fstream>
#include <istream>
#include <memory>
#include <string>

namespace macro {

inline constexpr int kMaxLine = 399;

// One read of the file.
struct Line {
    std::string text;
    bool tooLong = false;
};

class MacroFile {
public:
    MacroFile() = default;
    // A reader over a stream of the caller's (the fuzz target, tests).
    explicit MacroFile(std::unique_ptr<std::istream> stream);

    // Opens the file for reading (it is never created); false when it cannot be opened.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_pStream != nullptr; }
    // The last read met the end of the file (or an error): no line follows.
    bool AtEnd() const { return !m_pStream || m_bEnd; }

    // The next line; after the last line one more read gives an empty line and the end.
    Line Next();
    // Back to the first line, the end forgotten.
    void Rewind();
    // The number of reads it takes from the first line to the end, the read that met the end
    // included (two lines each ended by a line feed: 3); the file is rewound afterwards.
    int CountLines();

private:
    std::unique_ptr<std::istream> m_pStream;
    bool m_bEnd = false;
};

// What a line asks the player to do. Only the first two characters decide a command line.
struct Command {
    enum Kind { Nothing, Read, Wait, Pause, Loop, Send, TooLong };
    Kind kind = Nothing;
    int waitMs = 0;     // Wait: milliseconds, never negative
    std::string text;   // Send: the telegram
};
Command ParseMacroLine(const Line& line);

// The leading decimal number of a text as the C library's atoi reads it (leading blanks, a sign, the
// digits; 0 without digits), saturated at the limits of int instead of overflowing.
int LeadingNumber(const std::string& text);

}  // namespace macro
