/*
 * Reads a settings file line by line into sections of name/value pairs, noting damaged, ignored
 * and repeated lines as it goes, and writes the pairs back as CRLF text. ReadFile cleans each line
 * and hands it to ParseLine, which keeps the current section and a pending comment block in a
 * ReadState and stores values through SetValue. Every write, including a copy, goes through
 * WriteReplacing. Lookups are linear scans by exact name over m_keys and m_keyNames, two vectors
 * kept in step by index.
 */
#include "imagetransfer/base/IniFile.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* kErrOpen = "Unable to open ini file.";
constexpr const char* kErrWrite = "Unable to write ini file.";
constexpr const char* kErrIndex = "Invalid index.";
constexpr const char* kErrKey = "Unable to locate specified key.";
constexpr const char* kErrValue = "Unable to locate specified value.";
constexpr mode_t kNewFileMode = 0644;
// A broken file names its first few faults, and a file full of comments its first few ignored
// lines; more of them say nothing new.
constexpr std::size_t kMaxReadErrors = 20;
constexpr std::size_t kMaxIgnoredLines = 20;
// Editors that save UTF-8 may put this before the first line.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The permission bits the new file gets: those asked for, else the old file's, else the usual ones.
mode_t TargetMode(const std::string& path, unsigned mode)
{
    // Example: mode 0600 gives 0600; mode 0 with an existing target of 0640 keeps 0640, set-id and
    // sticky bits included (07777); mode 0 with no target gives 0644.
    if (mode)
        return static_cast<mode_t>(mode);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return st.st_mode & 07777;
    return kNewFileMode;
}

std::string FolderOf(const std::string& path)
{
    // The folder that is synced after the rename: "/etc/a.ini" gives "/etc", "/a.ini" gives "/",
    // and a bare "a.ini" gives the current folder ".".
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The whole text goes to a fresh file beside the target, reaches the disk, and only then takes the
// target's name: a crash or a full disk at any point leaves either the old file or the new one whole.
bool WriteReplacing(const std::string& path, const std::string& text, unsigned mode)
{
    const mode_t target = TargetMode(path, mode);
    QSaveFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const auto size = static_cast<qint64>(text.size());
    // The bits go on the temporary file before any byte is written, so the text is never on disk
    // under other rights than the target's; the rename carries them over.
    if (::fchmod(file.handle(), target) != 0 || file.write(text.data(), size) != size) {
        file.cancelWriting();
        file.commit();  // drops the temporary file
        return false;
    }
    if (!file.commit())
        return false;
    // The new name itself must survive a power loss too.
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // If the folder cannot be opened or synced, the write still counts as done, because the file
    // itself is already committed.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool ReadWhole(const std::string& path, std::string& text)
{
    // Appends to text instead of replacing it, so callers pass an empty string. A read error after
    // some bytes still returns false.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

std::string SectionName(std::string_view line)
{
    // Strips every leading '[' and trailing ']' but no blanks inside: "[[Camera]]" gives "Camera",
    // "[ Camera ]" gives " Camera ", and "[]" gives the empty name.
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && line[begin] == '[')
        ++begin;
    while (end > begin && line[end - 1] == ']')
        --end;
    return std::string(line.substr(begin, end - begin));
}
}  // namespace

int CIniFile::ToInt(const std::string& text)
{
    // Parsing stops at the first non-digit: "  +12abc" gives 12 and "abc" gives 0.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at INT_MAX + 1 keeps the long long from overflowing on a long run of digits and
        // leaves room for exactly INT_MIN. "-2147483648" gives INT_MIN, while "2147483648" and
        // "99999999999" are cut to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    value = negative ? -value : value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

bool CIniFile::ReadFile()
{
    struct stat st {};
    // A missing file returns false before anything is cleared and without setting m_sLastError, so
    // the lists of an earlier read stay as they were.
    if (m_sPath.empty() || ::stat(m_sPath.c_str(), &st) != 0)
        return false;
    std::FILE* file = std::fopen(m_sPath.c_str(), "rb");
    if (!file) {
        m_sLastError = kErrOpen;
        return false;
    }
    // Only the read bookkeeping is reset here. Values go through SetValue into the sections
    // already held in m_keys.
    m_readErrors.clear();
    m_ignoredLines.clear();
    m_repeatedSections.clear();
    m_lines.clear();
    m_sectionIndex.clear();
    m_damagedSections.clear();
    // ReadState starts inside the section with the empty name, so values above the first section
    // line are stored there.
    ReadState state;
    std::string line;
    bool atEnd = false;
    while (!atEnd) {
        line.clear();
        bool tooLong = false;
        std::size_t bytes = 0;
        int c = 0;
        // The line is read up to its '\n' even past the limit, so the next line starts in the
        // right place. Only the first kMaxLineBytes bytes before the '\n' are kept.
        while ((c = std::fgetc(file)) != EOF) {
            ++bytes;
            if (c == '\n')
                break;
            if (line.size() < kMaxLineBytes)
                line.push_back(static_cast<char>(c));
            else
                tooLong = true;
        }
        // bytes counts the '\n' too, so an empty line still counts as a line, and only a read that
        // found no byte at all ends the loop. A last line without '\n' sets atEnd instead.
        if (bytes == 0)
            break;
        atEnd = c == EOF;
        ++state.line;
        // An overlong line never reaches ParseLine, so no value cut short is stored, and a pending
        // comment block is not closed by it.
        if (tooLong) {
            AddReadError(state, "line longer than " + std::to_string(kMaxLineBytes) + " bytes");
            continue;
        }
        if (state.line == 1 && line.starts_with(kUtf8ByteOrderMark))
            line.erase(0, kUtf8ByteOrderMark.size());
        // A NUL ends the text of its line; CR and LF are dropped wherever they stand.
        if (const auto nul = line.find('\0'); nul != std::string::npos) {
            AddReadError(state, "NUL byte");
            line.resize(nul);
        }
        // Example: "Name=a\r" becomes "Name=a". A tab stays, and any other byte below 0x20, or
        // 0x7f, rejects the whole line as damage.
        std::string clean;
        bool control = false;
        for (char ch : line) {
            const auto byte = static_cast<unsigned char>(ch);
            if (ch != '\r' && ch != '\n')
                clean.push_back(ch);
            control = control || (byte < 0x20 && ch != '\t' && ch != '\r') || byte == 0x7f;
        }
        if (control) {
            AddReadError(state, "control character");
            continue;
        }
        ParseLine(clean, state);
    }
    // When this fails, the lists and sections already hold what was parsed before the error.
    const bool readWhole = !std::ferror(file);
    std::fclose(file);
    if (!readWhole) {
        m_sLastError = kErrOpen;
        return false;  // a file read only in part is no file to go by
    }
    return true;
}

void CIniFile::AddReadError(ReadState& state, const std::string& text)
{
    // Only the first kMaxReadErrors faults are listed, but every damaged line still marks its
    // section, so the damage goes on counting past the cap.
    if (m_readErrors.size() < kMaxReadErrors)
        m_readErrors.push_back({state.line, text});
    if (state.inSection)
        m_damagedSections.insert(state.section);
}

void CIniFile::AddIgnoredLine(const ReadState& state, const char* what)
{
    if (m_ignoredLines.size() < kMaxIgnoredLines)
        m_ignoredLines.push_back({state.line, what});
}

void CIniFile::AddLine(const ReadState& state, CIniLine::Kind kind, std::string name)
{
    // Lines under a broken section line belong to no section, so they are left out of m_lines just
    // as they are left out of the values.
    if (state.inSection)
        m_lines.push_back({kind, state.line, state.section, std::move(name)});
}

bool CIniFile::IsSectionDamaged(const std::string& keyName) const
{
    return m_damagedSections.count(keyName) != 0;
}

int CIniFile::GetKeyLine(int keyIndex) const
{
    // 0 for an index out of range, and also for a section that no section line named in the last
    // read, such as one added by SetValue.
    if (keyIndex < 0 || keyIndex >= GetKeyCount())
        return 0;
    const auto seen = m_sectionIndex.find(m_keyNames[static_cast<std::size_t>(keyIndex)]);
    return seen == m_sectionIndex.end() ? 0 : seen->second.line;
}

void CIniFile::ParseLine(const std::string& line, ReadState& state)
{
    // An empty line is where a block of the comment section ends. The lines gathered so far become
    // that section's value under the name Comment, replacing a block stored earlier under that
    // name.
    if (line.empty()) {
        if (!state.pendingValue.empty()) {
            SetValue(state.section, state.pendingName, state.pendingValue, true);
            state.pendingValue.clear();
        }
        return;
    }
    const std::string_view trimmed = CIniFile::WithoutOuterBlanks(line);
    // This is checked before the comment section's own handling, so a complete section line also
    // ends the comment section.
    if (!trimmed.empty() && trimmed.front() == '[' && trimmed.back() == ']') {
        state.section = SectionName(trimmed);
        state.inSection = true;
        state.pendingValue.clear();
        // Each name once in either list, however often a hostile file repeats it.
        const auto [seen, first] = m_sectionIndex.try_emplace(state.section, SectionSeen{state.line, false});
        // The first section line stays the recorded one. The second one is listed once, and any
        // later one adds nothing.
        if (!first && !seen->second.repeated) {
            seen->second.repeated = true;
            m_repeatedSections.push_back({state.line, state.section});
        }
        return;
    }
    // Every other line in the comment section is kept as it stands, untrimmed, with CRLF appended.
    // That includes lines of blanks alone, lines opening with ';' or '#', and a '[' line without
    // ']'.
    if (state.inSection && state.section == kCommentSection) {
        state.pendingName = kCommentSection;
        state.pendingValue += line + "\r\n";
        return;
    }
    if (trimmed.empty())
        return;
    if (trimmed.front() == ';' || trimmed.front() == '#') {
        AddIgnoredLine(state, "a comment");
        AddLine(state, CIniLine::Kind::Comment, line);
        return;
    }
    if (trimmed.front() == '[') {
        // A section line cut short: the values below it are some section's, but not the one above.
        state.inSection = false;
        state.section = SectionName(trimmed);
        // AddReadError marks a section only while inSection is true, and that was just cleared, so
        // the broken section is marked here directly.
        m_damagedSections.insert(state.section);
        AddReadError(state, "section line without \"]\"");
        return;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) {
        // A word the program never writes, such as a name whose "=" was forgotten: only this line goes.
        AddIgnoredLine(state, "neither a section nor a value");
        AddLine(state, CIniLine::Kind::Word, line);
        return;
    }
    // The name is the text before the first '=' and the value is everything after it, and neither
    // is trimmed: "Port = 80" stores the name "Port " and the value " 80". A name given again in
    // the same section replaces the earlier value in place.
    if (state.inSection)
        SetValue(state.section, line.substr(0, eq), line.substr(eq + 1), true);
    AddLine(state, CIniLine::Kind::Value, line.substr(0, eq));
    state.pendingValue.clear();
}

bool CIniFile::CopyFileReplacing(const std::string& from, const std::string& to, unsigned mode)
{
    std::string bytes;
    // Nothing is written unless the source was read whole, so a partly read source never replaces
    // an existing copy.
    return ReadWhole(from, bytes) && WriteReplacing(to, bytes, mode);
}

std::string CIniFile::ToText() const
{
    std::string text;
    for (std::size_t k = 0; k < m_keys.size(); ++k) {
        // A section without values is left out, so an empty section disappears from the written
        // file.
        if (m_keys[k].names.empty())
            continue;
        // Lines end in CRLF, and a blank line follows each section; on reading back, that blank
        // line also closes a comment block.
        text += "[" + m_keyNames[k] + "]\r\n";
        for (std::size_t v = 0; v < m_keys[k].names.size(); ++v)
            text += m_keys[k].names[v] + "=" + m_keys[k].values[v] + "\r\n";
        text += "\r\n";
    }
    return text;
}

bool CIniFile::WriteFile(unsigned mode)
{
    if (m_sPath.empty()) {
        m_sLastError = kErrWrite;
        return false;
    }
    // The same error text covers a failed temporary file, chmod, write or commit.
    if (!WriteReplacing(m_sPath, ToText(), mode)) {
        m_sLastError = kErrWrite;
        return false;
    }
    return true;
}

bool CIniFile::WriteFileIfChanged(unsigned mode)
{
    std::string current;
    // The comparison is byte for byte, so a missing or unreadable file, or one with other line
    // ends or order, counts as changed and is written.
    if (!ReadWhole(m_sPath, current) || current != ToText())
        return WriteFile(mode);
    struct stat st {};
    // The same content, but an older file may have been created with wider rights.
    if (mode && ::stat(m_sPath.c_str(), &st) == 0 && (st.st_mode & 07777) != mode)
        ::chmod(m_sPath.c_str(), mode);
    return true;
}

int CIniFile::FindKey(const std::string& keyName) const
{
    // The scan is linear and case-sensitive, and the first match wins.
    for (std::size_t i = 0; i < m_keyNames.size(); ++i)
        if (m_keyNames[i] == keyName)
            return static_cast<int>(i);
    return -1;
}

int CIniFile::FindValue(int keyIndex, const std::string& valueName) const
{
    if (keyIndex < 0 || keyIndex >= GetKeyCount())
        return -1;
    const auto& names = m_keys[static_cast<std::size_t>(keyIndex)].names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == valueName)
            return static_cast<int>(i);
    return -1;
}

std::string CIniFile::GetKeyName(int keyIndex)
{
    // A miss records its reason in m_sLastError, so these getters cannot be const.
    if (keyIndex < 0 || keyIndex >= GetKeyCount()) {
        m_sLastError = kErrIndex;
        return {};
    }
    return m_keyNames[static_cast<std::size_t>(keyIndex)];
}

int CIniFile::GetValueCount(const std::string& keyName) const
{
    const int k = FindKey(keyName);
    // -1 for a missing section tells it apart from a section with no values, which gives 0.
    return k < 0 ? -1 : static_cast<int>(m_keys[static_cast<std::size_t>(k)].names.size());
}

std::string CIniFile::GetValueName(const std::string& keyName, int valueIndex)
{
    const int k = FindKey(keyName);
    if (k < 0) {
        m_sLastError = kErrKey;
        return {};
    }
    const auto& names = m_keys[static_cast<std::size_t>(k)].names;
    if (valueIndex < 0 || valueIndex >= static_cast<int>(names.size())) {
        m_sLastError = kErrIndex;
        return {};
    }
    return names[static_cast<std::size_t>(valueIndex)];
}

bool CIniFile::QueryValue(const std::string& keyName, const std::string& valueName, std::string& out)
{
    const int k = FindKey(keyName);
    if (k < 0) {
        m_sLastError = kErrKey;
        return false;
    }
    const int v = FindValue(k, valueName);
    if (v < 0) {
        m_sLastError = kErrValue;
        return false;
    }
    out = m_keys[static_cast<std::size_t>(k)].values[static_cast<std::size_t>(v)];
    return true;
}

std::string CIniFile::GetValue(const std::string& keyName, const std::string& valueName)
{
    std::string value;
    // A missing section, a missing name and an empty value all give the empty string; QueryValue
    // tells them apart.
    QueryValue(keyName, valueName, value);
    return value;
}

int CIniFile::GetInt(const std::string& keyName, const std::string& valueName)
{
    // A missing value reads as 0, because ToInt of empty text is 0.
    return ToInt(GetValue(keyName, valueName));
}

std::string CIniFile::GetStringDefault(const std::string& keyName, const std::string& valueName,
                                       const std::string& def)
{
    std::string value;
    return QueryValue(keyName, valueName, value) ? value : def;
}

int CIniFile::GetIntDefault(const std::string& keyName, const std::string& valueName, int def)
{
    // def is used only when the value is missing; a value that is present but not numeric gives 0,
    // not def.
    std::string value;
    return QueryValue(keyName, valueName, value) ? ToInt(value) : def;
}

bool CIniFile::SetValue(const std::string& keyName, const std::string& valueName, const std::string& value,
                        bool create)
{
    // With create false, only an existing value changes. With create true, a new section goes to
    // the end of the file and a new name to the end of its section, so the written order follows
    // the order of first creation.
    int k = FindKey(keyName);
    if (k < 0) {
        if (!create)
            return false;
        // m_keys and m_keyNames grow together, so index k names the same section in both.
        m_keys.emplace_back();
        m_keyNames.push_back(keyName);
        k = GetKeyCount() - 1;
    }
    auto& section = m_keys[static_cast<std::size_t>(k)];
    const int v = FindValue(k, valueName);
    if (v >= 0) {
        section.values[static_cast<std::size_t>(v)] = value;
        return true;
    }
    if (!create)
        return false;
    section.names.push_back(valueName);
    section.values.push_back(value);
    return true;
}

bool CIniFile::SetInt(const std::string& keyName, const std::string& valueName, int value, bool create)
{
    // The value is written as plain decimal, which ToInt reads back unchanged: -5 becomes "-5".
    return SetValue(keyName, valueName, std::to_string(value), create);
}

bool CIniFile::IsBlank(char c)
{
    // Only space and tab count as blanks; ReadFile has already removed CR before a line gets here.
    return c == ' ' || c == '\t';
}

std::string_view CIniFile::WithoutOuterBlanks(std::string_view line)
{
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back()))
        line.remove_suffix(1);
    return line;
}
