#pragma once
// ScriptPrintMgr: the parameter report of one device, printed as pages or written as an RTF file,
// both laid out by a template of the device family in the report language.
//
// The report language: a line is read as tokens. "$$" starts a key that runs to a blank, "(", ";",
// the next "$$" or the line's end (one blank after it is consumed with it); ";" starts a rest that
// runs to the line's end; everything else is text. Keys are the special words of CTemplateIf, the
// conditions IF, CONTAINS, ELSE, ENDIF (an output switch that carries over from line to line and
// does not nest), the translations DECODE and DECODE_INDEX, the cuts INDEX and INDEX_CHAR, or a
// parameter name. Arguments follow in brackets, separated by "," at depth 1, blanks kept; an empty
// argument matches an empty value and nothing else. A key that cannot be resolved shows its own
// template text, so the fault is visible in the report.
//
// Templates come with the device descriptions and are read through ScriptFileReader. Values that
// go into an RTF file are escaped there; template text stays as written (it is RTF itself).

#include "views/CTemplateIf.h"

#include <memory>

class EwExtraCommands;
class GwCore;
class GwPrinterDCEx;
class QSaveFile;

// The comment printed at the top left of every page; the main program sets it before it prints.
extern GwString g_sPrintComment;

class ScriptPrintMgr : public CTemplateIf {
public:
    // The repositories are asked of their source at every use; the source outlives the manager.
    ScriptPrintMgr(CDevRepoIf* device, const RepositorySource* repositories);
    ~ScriptPrintMgr() override;

    // The output text of one template line; mode 0 or less takes current values, 1 or more profile
    // values. "" for a line that gives nothing (and for an empty line).
    GwString instantiate_line(EwRepository* parameters, EwRepository* opData, const GwString& line,
                              const GwString& source, int mode) override;

    // Prints the report; 1 printed or cancelled in the printer dialog, 0 when the template is
    // missing or the job cannot start (both shown). The file name stands in the page header.
    int Repo2Printer(EwExtraCommands* extras, GwCore* parent, int mode, const GwString& file);
    // Asks for the RTF file's name; "" when cancelled.
    GwString check_filename_rtf(GwCore* parent);
    // 1 written (also without a parameter repository: then nothing is written), 0 for an empty
    // name or a missing template (shown), -1 when the file cannot be written (the old one stays).
    int repository_to_rtffile(EwExtraCommands* extras, const GwString& file, int mode);

    // The RTF file name for a chosen one: ".RTF" added to a name without extension, another
    // extension than "rtf" (in any case) replaced by "RTF". Only the last path part counts.
    static GwString rtf_file_name(const GwString& chosen);
    // A value as RTF text: "\", "{", "}" escaped, bytes below 0x20 and from 0x80 as "\'hh".
    static GwString rtf_escape(const GwString& text);

    const GwString& print_template() const { return m_sPrintTemplate; }
    const GwString& rtf_template() const { return m_sRtfTemplate; }
    GwPrinterDCEx& printer() { return *m_pcoPrinter; }
    bool output_on() const { return m_iOutput != 0; }
    // True when the last Repo2Printer printed its pages (not cancelled, not failed).
    bool last_job_printed() const { return m_bPrinted; }

protected:
    // ---- the report language
    // 1 with the next token (kind 0 key, 1 rest, 2 text) and where it starts, 2 at the line's end.
    int get_next_token(const GwString& line, unsigned& kind, unsigned& start, GwString& token);
    GwString handle_token(const GwString& line, unsigned kind, unsigned start, const GwString& token, int mode);
    GwString handle_key_token(const GwString& line, unsigned start, const GwString& key, int mode);
    GwString handle_if(const GwString& line, int mode);
    GwString HandleContains(const GwString& line, int mode);
    GwString handle_else();
    GwString handle_endif();
    GwString handle_decode(const GwString& line, unsigned start, int mode);
    GwString handle_decode_index(const GwString& line, unsigned start, int mode);
    GwString handle_index(const GwString& line, unsigned start, int mode, bool asCharacter);
    GwString handle_index_char(const GwString& line, unsigned start, int mode)
    {
        return handle_index(line, start, mode, true);
    }
    GwString handle_default(const GwString& line, unsigned start, const GwString& key, int mode);
    // The template text from the token's "$$" to the scan position.
    GwString handle_error(const GwString& line, unsigned start) const;

    static bool is_white_space(char c) { return c == ' '; }
    static bool is_token_separator(const GwString& line, unsigned at);
    static bool is_key_token_separator(const GwString& line, unsigned at);

    // 1 when the argument list is complete (ends at the ")" that closes the first "(").
    int get_parameter_list(const GwString& line, DynGwStringPtrArray*& list);
    // 1 an argument that more follow, 3 the first one, 4 the last one, 2 the line's end.
    int get_next_parameter(const GwString& line, GwString*& argument);
    // 1 with the value of the parameter the key names, 0 when no repository holds it.
    int get_repository_parameter(int mode, const GwString& line, const GwString& key, GwString& value);
    static void get_repository_parameter_name(const GwString& key, GwString& name);
    // 1 when one of the repository's groups begins the name and lists it.
    static int exist_repository_parameter(EwRepository* repository, const GwString& name);

    // ---- the printed report
    void init_for_print();
    void init_page(const GwString& file);
    void PrintHeader(const GwString& file);
    void PrintFooter();
    void print_extras(DynGwStringPtrArray* lines, const GwString& file);
    // ---- the RTF file; false when a write failed
    bool write_extras_to_file(QSaveFile& out, DynGwStringPtrArray* lines);

private:
    // The print and RTF templates of the device's folder, else the general ones.
    void ChooseTemplates();
    // The text of the last key among args[firstKey], args[firstKey + 2], ... (before the default)
    // that equals the value, else the default (a "$$name" default: that parameter's value).
    GwString translation(const DynGwStringPtrArray& args, int firstKey, const GwString& value, const GwString& line,
                         unsigned start, int mode);
    // The text a value or special key adds to the output: escaped while an RTF file is written.
    GwString value_text(const GwString& value) const;
    // Before a line of the body is used: a full page ends and the next one starts.
    void make_room(const GwString& file);
    void print_body_line(const GwString& text, const GwString& file);
    static GwString choose_template(const GwString& folder, const char* prefix);

    GwString m_sPrintTemplate;
    GwString m_sRtfTemplate;
    std::unique_ptr<GwPrinterDCEx> m_pcoPrinter;

    // language state
    int m_iOutput = 1;
    unsigned m_uPos = 0;
    int m_iDepth = 0;
    bool m_bRtf = false;
    bool m_bPrinted = false;
    EwRepository* m_pParameters = nullptr;  // the repositories of the line in hand
    EwRepository* m_pOpData = nullptr;
    GwString m_sSource;

    // page state
    const int m_iTopMargin;
    const int m_iLeftMargin;
    const int m_iBottomMargin;
    int m_iPage = 0;
    int m_iLine = 0;
    int m_iBodyLines = 0;
    int m_iLines = 0;
    int m_iColumns = 0;
    double m_dCentre = 0;
    double m_dCellWidth = 0;
    double m_dLineHeight = 0;
};
