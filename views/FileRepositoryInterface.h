#pragma once
// FileRepositoryInterface: script files (.scl) of one device document. It owns the current file
// name, asks for one with the file selector, reads a script into the parameter repository, the
// operating-data repository and the extra commands, loads a family's default command file, writes
// whole scripts from the family's template and writes single parameters into an existing script.
//
// Scripts come from anywhere: every file is read through ScriptFileReader, and no line of a script
// reaches the device without passing the repository's validation (values) or the telegram check
// (extra commands). Every file written replaces the old one only once it is complete.

#include "views/CTemplateIf.h"
#include "views/ScriptFileReader.h"

class EwExtraCommands;
class GwCore;
class GwMessageBox;
class QSaveFile;

class FileRepositoryInterface : public CTemplateIf {
public:
    // The repositories are asked of their source at every use; the source outlives the manager.
    FileRepositoryInterface(CDevRepoIf* device, const RepositorySource* repositories, GwCore* frame);
    ~FileRepositoryInterface() override;

    // ---- the current file name
    void set_filename(const GwString& name) { m_sFileName = name; }
    GwString get_filename() const { return m_sFileName; }
    void reset_filename() { m_sFileName.clear(); }
    // Mode 0 opens, 1 saves. The chosen name (then also the current one), "" when cancelled.
    GwString select_file(int mode);
    // The current name unless it is empty or force is set; else the one the user chooses.
    GwString check_filename(int mode, bool force);
    // The frame's title up to its first "[", then "[" + the current name (or "No File") + "]".
    void update_appl_title();

    // ---- sections (see ScriptFileReader)
    static int goto_section(ScriptFileReader& in, const GwString& section, int& status, int& lineNumber,
                            int occurrence)
    {
        return ScriptFileReader::goto_section(in, section, status, lineNumber, occurrence);
    }
    static int is_a_section(const GwString& line) { return ScriptFileReader::is_a_section(line); }
    static int is_section(const GwString& line, const GwString& section)
    {
        return ScriptFileReader::is_section(line, section);
    }

    // ---- reading
    // 1 read (also without a parameter repository), 0 when the name is empty, "[Parameter]" is
    // missing or the user stops at a default command file that cannot be loaded. The information
    // box is shown when the pointer is null and stays for the caller to hide.
    int scriptfile_to_repository(EwExtraCommands* extras, const GwString& file, GwMessageBox*& box,
                                 const GwString& commandFile);
    // The same with the script and the default command file already read: `file` names the script in
    // messages; defaults is null when there is no default command file, and not open when it could
    // not be read.
    int script_to_repository(EwExtraCommands* extras, ScriptFileReader& in, const GwString& file,
                             GwMessageBox*& box, ScriptFileReader* defaults);
    // Key and value of one line of a key-value section, joined; false for a line without one (a
    // malformed line is reported with Warnings 71).
    static bool ExtractLine(const GwString& line, GwString& text);
    // The command of one line of "[Extras]"; false for an empty one.
    static bool ExtractExtrasLine(const GwString& line, GwString& text);
    // Target 0: current values and defaults; else profile values. 1 loaded, 0 no name, -1 no
    // repository or no file.
    int commandfile_to_repository(const GwString& file, int target);
    // The same for a command file already read.
    void commands_to_repository(ScriptFileReader& in, int target);
    void load_to_repository(DynGwStringPtrArray* lines, int target);

    // ---- writing
    // Writes the named parameter's value into the "[Parameter]" line of its key in an existing
    // script, changing nothing else; false (file unchanged) when no line of the file has the key.
    bool WriteOneParameter(const GwString& file, const GwString& name);
    // Adds the line "key=value" to the script's "[Parameter]" section or replaces the value of the
    // key's line there (the section is added when missing); nothing else of the file changes.
    // False (file unchanged) when it cannot be read or written.
    static bool WriteParameterEntry(const GwString& file, const GwString& key, const GwString& value);
    // 1 written (or no parameter repository), 0 no name or template, -1 the script could not be
    // written (the old one is then unchanged).
    int repository_to_scriptfile(EwExtraCommands* extras, const GwString& file, int mode, const GwString& tpl);

    // The form a command line of a channel group is cut in: "3{01}GN05" becomes "{01}3GN05"; other
    // lines stay as they are.
    static GwString reply_form(const GwString& command);

protected:
    static bool WriteParameterEntry(ScriptFileReader& in, const GwString& file, const GwString& key,
                                    const GwString& value);
    bool ReadSection(EwRepository* repository, const GwString& file, EwExtraCommands* extras, ScriptFileReader& in,
                     const GwString& section, int& lineNumber);
    bool ReadExtraSection(EwExtraCommands* extras, ScriptFileReader& in, const GwString& file, int& lineNumber);
    GwString sets_group(DynGwStringPtrArray* groups, const GwString& line);
    // Writes the extra commands, each with its line break; false when a write failed.
    bool write_extras_to_file(QSaveFile& out, DynGwStringPtrArray* lines);

private:
    // Stores one key-value text; what it could not store goes to `kept` (commands the repository
    // does not know) and `refused` (values it refused), both in command form.
    void store_text(EwRepository* repository, const GwString& text, GwString& kept, GwString& refused);
    GwString template_path(const GwString& tpl) const;

    GwCore* m_pFrame;
    GwString m_sFileName;
};
