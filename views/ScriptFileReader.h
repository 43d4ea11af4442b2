#pragma once
// ScriptFileReader: the one door through which scripts, default command files and templates are
// read. The whole file is taken at once (at most scriptfile::kMaxFileBytes) and split into lines
// at LF; one CR before the LF is dropped, so CR LF and LF files read alike. Lines are kept whole,
// whatever their length, and their bytes unchanged (Latin-1, NUL included). A last line without a
// line break is a line like any other.
//
// The reader is a cursor over the lines: the section look-ups stand it on the line after a header.

#include "kit/GwString.h"

#include <string_view>
#include <vector>

// What the header check reads of a script: whether it opened, whether the first section is the
// script header, whether the target section exists and the last "Type=" value in it (comment and
// trailing blanks removed).
struct ScriptHeader {
    bool opened = false;
    bool hasHeader = false;
    bool hasTarget = false;
    GwString type;
};

class ScriptFileReader {
public:
    enum class OpenError { None, Missing, TooLarge, Unreadable };

    ScriptFileReader() = default;

    // Reads the file; false (and the reason) when it does not exist, is too large or unreadable.
    bool open(const GwString& path);
    // Takes the bytes as if they were a file's content.
    void set_text(std::string_view bytes);
    bool is_open() const { return m_bOpen; }
    OpenError open_error() const { return m_eError; }

    int line_count() const { return static_cast<int>(m_aLines.size()); }
    const GwString& line(int index) const { return m_aLines.at(static_cast<size_t>(index)); }
    // True when the text ends with a line break, or is empty: a copy line by line then owes one
    // more empty line at its end.
    bool ends_with_line_break() const { return m_bEndsWithBreak; }

    // ---- cursor
    void rewind() { m_nNext = 0; }
    bool at_end() const { return m_nNext >= line_count(); }
    // The next line, false at the end.
    bool next_line(GwString& line);
    // The index of the line next_line gives next.
    int position() const { return m_nNext; }

    // Rewinds and reads until a section header matches (occurrence 0: any header; n > 0: only the
    // n-th header of the file). The section may be given with or without its brackets; a header
    // matches when, after leading blanks and tabs, it begins with the bracketed name exactly (case
    // counts). Found: 1, status 1, the cursor on the line after the header and the line number
    // (from 1) on the header. End of file first: 0, status 0. No open file: 0, status -1.
    static int goto_section(ScriptFileReader& in, const GwString& section, int& status, int& lineNumber,
                            int occurrence);
    // 1 when the line, after leading blanks and tabs, begins with "[" and holds a "]" later.
    static int is_a_section(const GwString& line);
    // 1 when the line, without leading blanks and tabs, begins with the section text.
    static int is_section(const GwString& line, const GwString& section);
    // The section's header text in brackets ("Parameter" and "[Parameter]" give "[Parameter]").
    static GwString bracketed(const GwString& section);
    static GwString without_leading_blanks(const GwString& line);

    // ---- lines of the key-value sections and of "[Extras]"
    enum class LineKind { Empty, KeyValue, Malformed };
    // A key-value line: leading blanks (spaces) and the comment removed, then trailing blanks and
    // tabs; the key is the text before the first "=" found from position 2 on and must end at
    // position 2 to 8. KeyValue gives key and value joined (blanks around "=" kept); Malformed
    // gives the trimmed line.
    static LineKind key_value_text(const GwString& line, GwString& text);
    // Where the comment of a line without leading blanks begins: its first ";", or its second on
    // a line that begins "LKS=;" (that value is itself ";"); -1 without one.
    static int comment_start(const GwString& line);
    // A line of "[Extras]": leading blanks removed, cut before the first ";", trailing blanks and
    // tabs removed; false when nothing is left.
    static bool extras_text(const GwString& line, GwString& text);
    // ---- the script header: "[Norv AG, Script DXP Language]" first, then "[DXP_Type_Target]"
    static ScriptHeader read_header(const GwString& path);

    // The bytes that ended the line in the file: "\r\n", "\n" or "" (the last line).
    const std::string& terminator(int index) const { return m_aTerminators.at(static_cast<size_t>(index)); }

private:
    std::vector<GwString> m_aLines;
    std::vector<std::string> m_aTerminators;
    int m_nNext = 0;
    bool m_bOpen = false;
    bool m_bEndsWithBreak = true;
    OpenError m_eError = OpenError::Missing;
};
