/*
 * Fills template lines with values from the parameter and operating-data repositories, and writes
 * whole script files from templates. instantiate_line splits a line at its key mark and tries the
 * special words first. It then calls find_parameter, which handles the unnamed groups before
 * searching the parameter repository and then the operating data. write_from_template passes each
 * line through a caller's text function into a QSaveFile and commits only when every write
 * succeeded. The date text, the type corrections and the group notice serve the callers of these.
 */
#include "views/CTemplateIf.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwClock.h"
#include "views/ScriptFileConstants.h"
#include "views/ScriptFileReader.h"

#include <QSaveFile>

#include <ctime>

namespace {

using namespace scriptfile;

GwString without_channel_prefix(const GwString& key)
{
    // A key starting with "{" carries a channel prefix of kChannelPrefixLength characters, which
    // is dropped before the group is compared.
    return key.startsWith("{") ? key.mid(kChannelPrefixLength) : key;
}

bool is_unnamed_group_key(const GwString& key)
{
    const GwString bare = without_channel_prefix(key);
    for (const char* group : kUnnamedGroups)
        if (bare.startsWith(group))
            return true;
    return false;
}

// Removes `count` characters at `at`; a removal that would reach past the end changes nothing.
GwString without(const GwString& line, int at, int count)
{
    // When a find found nothing, at is -1, so the line is left as it was.
    if (at < 0 || at + count > line.length())
        return line;
    GwString result = line;
    result.remove(at, count);
    return result;
}

bool is_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

CTemplateIf::CTemplateIf(CDevRepoIf* device, const RepositorySource* repositories)
    : m_pDevice(device), m_pRepositories(repositories)
{
}

CTemplateIf::~CTemplateIf() = default;

GwString CTemplateIf::date_text(long long secondsSinceEpoch)
{
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    // A time that localtime_r cannot convert gives an empty text. The "% 7" and "% 12" keep the
    // indexes inside the name tables.
    if (!localtime_r(&seconds, &local))
        return {};
    return GwString::format("%s %s %02d %02d:%02d:%02d %04d", kDays[local.tm_wday % 7], kMonths[local.tm_mon % 12],
                            local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
}

bool CTemplateIf::tpl_special_cases(EwRepository* opData, const GwString& key, GwString& result,
                                    const GwString& source)
{
    // The prefixes are tested in order and the first match wins. "Version" without operating data
    // falls through to false, so instantiate_line then looks it up as a parameter.
    if (key.startsWith("Date"))
        result = date_text(GwClock::wall_ms() / 1000);
    else if (key.startsWith("From"))
        result = GwString(kProgramName) + " " + gb_InitMgr->version_number();
    else if (key.startsWith("Type"))
        result = m_pDevice ? m_pDevice->GetShortDeviceName() : GwString();
    else if (key.startsWith("Version") && opData)
        result = opData->value(kVersionParameter, true);
    else if (key.startsWith("Created_by"))
        result = "'" + source + "'";
    else
        return false;
    return true;
}

EwRepository* CTemplateIf::find_parameter(EwRepository* parameters, EwRepository* opData, const GwString& key,
                                          GwString& name, int& length)
{
    if (is_unnamed_group_key(key)) {
        // The single parameter of these groups is named after the group alone.
        const int prefix = key.startsWith("{") ? kChannelPrefixLength : 0;
        // These groups match on the first two key characters after any prefix: a key "AB..." gives
        // length 2 and the name "AB" followed by kNoName. Such a name is always looked up in the
        // parameter repository.
        length = prefix + 2;
        name = key.left(length) + kNoName;
        return parameters;
    }
    // The parameter repository is searched before the operating data, so a name that both hold
    // takes its value from the parameters.
    if (get_param(parameters, key, name, length))
        return parameters;
    if (opData && get_param(opData, key, name, length))
        return opData;
    return nullptr;
}

GwString CTemplateIf::instantiate_line(EwRepository* parameters, EwRepository* opData, const GwString& line,
                                       const GwString& source, int mode)
{
    const int mark = line.find(GwString(kKeyMark));
    // Without a parameter repository, even a line with the key mark stays unchanged. The key is
    // everything after the two mark characters.
    if (!parameters || mark < 0)
        return line;
    const GwString before = line.left(mark);
    const GwString key = line.mid(mark + 2);

    GwString special;
    // A special word replaces the rest of the line, so any text after the word is dropped.
    if (tpl_special_cases(opData, key, special, source))
        return before + special;

    GwString name;
    int length = 0;
    EwRepository* where = find_parameter(parameters, opData, key, name, length);
    // A key that no repository knows keeps its whole line, prefixed with ";".
    if (!where)
        return ";" + line;
    const GwString value = mode <= 0 ? where->value(name, true) : where->prf_value(name, true);
    // Only the matched length of the key is replaced, and what follows it on the line stays: a
    // matched length of 4 on the key "ABCD;x" keeps ";x".
    return before + value + key.mid(length);
}

GwString CTemplateIf::apply_type_corrections(const GwString& line)
{
    // The first correction removes the first '_' of the whole line together with the character
    // after it, so "Type=1ab_3" becomes "Type=1ab".
    GwString result = line;
    // A type written with "_3..." (an old spelling of the camera readers' line variants) loses the
    // underscore and the character after it.
    if (result.contains("Type=1") && result.contains("_3"))
        result = without(result, result.find('_'), 2);
    // The camera readers' line variants (MPT172-3L) are written as their base type with "-".
    if (result.contains("MPT1") && result.contains("Type=") && result.contains("-3")) {
        // In "Type=MPT172-3L" the first '-' is followed by '3' and the letter 'L', so both go and
        // the line becomes "Type=MPT172-". The bound check keeps at(dash + 2) inside the line.
        const int dash = result.find('-');
        if (dash > 0 && dash + 2 < result.length() && result.at(dash + 1) == '3' && is_letter(result.at(dash + 2)))
            result = without(result, dash + 1, 2);
    }
    return result;
}

bool CTemplateIf::write_line(QSaveFile& out, const GwString& line)
{
    const GwString bytes = line + kLineBreak;
    // A short write counts as a failure, and so does a write error.
    return out.write(bytes.c_str(), bytes.length()) == bytes.length();
}

int CTemplateIf::write_from_template(const GwString& templatePath, const GwString& file,
                                     const std::function<bool(QSaveFile&)>& extras,
                                     const std::function<GwString(const GwString&)>& text)
{
    // This is checked before the name, so a missing parameter repository reports 1 even for an
    // empty name, and nothing is written.
    if (!parameterRepo())
        return 1;
    if (file.isEmpty())
        return 0;
    ScriptFileReader in;
    if (!in.open(templatePath)) {
        ErrorHandler::show_data(ErrorHandler::error_msg(msg::kTemplateMissing, 1) + templatePath + "\n"
                                + ErrorHandler::error_msg(msg::kScriptNotWritten, 1) + file);
        return 0;
    }
    // The old file stays until the new one is complete.
    QSaveFile out(file.toQString());
    // This failure returns -1 without a message, unlike the missing template.
    if (!out.open(QIODevice::WriteOnly))
        return -1;
    GwMessageBox* box = ErrorHandler::info_msg(ErrorHandler::warning(msg::kWritingScript, 1) + file);
    bool ok = true;
    GwString line;
    // The loop stops at the first failed write or failed extras call. The extras line is handed to
    // extras, never to text.
    while (ok && in.next_line(line))
        ok = is_extras_insertion_point(line) ? extras(out) : write_line(out, text(line));
    // A trailing line break in the template is reproduced as a final empty line.
    if (ok && in.ends_with_line_break())
        ok = write_line(out, GwString());
    // The box is removed on both outcomes, before the file is cancelled or committed.
    ErrorHandler::msgbox_destroy(box);
    if (!ok) {
        // cancelWriting discards the new content, so the old file is left untouched.
        out.cancelWriting();
        return -1;
    }
    return out.commit() ? 1 : -1;
}

void CTemplateIf::notice_extra_of_group(const GwString& command, bool& suppressed)
{
    GwString group;
    // The command's first character is dropped before its group is looked up. Once the flag is
    // set, no more notices appear for the caller that holds it.
    if (suppressed || !get_group(parameterRepo(), command.mid(1), group))
        return;
    const GwString text = ErrorHandler::warning(msg::kExtraOfGroup, 1) + command + "\n"
                          + ErrorHandler::warning(msg::kExtraOfGroupEnd) + group;
    // Only the "for all" answer sets the flag; any other answer lets the next notice show.
    if (ErrorHandler::MsgOKForAll(text) == kAnswerForAll)
        suppressed = true;
}
