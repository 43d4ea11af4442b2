/*
 * Moves script files between disk and the repositories. Reading starts at
 * scriptfile_to_repository, which opens the script and the default command file and hands both to
 * script_to_repository: the defaults go in first through commands_to_repository and
 * load_to_repository, then ReadSection and ReadExtraSection take the sections in a fixed order and
 * pass one running line number from section to section. ReadSection cuts each key-value line with
 * store_text; whatever is left is either queued as an extra command or only reported. Writing
 * copies every line of a script with its own line ending, edits the copy and replaces the file
 * through QSaveFile only after every byte has been written.
 */
#include "views/FileRepositoryInterface.h"

#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwCore.h"
#include "views/CFileSelector.h"
#include "views/ScriptFileConstants.h"

#include <QSaveFile>

#include <memory>

namespace {

using namespace scriptfile;

// Shows a notice of one section unless the user chose "for all" before in that section.
void notify(const GwString& text, bool& suppressed)
{
    // A single flag serves a whole section, so once the user answers "for all", no later notice of
    // that section is shown.
    if (!suppressed && ErrorHandler::MsgOKForAll(text) == kAnswerForAll)
        suppressed = true;
}

GwString where_text(const GwString& file, int lineNumber)
{
    // The warning text, then the file name and line number separated by " -- ".
    return ErrorHandler::warning(msg::kWhereInFile, 1) + file + " -- " + GwString::number(lineNumber);
}

bool is_unnamed_group(const GwString& group)
{
    // A channel group has its prefix stripped, so it is compared with kUnnamedGroups by its bare
    // name.
    const GwString bare = group.startsWith("{") ? group.mid(kChannelPrefixLength) : group;
    for (const char* unnamed : kUnnamedGroups)
        if (bare == unnamed)
            return true;
    return false;
}

// The next line of the section the reader stands in; false at its end (a header or the file's).
bool next_section_line(ScriptFileReader& in, GwString& line, int& lineNumber)
{
    // The line at the reader's position is checked before it is consumed, so a following header
    // stays unread for the next goto_section, and lineNumber counts only consumed lines.
    if (in.at_end() || ScriptFileReader::is_a_section(in.line(in.position())))
        return false;
    in.next_line(line);
    ++lineNumber;
    return true;
}

}  // namespace

FileRepositoryInterface::FileRepositoryInterface(CDevRepoIf* device, const RepositorySource* repositories,
                                                 GwCore* frame)
    : CTemplateIf(device, repositories), m_pFrame(frame)
{
}

FileRepositoryInterface::~FileRepositoryInterface() = default;

// ---- the current file name

GwString FileRepositoryInterface::select_file(int mode)
{
    CFileSelector selector(kFileSelectorDialog, m_pFrame, mode);
    // The selector opens at the data path; any answer other than acceptance returns empty and
    // leaves the current name unchanged.
    if (selector.Go(gb_InitMgr->GetDataPath()) != kSelectorAccepted)
        return {};
    m_sFileName = selector.GetFilename();
    return m_sFileName;
}

GwString FileRepositoryInterface::check_filename(int mode, bool force)
{
    // With force set, the user is asked even when a current name exists.
    if (!m_sFileName.isEmpty() && !force)
        return m_sFileName;
    return select_file(mode);
}

void FileRepositoryInterface::update_appl_title()
{
    if (!m_pFrame)
        return;
    const GwString title = m_pFrame->title();
    const int bracket = title.find('[');
    // Everything from the first "[" on is replaced, so repeated calls do not stack brackets; a
    // title without "[" just gets the bracket appended.
    const GwString head = bracket < 0 ? title : title.left(bracket);
    m_pFrame->set_title(head + "[" + (m_sFileName.isEmpty() ? GwString(kNoFileTitle) : m_sFileName) + "]");
}

// ---- reading

GwString FileRepositoryInterface::reply_form(const GwString& command)
{
    // Only a write command of a channel group is rearranged: the prefix characters after the "3"
    // go first, then the "3", then the rest. The length check keeps subString inside the text.
    if (command.startsWith("3{") && command.length() >= 1 + kChannelPrefixLength)
        return command.subString(1, kChannelPrefixLength) + "3" + command.mid(1 + kChannelPrefixLength);
    return command;
}

bool FileRepositoryInterface::ExtractLine(const GwString& line, GwString& text)
{
    GwString cut;
    // Empty lines are skipped silently. The answer to a malformed-line notice is ignored, so each
    // malformed line brings its own message.
    switch (ScriptFileReader::key_value_text(line, cut)) {
    case ScriptFileReader::LineKind::Empty:
        return false;
    case ScriptFileReader::LineKind::Malformed:
        ErrorHandler::MsgOKForAll(ErrorHandler::warning(msg::kBadLine, 1) + "\n" + cut);
        return false;
    case ScriptFileReader::LineKind::KeyValue:
        break;
    }
    // text is written only for a key-value line; in every other case the caller's text stays
    // untouched.
    text = cut;
    return true;
}

bool FileRepositoryInterface::ExtractExtrasLine(const GwString& line, GwString& text)
{
    return ScriptFileReader::extras_text(line, text);
}

void FileRepositoryInterface::store_text(EwRepository* repository, const GwString& text, GwString& kept,
                                         GwString& refused)
{
    GwString group;
    // When no group of the repository matches, nothing is stored and the whole text comes back in
    // command form.
    if (!get_group(repository, text, group)) {
        kept = "3" + text;
        return;
    }
    // The group's parameter names are set before GetArrayOfValues cuts the text.
    set_param_names(repository->list_of_param_names(group));
    DynGwStringPtrArray names;
    DynGwStringPtrArray values;
    // The "3" is added and reply_form applied, so a channel-group line is cut in the same form as
    // a command-file line.
    GetArrayOfValues(repository, group, reply_form("3" + text), &names, &values, kept);
    // Names and values are paired only up to the shorter of the two arrays.
    for (int i = 0; i < names.size() && i < values.size(); ++i) {
        const GwString& name = *names.at(i);
        const GwString& value = *values.at(i);
        if (repository->set_value(name, value, true))
            continue;
        // For an unnamed group, refused becomes the group followed by the refused value. For a
        // named group, the first refused value carries its full name and later ones are appended
        // without the group id, so refused reads as one command of the group.
        if (is_unnamed_group(group))
            refused = "3" + group + value;
        else if (refused.isEmpty())
            refused = "3" + name + value;
        else
            refused += remove_group_id(name, group) + value;
    }
}

bool FileRepositoryInterface::ReadSection(EwRepository* repository, const GwString& file, EwExtraCommands* extras,
                                          ScriptFileReader& in, const GwString& section, int& lineNumber)
{
    int status = 0;
    // Occurrence 0 is searched. A missing section is reported together with the file name, and
    // false makes the parameter section's result 0.
    if (!goto_section(in, section, status, lineNumber, 0)) {
        ErrorHandler::show_error(ErrorHandler::GetStr(msg::kSectionMissing, core::kSectionErrors, section) + " " + file);
        return false;
    }
    bool suppressed = false;
    bool anyRefused = false;
    GwString line;
    while (next_section_line(in, line, lineNumber)) {
        GwString text;
        if (!ExtractLine(line, text))
            continue;
        GwString kept;
        GwString refused;
        store_text(repository, text, kept, refused);
        // A line stored completely brings no notice.
        if (kept.isEmpty() && refused.isEmpty())
            continue;
        anyRefused = anyRefused || !refused.isEmpty();
        // A command the repository does not know travels on as an extra command; a value the
        // repository refused never does, or the download would send it past the validation.
        const bool keep = extras && !kept.isEmpty() && CDevRepoIf::IsSafeTelegramText(kept);
        // extras is null for the operating-data sections, so their leftovers are only reported and
        // never queued.
        if (keep)
            extras->add_item(kept);
        const GwString shown = kept.isEmpty() ? refused : refused.isEmpty() ? kept : kept + "\n" + refused;
        const unsigned head = extras ? msg::kBecameExtra : msg::kReadOnlyDropped;
        notify(ErrorHandler::warning(head, 1) + shown + "\n \n" + where_text(file, lineNumber), suppressed);
    }
    // The summary error is shown only for the read-only sections; refused parameter values were
    // already listed in the notices.
    if (!extras && anyRefused)
        ErrorHandler::show_error(ErrorHandler::warning(msg::kValuesRefused));
    return true;
}

bool FileRepositoryInterface::ReadExtraSection(EwExtraCommands* extras, ScriptFileReader& in, const GwString& file,
                                               int& lineNumber)
{
    int status = 0;
    // A missing section or a null extras pointer returns false with no message, and
    // script_to_repository ignores that result.
    if (!extras || !goto_section(in, kExtrasSection, status, lineNumber, 0))
        return false;
    bool suppressed = false;
    GwString line;
    while (next_section_line(in, line, lineNumber)) {
        GwString text;
        if (!ExtractExtrasLine(line, text))
            continue;
        // Only write commands that cannot smuggle a telegram of their own reach the device.
        if (text.startsWith("3") && CDevRepoIf::IsSafeTelegramText(text)) {
            extras->add_item(text);
            continue;
        }
        // Every line that is not a safe write command is reported and dropped.
        notify(ErrorHandler::warning(msg::kBadExtra, 1) + text + "\n \n" + where_text(file, lineNumber), suppressed);
    }
    return true;
}

int FileRepositoryInterface::scriptfile_to_repository(EwExtraCommands* extras, const GwString& file,
                                                      GwMessageBox*& box, const GwString& commandFile)
{
    EwRepository* parameters = parameterRepo();
    // Without a parameter repository the result is 1 before the name is even looked at.
    if (!parameters)
        return 1;
    if (file.isEmpty())
        return 0;
    ScriptFileReader in;
    // The open result is not checked here; a script that cannot be read surfaces when ReadSection
    // cannot find "[Parameter]".
    in.open(file);
    GwString defaultsFile = commandFile;
    // Without an explicit command file, the device's default command file in its device directory
    // is used. With neither a name nor a device, defaults stays unused.
    if (defaultsFile.isEmpty() && m_pDevice)
        defaultsFile = m_pDevice->GetDeviceDir() + m_pDevice->GetDefaultCmdFile();
    ScriptFileReader defaults;
    if (!defaultsFile.isEmpty())
        defaults.open(defaultsFile);
    // defaults is passed only when a name exists; if it did not open, script_to_repository asks
    // whether to go on.
    return script_to_repository(extras, in, file, box, defaultsFile.isEmpty() ? nullptr : &defaults);
}

int FileRepositoryInterface::script_to_repository(EwExtraCommands* extras, ScriptFileReader& in, const GwString& file,
                                                  GwMessageBox*& box, ScriptFileReader* defaults)
{
    EwRepository* parameters = parameterRepo();
    if (!parameters)
        return 1;
    // A box is created only when the caller passed null, and it is left for the caller to hide.
    if (!box)
        box = ErrorHandler::info_msg(ErrorHandler::warning(msg::kReadingScript, 1) + file);

    if (defaults && defaults->is_open()) {
        // The defaults are loaded first with target 0, so every value the script sets overrides
        // them.
        commands_to_repository(*defaults, 0);
    } else if (defaults
               && ErrorHandler::Question(ErrorHandler::error_msg(msg::kCmdFileTitle),
                                         ErrorHandler::error_msg(msg::kCmdFileNotLoaded), kQuestionButtons)
                      == kAnswerNo) {
        // Only the answer "No" abandons reading, destroying the box and returning 0; any other
        // answer reads the script without defaults.
        ErrorHandler::show_data(ErrorHandler::error_msg(msg::kScriptNotRead, 1) + file);
        ErrorHandler::msgbox_destroy(box);
        return 0;
    }

    // Extras are cleared before any section is read, so only this script's extra commands remain.
    if (extras)
        extras->clear_extras();
    int lineNumber = 0;
    // Only the parameter section decides the result; the sections are read in this order with one
    // shared line number.
    int result = ReadSection(parameters, file, extras, in, kParameterSection, lineNumber) ? 1 : 0;
    ReadExtraSection(extras, in, file, lineNumber);
    // Without an operating-data repository there is nowhere to put the read-only sections.
    if (EwRepository* opData = opDataRepo()) {
        ReadSection(opData, file, nullptr, in, kOpDataSection, lineNumber);
        ReadSection(opData, file, nullptr, in, kNotebookSection, lineNumber);
    }
    return result;
}

GwString FileRepositoryInterface::sets_group(DynGwStringPtrArray* groups, const GwString& line)
{
    if (!groups)
        return {};
    // The first group that matches wins, so the order that list_of_names gives decides between
    // overlapping names.
    for (const GwString* group : *groups) {
        if (!group || group->isEmpty())
            continue;
        const int length = group->length();
        // "3{01}GN05" and "{01}3GN05" both name the group "{01}GN".
        const GwString candidate = line.startsWith("{") ? line.left(kChannelPrefixLength) + line.subString(5, length)
                                                        : line.mid(1).left(length);
        if (candidate == *group)
            return *group;
    }
    return {};
}

void FileRepositoryInterface::load_to_repository(DynGwStringPtrArray* lines, int target)
{
    EwRepository* repository = parameterRepo();
    if (!repository || !lines)
        return;
    // The list of group names is owned here and freed on return.
    const std::unique_ptr<DynGwStringPtrArray> groups(repository->list_of_names());
    bool anyRefused = false;
    for (const GwString* line : *lines) {
        if (!line)
            continue;
        const GwString group = sets_group(groups.get(), *line);
        // A line that names no known group is skipped without a notice.
        if (group.isEmpty())
            continue;
        set_param_names(repository->list_of_param_names(group));
        DynGwStringPtrArray names;
        DynGwStringPtrArray values;
        GwString rest;
        GetArrayOfValues(repository, group, reply_form(*line), &names, &values, rest);
        for (int i = 0; i < names.size() && i < values.size(); ++i) {
            const GwString& name = *names.at(i);
            const GwString& value = *values.at(i);
            bool stored = false;
            // Target 0 sets the default and the current value; only set_value decides whether the
            // value counts as refused.
            if (target == 0) {
                repository->set_default(name, value, true);
                stored = repository->set_value(name, value, true);
            } else {
                stored = repository->set_prf_value(name, value, true);
            }
            anyRefused = anyRefused || !stored;
        }
    }
    // One message after all lines, however many values were refused.
    if (anyRefused)
        ErrorHandler::show_error(ErrorHandler::warning(msg::kValuesRefused));
}

int FileRepositoryInterface::commandfile_to_repository(const GwString& file, int target)
{
    // An empty name gives 0 before the repository is checked, so a missing repository gives -1
    // only when a name was given.
    if (file.isEmpty())
        return 0;
    if (!parameterRepo())
        return -1;
    ScriptFileReader in;
    if (!in.open(file))
        return -1;
    commands_to_repository(in, target);
    return 1;
}

void FileRepositoryInterface::commands_to_repository(ScriptFileReader& in, int target)
{
    DynGwStringPtrArray lines;
    GwString line;
    // Only lines starting with "3" or "{" are taken as commands; every other line is ignored.
    while (in.next_line(line))
        if (line.startsWith("3") || line.startsWith("{"))
            lines.appendString(line);
    load_to_repository(&lines, target);
}

// ---- writing

bool FileRepositoryInterface::WriteOneParameter(const GwString& file, const GwString& name)
{
    EwRepository* repository = parameterRepo();
    if (!repository || name.isEmpty())
        return false;
    const GwString value = repository->value(name, true);
    GwString key = name;
    // Every kNoName is removed from the parameter's name to form the script's key.
    key.replaceAll(kNoName, "");
    const GwString head = key + "=";

    ScriptFileReader in;
    if (!in.open(file))
        return false;
    bool anywhere = false;
    // The key is looked for in every line of the file, in any section. WriteParameterEntry then
    // edits only "[Parameter]", so a key found only elsewhere leads to a new line being added
    // there.
    for (int i = 0; i < in.line_count() && !anywhere; ++i)
        anywhere = in.line(i).startsWith(head);
    if (!anywhere)
        return false;
    return WriteParameterEntry(in, file, key, value);
}

bool FileRepositoryInterface::WriteParameterEntry(const GwString& file, const GwString& key, const GwString& value)
{
    ScriptFileReader in;
    if (key.isEmpty() || !in.open(file))
        return false;
    return WriteParameterEntry(in, file, key, value);
}

bool FileRepositoryInterface::WriteParameterEntry(ScriptFileReader& in, const GwString& file, const GwString& key,
                                                  const GwString& value)
{
    const GwString head = key + "=";
    std::vector<GwString> lines;
    // Each line keeps its own terminator, so the rewrite preserves mixed line endings and a last
    // line without a break.
    std::vector<std::string> ends;
    for (int i = 0; i < in.line_count(); ++i) {
        lines.push_back(in.line(i));
        ends.push_back(in.terminator(i));
    }
    int status = 0;
    int header = 0;
    const bool hasSection = goto_section(in, kParameterSection, status, header, 0) == 1;
    // Without the section, first starts past the last line, so the key search finds nothing.
    int first = hasSection ? header : static_cast<int>(lines.size());  // index of the first line after the header
    int end = first;
    // The section ends at the next header or at the end of the file.
    while (end < static_cast<int>(lines.size()) && !is_a_section(lines[static_cast<size_t>(end)]))
        ++end;

    int target = -1;
    for (int i = first; i < end && target < 0; ++i)
        if (lines[static_cast<size_t>(i)].startsWith(head))
            target = i;
    if (target >= 0) {
        // Only the value changes: its comment and the blanks before it stay.
        GwString& line = lines[static_cast<size_t>(target)];
        // Example: for "A=1   ; c" and value 2, valueEnd backs over the blanks to just after "1",
        // giving "A=2   ; c". The max keeps an empty old value from cutting into the key.
        const int comment = ScriptFileReader::comment_start(line);
        int valueEnd = comment < 0 ? line.length() : comment;
        while (valueEnd > head.length() && (line.at(valueEnd - 1) == ' ' || line.at(valueEnd - 1) == '\t'))
            --valueEnd;
        line = head + value + line.mid(std::max(valueEnd, head.length()));
    } else {
        auto at = [&](int i) { return static_cast<size_t>(i); };
        if (!hasSection) {
            // A last line without a break gets one before the new header is appended; the new
            // section then starts empty at the end.
            if (!lines.empty() && ends.back().empty())
                ends.back() = kLineBreak;
            lines.emplace_back(kParameterSection);
            ends.emplace_back(kLineBreak);
            first = end = static_cast<int>(lines.size());
        }
        // After the section's last non-empty line.
        int insert = end;
        // The new line goes before trailing empty lines, so the blank lines before the next header
        // stay in place.
        while (insert > first && lines[at(insert - 1)].isEmpty())
            --insert;
        // The line before the insertion gets a break if it had none, which can only be the file's
        // last line.
        if (insert > 0 && ends[at(insert - 1)].empty())
            ends[at(insert - 1)] = kLineBreak;
        lines.insert(lines.begin() + insert, head + value);
        ends.insert(ends.begin() + insert, kLineBreak);
    }

    // QSaveFile writes to a temporary file; cancelWriting after a short write, or a failed commit,
    // leaves the old file in place.
    QSaveFile out(file.toQString());
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string bytes = lines[i].str() + ends[i];
        if (out.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

GwString FileRepositoryInterface::template_path(const GwString& tpl) const
{
    if (!tpl.isEmpty())
        return tpl;
    // An empty tpl falls back to the device directory plus kTemplateFile; without a device, only
    // the template's file name is used.
    return (m_pDevice ? m_pDevice->GetDeviceDir() : GwString()) + kTemplateFile;
}

bool FileRepositoryInterface::write_extras_to_file(QSaveFile& out, DynGwStringPtrArray* lines)
{
    if (!lines)
        return true;
    bool suppressed = false;
    bool ok = true;
    for (const GwString* line : *lines) {
        if (!line)
            continue;
        // Every line gets its group notice under one shared flag; a failed write does not stop the
        // later lines but keeps ok false.
        notice_extra_of_group(*line, suppressed);
        ok = write_line(out, *line) && ok;
    }
    return ok;
}

int FileRepositoryInterface::repository_to_scriptfile(EwExtraCommands* extras, const GwString& file, int mode,
                                                      const GwString& tpl)
{
    const GwString templatePath = template_path(tpl);
    EwRepository* parameters = parameterRepo();
    return write_from_template(
        templatePath, file,
        [&](QSaveFile& out) { return !extras || write_extras_to_file(out, extras->item_list()); },
        [&](const GwString& line) {
            // Each template line is instantiated from both repositories and then type-corrected; a
            // missing extras list counts as written.
            return apply_type_corrections(instantiate_line(parameters, opDataRepo(), line, templatePath, mode));
        });
}
