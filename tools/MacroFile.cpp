/*
 * Reads a macro stream one byte at a time, keeps at most kMaxLine characters of a line, and turns
 * a line into a Command by its first two characters. A MacroFile owns its stream. Next sets m_bEnd
 * when it meets the end of the stream, and Rewind and Close clear it. CountLines builds on this:
 * it rewinds, reads to the end and rewinds again, so it can be called between reads of a macro.
 */
#include "tools/MacroFile.h"

#include <algorithm>
#include <cctype>

namespace macro {

MacroFile::MacroFile(std::unique_ptr<std::istream> stream) : m_pStream(std::move(stream)) {}

bool MacroFile::Open(const std::string& path)
{
    // Closing first means a failed open leaves no stream at all, so IsOpen is then false rather
    // than still naming the previous file.
    Close();
    auto file = std::make_unique<std::ifstream>(path, std::ios::in | std::ios::binary);
    if (!file->is_open())
        return false;
    m_pStream = std::move(file);
    return true;
}

void MacroFile::Close()
{
    m_pStream.reset();
    m_bEnd = false;
}

Line MacroFile::Next()
{
    Line line;
    if (!m_pStream || m_bEnd)
        return line;
    std::istream& in = *m_pStream;
    for (;;) {
        const int c = in.get();
        if (c == std::char_traits<char>::eof()) {
            m_bEnd = true;
            break;
        }
        if (c == '\n')
            break;
        // Up to kMaxLine + 1 characters are kept, so a line of exactly kMaxLine characters
        // followed by a carriage return survives the strip below; for example, 399 characters and
        // "\r" become 399 characters, while 400 characters without "\r" are marked too long.
        if (static_cast<int>(line.text.size()) <= kMaxLine)
            line.text += static_cast<char>(c);
        else
            line.tooLong = true;  // the rest of the line is read, not kept
    }
    if (!line.text.empty() && line.text.back() == '\r')
        line.text.pop_back();
    if (static_cast<int>(line.text.size()) > kMaxLine)
        line.tooLong = true;
    // A line that is too long comes back with empty text, so the player never sees part of it.
    if (line.tooLong)
        line.text.clear();
    return line;
}

void MacroFile::Rewind()
{
    if (!m_pStream)
        return;
    m_pStream->clear();
    m_pStream->seekg(0);
    m_bEnd = false;
}

int MacroFile::CountLines()
{
    if (!m_pStream)
        return 0;
    Rewind();
    int count = 0;
    // Without a final line feed, "a\nb" counts 2, because the read of "b" is itself the one that
    // meets the end.
    while (!AtEnd()) {
        Next();
        ++count;
    }
    Rewind();
    return count;
}

int LeadingNumber(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        // The cap at INT_MAX + 1 keeps the product from overflowing long long on long runs of
        // digits, and it still lets a negative number reach INT_MIN exactly.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value < INT_MIN ? INT_MIN : -value);
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

Command ParseMacroLine(const Line& line)
{
    Command command;
    if (line.tooLong) {
        command.kind = Command::TooLong;
        return command;
    }
    const std::string& text = line.text;
    if (text.empty())
        return command;
    if (text[0] != '$') {
        command.kind = Command::Send;
        command.text = text;
        return command;
    }
    // The second character is read only when there is one, and its case does not matter.
    switch (text.size() > 1 ? text[1] : '\0') {
    case 'R': case 'r': command.kind = Command::Read; break;
    case 'P': case 'p': command.kind = Command::Pause; break;
    case 'L': case 'l': command.kind = Command::Loop; break;
    case 'W': case 'w':
        command.kind = Command::Wait;
        // The number follows the two command characters: "$W 250" gives 250, and "$W-5" gives 0
        // through the max.
        command.waitMs = std::max(0, LeadingNumber(text.substr(2)));
        break;
    default: break;  // "$" alone or an unknown command: nothing
    }
    return command;
}

}  // namespace macro
