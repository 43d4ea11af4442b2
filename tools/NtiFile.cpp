/*
 * Parses and writes the node table file. Parse walks the bytes line by line, keeps only the key
 * and value lines that follow a header naming kSection, and refuses the whole input as soon as the
 * byte, line-count or line-length limit is passed. ReadFile reads at most one byte more than
 * kMaxBytes and hands that to Parse. WriteFile builds the whole text first and saves it through
 * QSaveFile. On any status but Ok the output vector is left empty.
 */
#include "tools/NtiFile.h"

#include <QFile>
#include <QSaveFile>

#include <string_view>

namespace nti {

namespace {

std::string_view trimmed(std::string_view text)
{
    // Line feeds never reach this point, because Parse splits at them; "\r" is trimmed so that
    // CRLF files read the same as LF files.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isComment(std::string_view line)
{
    return !line.empty() && (line.front() == ';' || line.front() == '#');
}

bool isSectionHeader(std::string_view line)
{
    // "[]" alone also counts as a header; its empty name ends any kSection part.
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The key and value of an entry line: split at its first "=", else at its first ":".
bool splitEntry(std::string_view line, Entry& entry)
{
    std::size_t at = line.find('=');
    if (at == std::string_view::npos)
        at = line.find(':');
    if (at == std::string_view::npos)
        return false;
    entry.serial = std::string(trimmed(line.substr(0, at)));
    entry.node = std::string(trimmed(line.substr(at + 1)));
    // A line such as "=5" has an empty key and is passed over, while an empty value is kept.
    return !entry.serial.empty();
}

}  // namespace

ReadStatus Parse(const QByteArray& bytes, std::vector<Entry>& entries)
{
    entries.clear();
    if (bytes.size() > kMaxBytes)
        return ReadStatus::TooLarge;
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    bool inSection = false;
    bool sectionSeen = false;
    int lines = 0;
    std::vector<Entry> found;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Lines are counted before the blank and comment check, so those lines count toward
        // kMaxLines too; the length test uses the untrimmed line.
        if (++lines > kMaxLines || raw.size() > static_cast<std::size_t>(kMaxLineLength))
            return ReadStatus::TooLarge;
        const std::string_view line = trimmed(raw);
        if (line.empty() || isComment(line))
            continue;
        if (isSectionHeader(line)) {
            // Every header sets the section state again, so entries under a later, other section
            // are skipped, and a second kSection header starts collecting again.
            inSection = trimmed(line.substr(1, line.size() - 2)) == kSection;
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        Entry entry;
        if (inSection && splitEntry(line, entry))
            found.push_back(std::move(entry));
    }
    // A file that has the section but no entries is Ok with an empty list.
    if (!sectionSeen)
        return ReadStatus::NoSection;
    // Entries are moved out only here, so a refusal in the middle of the file returns nothing
    // half-read.
    entries = std::move(found);
    return ReadStatus::Ok;
}

ReadStatus ReadFile(const std::string& path, std::vector<Entry>& entries)
{
    entries.clear();
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return ReadStatus::Unreadable;
    // One byte more than allowed tells a file that is too large without reading it all.
    const QByteArray bytes = file.read(kMaxBytes + 1);
    return Parse(bytes, entries);
}

bool WriteFile(const std::string& path, const std::vector<Entry>& rows)
{
    QByteArray text = QByteArray("[") + kSection + "]\n";
    for (const Entry& row : rows)
        text += QByteArray::fromStdString(row.serial) + "=" + QByteArray::fromStdString(row.node) + "\n";
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write cancels the save, so the old file is not replaced; commit is what replaces it.
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace nti
