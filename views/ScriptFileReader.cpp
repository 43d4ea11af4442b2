/*
 * Reads a script, command file or template whole into memory and splits it into lines, then serves
 * them through a cursor and static helpers for finding sections and trimming single lines. open
 * checks the file's existence and size, reads no more than the limit and one byte, and hands the
 * bytes to set_text, which fills the lines and their terminators side by side. goto_section
 * rewinds and walks next_line until a header matches, leaving the cursor just after it.
 * read_header calls it twice and then reads the target section's lines up to the next header.
 */
#include "views/ScriptFileReader.h"

#include "views/ScriptFileConstants.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

bool ScriptFileReader::open(const GwString& path)
{
    // The state is reset before any check, so a failed open leaves no lines and a closed reader,
    // with m_eError holding the reason.
    m_aLines.clear();
    m_nNext = 0;
    m_bOpen = false;
    const QString name = path.toQString();
    const QFileInfo info(name);
    if (path.isEmpty() || !info.exists() || !info.isFile()) {
        m_eError = OpenError::Missing;
        return false;
    }
    // The size comes from the file's metadata, so a file of kMaxFileBytes + 1 bytes is refused
    // before any byte is read.
    if (info.size() > scriptfile::kMaxFileBytes) {
        m_eError = OpenError::TooLarge;
        return false;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        m_eError = OpenError::Unreadable;
        return false;
    }
    // Ask for the size seen and one byte: QIODevice::read allocates what it is asked for, and
    // asking for the limit cost a 16 MB buffer per file. Only a file that grew since it was
    // checked reads on, still no more than the limit and one byte.
    const qint64 limit = scriptfile::kMaxFileBytes + 1;
    QByteArray bytes = file.read(std::min<qint64>(info.size() + 1, limit));
    // Getting the size plus one byte back means the file grew after the check; the rest is read
    // only while still under the limit. A 100-byte file asks for 101 bytes, gets 100 and stops
    // here.
    if (bytes.size() == info.size() + 1 && bytes.size() < limit)
        bytes += file.read(limit - bytes.size());
    // This catches a file that grew past the limit between the size check and the read.
    if (bytes.size() > scriptfile::kMaxFileBytes) {
        m_eError = OpenError::TooLarge;
        return false;
    }
    set_text(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    return true;
}

void ScriptFileReader::set_text(std::string_view bytes)
{
    m_aLines.clear();
    m_aTerminators.clear();
    m_nNext = 0;
    m_bOpen = true;
    m_eError = OpenError::None;
    // An empty text counts as ending with a break.
    m_bEndsWithBreak = bytes.empty() || bytes.back() == '\n';
    size_t start = 0;
    // Empty input gives no lines at all, and a final LF adds no empty line: "a\r\nb" gives "a"
    // with "\r\n" and "b" with "", while "a\n" gives only "a" with "\n".
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        // broken is true only when a LF was found, because next is then end + 1.
        const bool broken = next != end;
        // Only one CR is dropped ("x\r\r\n" keeps "x\r"), and a CR ending a last line that has no
        // LF stays in the line.
        const bool crlf = broken && !line.empty() && line.back() == '\r';  // a CR only before a LF
        if (crlf)
            line.remove_suffix(1);
        m_aLines.emplace_back(line);
        m_aTerminators.emplace_back(crlf ? "\r\n" : broken ? "\n" : "");
        start = next;
    }
}

bool ScriptFileReader::next_line(GwString& line)
{
    if (at_end())
        return false;
    line = m_aLines[static_cast<size_t>(m_nNext++)];
    return true;
}

GwString ScriptFileReader::without_leading_blanks(const GwString& line)
{
    int first = 0;
    while (first < line.length() && (line.at(first) == ' ' || line.at(first) == '\t'))
        ++first;
    return line.mid(first);
}

GwString ScriptFileReader::bracketed(const GwString& section)
{
    return section.startsWith("[") ? section : "[" + section + "]";
}

int ScriptFileReader::is_a_section(const GwString& line)
{
    const GwString text = without_leading_blanks(line);
    // "]" is looked for from position 1 on, so "[]" counts as a header but "]" alone does not.
    return text.startsWith("[") && text.find(']', 1) > 0 ? 1 : 0;
}

int ScriptFileReader::is_section(const GwString& line, const GwString& section)
{
    // This is a prefix test that counts case, so "[Parameter]x" also matches "[Parameter]".
    return without_leading_blanks(line).startsWith(section) ? 1 : 0;
}

int ScriptFileReader::goto_section(ScriptFileReader& in, const GwString& section, int& status, int& lineNumber,
                                   int occurrence)
{
    // lineNumber counts the lines read since the rewind, so on success it is the header's number
    // counted from 1.
    lineNumber = 0;
    if (!in.is_open()) {
        status = -1;
        return 0;
    }
    in.rewind();
    const GwString header = bracketed(section);
    int headers = 0;
    GwString line;
    while (in.next_line(line)) {
        ++lineNumber;
        if (!is_a_section(line))
            continue;
        ++headers;
        // With occurrence 2 only the second header is compared; with occurrence 0 every header is.
        if ((occurrence == 0 || headers == occurrence) && is_section(line, header)) {
            status = 1;
            return 1;
        }
        // Once the n-th header has been passed without matching, no later header can qualify.
        if (occurrence > 0 && headers >= occurrence)
            break;
    }
    status = 0;
    return 0;
}

namespace {

GwString without_trailing_blanks(const GwString& text)
{
    int end = text.length();
    while (end > 0 && (text.at(end - 1) == ' ' || text.at(end - 1) == '\t'))
        --end;
    return text.left(end);
}

// Unlike without_leading_blanks, only spaces are removed here, so a key-value or extras line keeps
// a leading tab.
GwString without_leading_spaces(const GwString& line)
{
    int first = 0;
    while (first < line.length() && line.at(first) == ' ')
        ++first;
    return line.mid(first);
}

}  // namespace

int ScriptFileReader::comment_start(const GwString& line)
{
    const int first = line.find(';');
    // "LKS=;;x" has its first ";" at 4 and returns 5, keeping the value ";"; "LKS=;" with no
    // second ";" returns -1, meaning no comment.
    if (first >= 0 && line.startsWith(scriptfile::kSemicolonValueLine))
        return line.find(';', first + 1);
    return first;
}

ScriptFileReader::LineKind ScriptFileReader::key_value_text(const GwString& line, GwString& text)
{
    GwString trimmed = without_leading_spaces(line);
    const int comment = comment_start(trimmed);
    if (comment >= 0)
        trimmed.truncate(comment);
    trimmed = without_trailing_blanks(trimmed);
    if (trimmed.isEmpty())
        return LineKind::Empty;
    // "=" is searched from position 2 on: "AB=5" has it at 2, "A=5" finds none (-1), and
    // "ABCDEFGHI=1" has it at 9; the last two are Malformed.
    const int equals = trimmed.find('=', scriptfile::kKeyMinLength);
    if (equals < scriptfile::kKeyMinLength || equals > scriptfile::kKeyMaxLength) {
        text = trimmed;
        return LineKind::Malformed;
    }
    // Only the "=" is removed: "AB = 5" gives "AB  5".
    text = trimmed.left(equals) + trimmed.mid(equals + 1);
    return LineKind::KeyValue;
}

bool ScriptFileReader::extras_text(const GwString& line, GwString& text)
{
    GwString trimmed = without_leading_spaces(line);
    // Here the first ";" always starts the comment, without the "LKS=;" exception.
    const int comment = trimmed.find(';');
    if (comment >= 0)
        trimmed.truncate(comment);
    text = without_trailing_blanks(trimmed);
    return !text.isEmpty();
}

ScriptHeader ScriptFileReader::read_header(const GwString& path)
{
    static constexpr const char* kScriptHeader = "[Norv AG, Script DXP Language]";
    static constexpr const char* kTargetSection = "[DXP_Type_Target]";
    static constexpr const char* kTypeKey = "Type=";
    ScriptHeader header;
    ScriptFileReader in;
    if (!in.open(path))
        return header;
    header.opened = true;
    int status = 0;
    int lineNumber = 0;
    // Occurrence 1: the script header must be the first header of the file, not just any of them.
    header.hasHeader = goto_section(in, kScriptHeader, status, lineNumber, 1) == 1;
    if (!header.hasHeader)
        return header;
    // Occurrence 0 rewinds and accepts the target section wherever it stands.
    header.hasTarget = goto_section(in, kTargetSection, status, lineNumber, 0) == 1;
    GwString line;
    // Reading stops at the next header; each "Type=" line overwrites the last, so the last one
    // wins.
    while (header.hasTarget && in.next_line(line) && !is_a_section(line)) {
        const GwString text = without_leading_blanks(line);
        if (!text.startsWith(kTypeKey))
            continue;
        const GwString value = text.mid(GwString(kTypeKey).length());
        const int comment = value.find(';');
        header.type = without_trailing_blanks(comment >= 0 ? value.left(comment) : value);
    }
    return header;
}
