#pragma once
// One small settings file held in memory: ordered sections of ordered name/value pairs, read from and
// written back to disk whole. Names compare exactly; nothing is ever sorted.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// A line of a settings file that the reader did not take, by its number (the first line is 1), with
// what it was.
struct CIniFileError {
    int line = 0;
    std::string text;
};

// A line of a settings file as the reader saw it, for the loaders that know their file's names: a value
// line (name: the text before its first "="), a line without "=" or a comment (name: the whole line),
// with the section it stands in.
struct CIniLine {
    enum class Kind { Value, Word, Comment };
    Kind kind = Kind::Value;
    int line = 0;
    std::string section;
    std::string name;
};

class CIniFile {
public:
    // One line with its line end holds at most this many bytes; a longer line is not taken at all, so
    // that a broken file can neither make a value of any size nor a value cut short.
    static constexpr std::size_t kMaxLineBytes = 2047;
    // The section of this name holds the file's comments: its lines are kept as they stand.
    static constexpr const char* kCommentSection = "Comment";

    CIniFile() = default;
    explicit CIniFile(std::string path) : m_sPath(std::move(path)) {}
    virtual ~CIniFile() = default;

    void SetPath(const std::string& path) { m_sPath = path; }
    const std::string& GetPath() const { return m_sPath; }

    // True after a complete read, also of a damaged file. The reader tells two kinds of lines it does
    // not take apart. Damage (GetReadErrors: a section line cut short, a NUL or control byte, an
    // overlong line) may have cut values short or moved them, so it costs the section it stands in;
    // after a broken section line, the values up to the next sound one belong to no section. A line
    // without meaning that a person writes (GetIgnoredLines: a comment, a stray word, a name without
    // "=") costs that line alone. A UTF-8 byte-order mark at the very start is skipped, and blanks
    // before "[" and after "]" of a section line are not part of it.
    bool ReadFile();
    // The damaged lines of the last ReadFile; empty for a sound file.
    const std::vector<CIniFileError>& GetReadErrors() const { return m_readErrors; }
    // A section that held a damaged line, or whose own section line was broken: its values may be
    // incomplete or not its own.
    bool IsSectionDamaged(const std::string& keyName) const;
    // The lines of the last ReadFile that were passed over alone, as "a comment" or "neither a section
    // nor a value"; the other values of their sections count.
    const std::vector<CIniFileError>& GetIgnoredLines() const { return m_ignoredLines; }
    // True when writing back what was read would lose what a person wrote: an ignored line, or a
    // section named twice, whose lines were joined and whose later values replaced earlier ones.
    bool HasHandEdits() const { return !m_ignoredLines.empty() || !m_repeatedSections.empty(); }
    // The value lines, lines without "=" and comments of the last ReadFile that stood in a section, in
    // file order; the lines of the comment section are its value.
    const std::vector<CIniLine>& GetLines() const { return m_lines; }
    // Sections named by a second section line (the section goes on there): the line of the first
    // repetition and the name, each name once.
    const std::vector<CIniFileError>& GetRepeatedSections() const { return m_repeatedSections; }
    // The line of the section line that first named the section; 0 for one made in memory.
    int GetKeyLine(int keyIndex) const;
    // Replaces the file whole: the old file stays until the new one is on disk. A non-zero mode gives
    // the file those permission bits (0600 for secrets); otherwise an existing file keeps its own.
    bool WriteFile(unsigned mode = 0);
    // Writes only when the file's bytes differ from what WriteFile would write.
    bool WriteFileIfChanged(unsigned mode = 0);
    // The file's bytes as WriteFile writes them.
    std::string ToText() const;

    int FindKey(const std::string& keyName) const;
    int FindValue(int keyIndex, const std::string& valueName) const;
    int GetKeyCount() const { return static_cast<int>(m_keys.size()); }
    std::string GetKeyName(int keyIndex);
    int GetValueCount(const std::string& keyName) const;
    std::string GetValueName(const std::string& keyName, int valueIndex);
    std::string GetValue(const std::string& keyName, const std::string& valueName);
    bool QueryValue(const std::string& keyName, const std::string& valueName, std::string& out);
    int GetInt(const std::string& keyName, const std::string& valueName);
    std::string GetStringDefault(const std::string& keyName, const std::string& valueName, const std::string& def);
    int GetIntDefault(const std::string& keyName, const std::string& valueName, int def);
    bool SetValue(const std::string& keyName, const std::string& valueName, const std::string& value, bool create);
    bool SetInt(const std::string& keyName, const std::string& valueName, int value, bool create);

    const std::string& GetLastError() const { return m_sLastError; }

    // Decimal conversion as the settings files use it: blanks, sign, digits; no digits give 0.
    static int ToInt(const std::string& text);
    // The blanks the reader passes over around a section line, and around a line of blanks alone.
    static bool IsBlank(char c);
    // The line without the blanks at either end: a section line may stand indented or be followed by
    // blanks, and a line of blanks alone says nothing.
    static std::string_view WithoutOuterBlanks(std::string_view line);
    // Puts a copy of a file's bytes beside it under another name, replacing that one whole.
    static bool CopyFileReplacing(const std::string& from, const std::string& to, unsigned mode);

private:
    struct key {
        std::vector<std::string> names;
        std::vector<std::string> values;
    };
    struct ReadState {
        int line = 0;
        std::string section;
        bool inSection = true;  // false after a broken section line: its values belong nowhere
        std::string pendingName;
        std::string pendingValue;
    };
    void ParseLine(const std::string& line, ReadState& state);
    void AddReadError(ReadState& state, const std::string& text);
    void AddIgnoredLine(const ReadState& state, const char* what);
    void AddLine(const ReadState& state, CIniLine::Kind kind, std::string name);

    std::string m_sPath;
    std::vector<key> m_keys;
    std::vector<std::string> m_keyNames;
    struct SectionSeen {
        int line = 0;  // of its first section line
        bool repeated = false;
    };
    std::map<std::string, SectionSeen> m_sectionIndex;  // every name a section line gave in the last read
    std::vector<CIniFileError> m_readErrors;
    std::vector<CIniFileError> m_ignoredLines;
    std::vector<CIniFileError> m_repeatedSections;
    std::vector<CIniLine> m_lines;
    std::set<std::string> m_damagedSections;
    std::string m_sLastError;
};
