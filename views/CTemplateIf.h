#pragma once
// CTemplateIf: turns one line of a template into one line of output. A line without "$$" is
// copied; on any other line the text after the first "$$" is a key: a special word (Date, From,
// Type, Version, Created_by) or the name of a parameter, whose value in device form replaces it.
// Scripts (FileRepositoryInterface) and reports build on it.
//
// The repositories are asked of their source at every use, so that a repository the holder
// rebuilds later is the one used.

#include "devicelink/Parser.h"
#include "views/RepositorySource.h"

#include <functional>
#include <memory>

class CDevRepoIf;
class EwRepository;
class QSaveFile;
class ScriptFileReader;

class CTemplateIf : public Parser {
public:
    // The source outlives the manager: the document's session owns both.
    CTemplateIf(CDevRepoIf* device, const RepositorySource* repositories);
    ~CTemplateIf() override;

    // Mode 0 or less takes current values, 1 or more profile values. The source text stands in
    // the "Created_by" key (the script writer passes the template's path).
    virtual GwString instantiate_line(EwRepository* parameters, EwRepository* opData, const GwString& line,
                                      const GwString& source, int mode);
    // The special keys, recognised when the key begins with the word: true with the value.
    bool tpl_special_cases(EwRepository* opData, const GwString& key, GwString& result, const GwString& source);

    // The two corrections of the written device type, in order (see the source).
    static GwString apply_type_corrections(const GwString& line);
    // The 24-character local time text, "Mon Jan 02 09:05:07 2026", with English names whatever
    // the locale.
    static GwString date_text(long long secondsSinceEpoch);

    CDevRepoIf* device() const { return m_pDevice; }

protected:
    // Writes a file from a template, one output line per template line: the "$$Extras" line as
    // `extras` writes it, every other line as `text` gives it; a template that ends with a line
    // break gives one empty line more. 1 written (also without a parameter repository: then
    // nothing is written), 0 for an empty name or a missing template (shown), -1 when the file
    // cannot be written (the old one stays: it is replaced only when every write succeeded).
    int write_from_template(const GwString& templatePath, const GwString& file,
                            const std::function<bool(QSaveFile&)>& extras,
                            const std::function<GwString(const GwString&)>& text);
    // The notice of an extra command that sets a parameter of a group the repository knows, unless
    // the user chose "for all" before (then suppressed is set).
    void notice_extra_of_group(const GwString& command, bool& suppressed);
    // The line and its line break; false when the write failed.
    static bool write_line(QSaveFile& out, const GwString& line);

    EwRepository* parameterRepo() const { return m_pRepositories->Parameters(); }
    EwRepository* opDataRepo() const { return m_pRepositories->OperatingData(); }

    CDevRepoIf* m_pDevice;

private:
    const RepositorySource* m_pRepositories;
    // Finds the parameter a key names: its repository (null when none does), with its name and the
    // length of the key text it matched.
    EwRepository* find_parameter(EwRepository* parameters, EwRepository* opData, const GwString& key, GwString& name,
                                 int& length);
};
