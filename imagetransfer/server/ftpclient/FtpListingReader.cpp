/*
 * Parses directory listing text into named entries. The constructor cuts the text at
 * kMaxListingBytes, splits it on LF with an optional CR before it, and passes each non-empty line
 * to ReadLine, which tries the Unix form first and then the DOS form. A line that is too long or
 * fits neither form is only counted. Both parsers find the name through a token's end offset, so
 * names keep inner spaces. IsSafeFileName judges a name on its own.
 */
#include "imagetransfer/server/ftpclient/FtpListingReader.h"

#include "imagetransfer/server/ftpclient/FtpClientConstants.h"

#include <algorithm>
#include <array>

namespace {

struct Token {
    std::string_view text;
    std::size_t end = 0;  // offset just past the token in its line
};

// Splits on spaces and tabs and stops after most tokens, leaving the rest of the line unsplit;
// each token keeps where it ended, which the name search needs.
std::vector<Token> Tokens(std::string_view line, std::size_t most)
{
    std::vector<Token> out;
    std::size_t pos = 0;
    while (pos < line.size() && out.size() < most) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t')
            ++pos;
        if (pos > start)
            out.push_back({line.substr(start, pos - start), pos});
    }
    return out;
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsMonth(std::string_view text)
{
    static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return std::find(kMonths.begin(), kMonths.end(), text) != kMonths.end();
}

// Four characters must all be digits (a year); otherwise digits on both sides of a colon, as in
// "18:37".
bool IsTimeOrYear(std::string_view text)
{
    if (text.size() == 4)
        return AllDigits(text);
    const auto colon = text.find(':');
    return colon != std::string_view::npos && AllDigits(text.substr(0, colon)) && AllDigits(text.substr(colon + 1));
}

FtpEntryKind UnixKind(char type)
{
    switch (type) {
    case '-': return FtpEntryKind::File;
    case 'd': return FtpEntryKind::Folder;
    case 'l': return FtpEntryKind::Link;
    default: return FtpEntryKind::Other;
    }
}

}  // namespace

CFtpListingReader::CFtpListingReader(std::string_view text)
{
    text = text.substr(0, std::min(text.size(), ftpclient::kMaxListingBytes));
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            ReadLine(line);
        pos = end + 1;
    }
}

void CFtpListingReader::ReadLine(std::string_view line)
{
    if (line.size() > ftpclient::kMaxListingLine || !(ReadUnixLine(line) || ReadDosLine(line)))
        ++m_nSkipped;
}

// "-rw-r--r--   1 owner group   300000 Dec 12 18:37 name", the owner or group may be missing.
bool CFtpListingReader::ReadUnixLine(std::string_view line)
{
    // Searches for the run size, month, day, time-or-year from the third token on, since owner or
    // group may be missing. Example: in the sample line it is tokens 4 to 7, "300000 Dec 12
    // 18:37", and the name begins one character after "18:37".
    const auto tokens = Tokens(line, 9);
    // The first token must be a permission field of at least 10 characters.
    if (tokens.size() < 6 || tokens[0].text.size() < 10)
        return false;
    for (std::size_t i = 2; i + 2 < tokens.size(); ++i) {
        if (!AllDigits(tokens[i - 1].text) || !IsMonth(tokens[i].text) || tokens[i + 1].text.size() > 2 ||
            !AllDigits(tokens[i + 1].text) || !IsTimeOrYear(tokens[i + 2].text))
            continue;
        // The name begins after the one space that follows the time; it may hold spaces itself.
        const std::size_t start = tokens[i + 2].end + 1;
        // A line that ends at the time has no name.
        if (start >= line.size())
            return false;
        CFtpListingEntry entry;
        entry.kind = UnixKind(tokens[0].text[0]);
        std::string_view name = line.substr(start);
        // A link keeps only the part before " -> ".
        if (entry.kind == FtpEntryKind::Link)
            name = name.substr(0, name.find(" -> "));
        entry.name = std::string(name);
        m_entries.push_back(std::move(entry));
        return true;
    }
    return false;
}

// "12-12-26  06:37PM       <DIR>          folder" or "... 300000 name".
bool CFtpListingReader::ReadDosLine(std::string_view line)
{
    // Only three tokens are split, so the name after the size or "<DIR>" keeps its spaces once the
    // blanks before it are skipped.
    const auto tokens = Tokens(line, 3);
    if (tokens.size() < 3)
        return false;
    const auto& date = tokens[0].text;
    const auto& time = tokens[1].text;
    // The date must be at least 8 long and begin with two digits and a '-' or '/'; the time only
    // needs a colon.
    if (date.size() < 8 || !AllDigits(date.substr(0, 2)) || (date[2] != '-' && date[2] != '/') ||
        time.find(':') == std::string_view::npos)
        return false;
    const bool folder = tokens[2].text == "<DIR>";
    if (!folder && !AllDigits(tokens[2].text))
        return false;
    std::size_t start = tokens[2].end;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    if (start >= line.size())
        return false;
    m_entries.push_back({std::string(line.substr(start)), folder ? FtpEntryKind::Folder : FtpEntryKind::File});
    return true;
}

// Bytes below 0x20 and 0x7f are control characters, CR and LF among them, which could end an FTP
// command line early.
bool CFtpListingReader::IsSafeFileName(std::string_view name)
{
    if (name.empty() || name.size() > ftpclient::kMaxRemoteNameLength || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || c == '/' || c == '\\';
    });
}
