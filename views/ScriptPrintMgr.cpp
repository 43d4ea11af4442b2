/*
 * Fills the report templates with the device's parameter and operating-data values and sends each
 * filled line to the printer or into an RTF file. The constructor picks the print and RTF
 * templates for the current language. instantiate_line splits a template line into tokens with
 * get_next_token, and handle_key_token sends key words to the condition, translation and index
 * handlers and any other key to a plain look-up through get_repository_parameter. m_iOutput is
 * state shared across lines: IF and CONTAINS set it, ELSE inverts it, ENDIF turns it on, and each
 * report starts with it on. Repo2Printer lays the lines out on pages, while repository_to_rtffile
 * gives instantiate_line to write_from_template with m_bRtf set, so values are escaped.
 */
#include "views/ScriptPrintMgr.h"

#include "core/ErrorHandler.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "core/TextFunctions.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwCore.h"
#include "kit/GwPrinterDCEx.h"
#include "platform/SafePath.h"
#include "views/CFileSelector.h"
#include "views/ReportConstants.h"
#include "views/ScriptFileConstants.h"
#include "views/ScriptFileReader.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <memory>

// When not empty, printed at the left of every page header.
GwString g_sPrintComment;

namespace {

using namespace report;

// A key token starts with "$$"; a rest token starts at ";" and takes the remainder of the line; a
// text token is everything else.
enum TokenKind : unsigned { kKeyToken = 0, kRestToken = 1, kTextToken = 2 };
enum TokenResult { kToken = 1, kLineEnd = 2 };
// Results of get_next_parameter: kFirst ends the first argument at a comma at depth 1, kMore a
// later one, kLast the argument closed by the outer ")", kEnd means no more text.
enum ArgumentResult { kMore = 1, kEnd = 2, kFirst = 3, kLast = 4 };

bool starts_key(const GwString& line, unsigned at)
{
    // Two characters must remain, so a "$" in the last position is plain text.
    return at + 1 < static_cast<unsigned>(line.length()) && line.at(static_cast<int>(at)) == '$'
           && line.at(static_cast<int>(at) + 1) == '$';
}

// The template text from `first` up to (not including) `end`.
GwString span(const GwString& line, unsigned first, unsigned end)
{
    return end > first ? line.mid(static_cast<int>(first)).left(static_cast<int>(end - first)) : GwString();
}

// A position number: decimal digits from the start; anything else reads as 0.
int position_number(const GwString& text)
{
    long long value = 0;
    // "12abc" gives 12 and "x1" gives 0; the cap at 2^30 keeps a long run of digits from
    // overflowing int.
    for (int i = 0; i < text.length() && text.at(i) >= '0' && text.at(i) <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text.at(i) - '0'), 1 << 30);
    return static_cast<int>(value);
}

// The value's characters from `first` to `last` (0-based, both included); what lies outside the
// value is left out.
GwString cut(const GwString& value, int first, int last)
{
    // Value "ABCDEF" with 2 and 3 gives "CD"; with 2 and 10, last is clamped to 5 and gives
    // "CDEF".
    first = std::max(first, 0);
    last = std::min(last, value.length() - 1);
    return last >= first ? value.subString(first, last) : GwString();
}

// The text of the last matching key of the pairs args[from], args[from + 1], ... before the last
// argument; true when one matched.
bool decoded(const DynGwStringPtrArray& args, int from, const GwString& value, GwString& text)
{
    bool found = false;
    // The last argument is the fallback and never a key: args [P,1,one,2,two,other] from 1 test
    // the pairs (1,one) and (2,two), and a later match overwrites an earlier one.
    for (int i = from; i + 1 < args.size() - 1; i += 2)
        if (*args.at(i) == value) {
            text = *args.at(i + 1);
            found = true;
        }
    return found;
}

// Owns the list that get_parameter_list fills and deletes it when the handler's scope ends.
struct ArgumentList {
    DynGwStringPtrArray* list = nullptr;
    ~ArgumentList() { delete list; }
    int size() const { return list ? list->size() : 0; }
    const GwString& operator[](int i) const { return *list->at(i); }
};

// The information box for the life of the scope.
class InfoBox {
public:
    explicit InfoBox(const GwString& text) : m_pBox(ErrorHandler::info_msg(text)) {}
    ~InfoBox()
    {
        if (m_pBox)
            ErrorHandler::msgbox_destroy(m_pBox);
    }
    InfoBox(const InfoBox&) = delete;
    InfoBox& operator=(const InfoBox&) = delete;

private:
    GwMessageBox* m_pBox;
};

// The parent's main dialog is disabled while the printer is chosen, and enabled again on every way
// out.
class DisabledWhileChoosing {
public:
    // Without a parent, or when the parent has no main dialog, nothing is disabled.
    explicit DisabledWhileChoosing(GwCore* parent) : m_pChild(parent ? parent->child(kMainDialog) : nullptr)
    {
        if (m_pChild)
            m_pChild->disable();
    }
    ~DisabledWhileChoosing() { release(); }
    // An early release enables the dialog at once; the pointer is cleared, so a second call and
    // the destructor do nothing.
    void release()
    {
        if (m_pChild)
            m_pChild->enable();
        m_pChild = nullptr;
    }
    DisabledWhileChoosing(const DisabledWhileChoosing&) = delete;
    DisabledWhileChoosing& operator=(const DisabledWhileChoosing&) = delete;

private:
    GwCore* m_pChild;
};

// The file name without its folders ("/" or "\").
GwString last_path_part(const GwString& file)
{
    // findLast gives -1 when the character is absent, so a name without folders comes back whole;
    // "C:\a\b.scl" gives "b.scl".
    const int cut = std::max(file.findLast('/'), file.findLast('\\'));
    return file.mid(cut + 1);
}

}  // namespace

ScriptPrintMgr::ScriptPrintMgr(CDevRepoIf* device, const RepositorySource* repositories)
    : CTemplateIf(device, repositories), m_pcoPrinter(std::make_unique<GwPrinterDCEx>()),
      m_iTopMargin(kTopMargin), m_iLeftMargin(kLeftMargin), m_iBottomMargin(kBottomMargin)
{
    // The templates are chosen once here; ChooseTemplates picks them again when called.
    ChooseTemplates();
}

void ScriptPrintMgr::ChooseTemplates()
{
    // Without a device the folder is empty and the template names are relative.
    const GwString folder = m_pDevice ? m_pDevice->GetDeviceDir() : GwString();
    m_sPrintTemplate = choose_template(folder, kPrintPrefix);
    m_sRtfTemplate = choose_template(folder, kRtfPrefix);
}

ScriptPrintMgr::~ScriptPrintMgr() = default;

GwString ScriptPrintMgr::choose_template(const GwString& folder, const char* prefix)
{
    const GwString language = gb_InitMgr->get_language();
    // The language code comes from the settings: only a plain name may become part of a path.
    if (platform::isPlainName(language.str())) {
        const GwString own = folder + prefix + language + kTemplateExtension;
        if (QFile::exists(own.toQString()))
            return own;
    }
    // With folder "dev/" and prefix "prt_", the language file "dev/prt_" + code + ".tpl" is used
    // if it exists; otherwise the neutral name is returned without checking it, and a missing file
    // shows up when it is opened.
    return folder + prefix + kNeutralLanguage + kTemplateExtension;
}

// ---------------------------------------------------------------------------------------------
// the report language

GwString ScriptPrintMgr::instantiate_line(EwRepository* parameters, EwRepository* opData, const GwString& line,
                                          const GwString& source, int mode)
{
    // Without a parameter repository the line comes back unfilled.
    if (!parameters)
        return line;
    if (line.isEmpty())
        return {};
    m_pParameters = parameters;
    m_pOpData = opData;
    m_sSource = source;
    // m_uPos is the cursor over the line, shared by get_next_token and get_next_parameter: a
    // handler reading its arguments moves it past them, so they are not read again as text.
    m_uPos = 0;
    GwString result;
    unsigned kind = 0;
    unsigned start = 0;
    GwString token;
    while (get_next_token(line, kind, start, token) == kToken) {
        const GwString output = handle_token(line, kind, start, token, mode);
        // Conditions are seen while output is off; what they switch applies to their own token.
        if (m_iOutput)
            result += output;
    }
    m_uPos = 0;
    return result;
}

bool ScriptPrintMgr::is_token_separator(const GwString& line, unsigned at)
{
    return line.at(static_cast<int>(at)) == ';' || starts_key(line, at);
}

bool ScriptPrintMgr::is_key_token_separator(const GwString& line, unsigned at)
{
    const char c = line.at(static_cast<int>(at));
    // Besides ";" and "$$", a key also ends at white space or "(", so "$$IF(A,1)" gives the key
    // "IF" with the cursor left on "(".
    return is_white_space(c) || c == '(' || c == ';' || starts_key(line, at);
}

int ScriptPrintMgr::get_next_token(const GwString& line, unsigned& kind, unsigned& start, GwString& token)
{
    const auto length = static_cast<unsigned>(line.length());
    if (m_uPos >= length)
        return kLineEnd;
    start = m_uPos;
    if (starts_key(line, m_uPos)) {
        kind = kKeyToken;
        m_uPos += 2;
        while (m_uPos < length && !is_key_token_separator(line, m_uPos))
            ++m_uPos;
        token = span(line, start + 2, m_uPos);
        // One blank after a key is swallowed: "$$P1 x" gives the value of P1 followed by "x".
        if (m_uPos < length && is_white_space(line.at(static_cast<int>(m_uPos))))
            ++m_uPos;
    } else if (line.at(static_cast<int>(m_uPos)) == ';') {
        // Once a ";" is reached, the rest of the line is copied as it stands, and no key in it is
        // filled.
        kind = kRestToken;
        m_uPos = length;
        token = line.mid(static_cast<int>(start));
    } else {
        kind = kTextToken;
        while (m_uPos < length && !is_token_separator(line, m_uPos))
            ++m_uPos;
        token = span(line, start, m_uPos);
    }
    return kToken;
}

GwString ScriptPrintMgr::handle_token(const GwString& line, unsigned kind, unsigned start, const GwString& token,
                                      int mode)
{
    return kind == kKeyToken ? handle_key_token(line, start, token, mode) : token;
}

GwString ScriptPrintMgr::handle_key_token(const GwString& line, unsigned start, const GwString& key, int mode)
{
    GwString special;
    // tpl_special_cases is asked before the key words and the repositories; when it answers, its
    // text is used, escaped in RTF mode.
    if (tpl_special_cases(m_pOpData, key, special, m_sSource))
        return value_text(special);
    if (key == kIf)
        return handle_if(line, mode);
    if (key == kContains)
        return HandleContains(line, mode);
    if (key == kElse)
        return handle_else();
    if (key == kEndIf)
        return handle_endif();
    if (key == kDecode)
        return handle_decode(line, start, mode);
    if (key == kDecodeIndex)
        return handle_decode_index(line, start, mode);
    if (key == kIndex)
        return handle_index(line, start, mode, false);
    if (key == kIndexChar)
        return handle_index_char(line, start, mode);
    // Any other key is taken as a parameter name.
    return handle_default(line, start, key, mode);
}

GwString ScriptPrintMgr::handle_error(const GwString& line, unsigned start) const
{
    // The error text is the raw template text from "$$" to where parsing stopped; an unclosed "("
    // moves the cursor to the end of the line, so the rest of the line is shown.
    return span(line, start, std::min(m_uPos, static_cast<unsigned>(line.length())));
}

GwString ScriptPrintMgr::handle_if(const GwString& line, int mode)
{
    ArgumentList args;
    GwString value;
    // A broken condition hides what follows: its error text is not shown either.
    m_iOutput = 0;
    // IF needs a parameter and at least one value: "$$IF(P,1,2)" turns output on when P's value is
    // exactly "1" or "2". On any failure output stays off until ELSE or ENDIF.
    if (get_parameter_list(line, args.list) != 1 || args.size() < 2
        || !get_repository_parameter(mode, line, args[0], value))
        return {};
    for (int i = 1; i < args.size(); ++i)
        if (args[i] == value)
            m_iOutput = 1;
    return {};
}

GwString ScriptPrintMgr::HandleContains(const GwString& line, int mode)
{
    ArgumentList args;
    GwString value;
    m_iOutput = 0;
    if (get_parameter_list(line, args.list) != 1 || args.size() < 2
        || !get_repository_parameter(mode, line, args[0], value))
        return {};
    // Each text is compared only at positions that are multiples of its length: with value "ABCD",
    // "CD" matches at 2, but "BC" is never compared at 1, so it does not match.
    for (int i = 1; i < args.size(); ++i) {
        const GwString& text = args[i];
        if (text.isEmpty()) {
            // The empty text stands for the empty value.
            if (value.isEmpty())
                m_iOutput = 1;
            continue;
        }
        const int length = text.length();
        for (int at = 0; at < value.length(); at += length)
            if (value.mid(at).left(length) == text)
                m_iOutput = 1;
    }
    return {};
}

GwString ScriptPrintMgr::handle_else()
{
    // This inverts whatever state stands, so a second ELSE switches back.
    m_iOutput = m_iOutput ? 0 : 1;
    return {};
}

GwString ScriptPrintMgr::handle_endif()
{
    // ENDIF turns output on whatever conditions came before it.
    m_iOutput = 1;
    return {};
}

GwString ScriptPrintMgr::handle_decode(const GwString& line, unsigned start, int mode)
{
    ArgumentList args;
    GwString value;
    // A parameter, key/text pairs and one fallback make an even count:
    // "$$DECODE(P,0,off,1,on,unknown)" gives "on" for value "1" and "unknown" for "7".
    if (get_parameter_list(line, args.list) != 1 || args.size() < 2 || args.size() % 2 != 0
        || !get_repository_parameter(mode, line, args[0], value))
        return handle_error(line, start);
    return translation(*args.list, 1, value, line, start, mode);
}

GwString ScriptPrintMgr::handle_decode_index(const GwString& line, unsigned start, int mode)
{
    ArgumentList args;
    GwString value;
    // Parameter, first and last position, pairs and fallback: "$$DECODE_INDEX(P,0,1,AB,yes,no)"
    // with value "ABCD" compares "AB" and gives "yes". With four arguments there are no pairs and
    // the fallback is always used.
    if (get_parameter_list(line, args.list) != 1 || args.size() < 4 || args.size() % 2 != 0
        || !get_repository_parameter(mode, line, args[0], value))
        return handle_error(line, start);
    const GwString piece = cut(value, position_number(args[1]), position_number(args[2]));
    return translation(*args.list, 3, piece, line, start, mode);
}

GwString ScriptPrintMgr::translation(const DynGwStringPtrArray& args, int firstKey, const GwString& value,
                                     const GwString& line, unsigned start, int mode)
{
    GwString text;
    // A matched translation is template text and goes out without RTF escaping.
    if (decoded(args, firstKey, value, text))
        return text;
    const GwString& fallback = *args.at(args.size() - 1);
    // A fallback "$$NAME" gives the value of NAME, and an unknown NAME gives the error text; "$$"
    // alone is plain text because the length must exceed 2.
    if (fallback.length() > 2 && fallback.startsWith(scriptfile::kKeyMark)) {
        GwString named;
        if (!get_repository_parameter(mode, line, fallback.mid(2), named))
            return handle_error(line, start);
        return value_text(named);
    }
    return fallback;
}

GwString ScriptPrintMgr::handle_index(const GwString& line, unsigned start, int mode, bool asCharacter)
{
    ArgumentList args;
    GwString value;
    // "$$INDEX(P,2,3)" with value "ABCDEF" gives "CD"; with asCharacter the piece also passes
    // through Hex2Token unless it is empty.
    if (get_parameter_list(line, args.list) != 1 || args.size() != 3
        || !get_repository_parameter(mode, line, args[0], value))
        return handle_error(line, start);
    const GwString piece = cut(value, position_number(args[1]), position_number(args[2]));
    return value_text(asCharacter && !piece.isEmpty() ? Hex2Token(piece) : piece);
}

GwString ScriptPrintMgr::handle_default(const GwString& line, unsigned start, const GwString& key, int mode)
{
    GwString value;
    if (!get_repository_parameter(mode, line, key, value))
        return handle_error(line, start);
    return value_text(value);
}

GwString ScriptPrintMgr::value_text(const GwString& value) const
{
    // Only values are escaped in RTF mode, never the template's own text.
    return m_bRtf ? rtf_escape(value) : value;
}

int ScriptPrintMgr::get_next_parameter(const GwString& line, GwString*& argument)
{
    argument = nullptr;
    const auto length = static_cast<unsigned>(line.length());
    if (m_uPos >= length)
        return kEnd;
    bool first = false;
    unsigned begin = m_uPos;
    // m_iDepth counts parentheses and only commas at depth 1 split, so "$$IF(A,(1,2),3)" gives
    // "A", "(1,2)" and "3". Each argument is allocated with new and handed to the caller.
    for (unsigned i = m_uPos; i < length; ++i) {
        const char c = line.at(static_cast<int>(i));
        int result = 0;
        if (c == '(') {
            if (m_iDepth++ == 0) {
                first = true;
                begin = i + 1;
            }
        } else if (c == ')') {
            if (--m_iDepth == 0)
                result = kLast;
        } else if (c == ',' && m_iDepth == 1) {
            result = first ? kFirst : kMore;
        }
        if (result) {
            argument = new GwString(span(line, begin, i));
            m_uPos = i + 1;
            return result;
        }
    }
    // Without a closing ")" the cursor moves to the end of the line, so nothing after the key is
    // printed as text.
    m_uPos = length;
    return kEnd;
}

int ScriptPrintMgr::get_parameter_list(const GwString& line, DynGwStringPtrArray*& list)
{
    // Any list from an earlier call is freed, and the depth starts at 0 for this key.
    delete list;
    list = new DynGwStringPtrArray(10, 10);
    m_iDepth = 0;
    GwString* argument = nullptr;
    int result = get_next_parameter(line, argument);
    // If no "(" follows the key, the first result is kEnd and the key has no argument list.
    if (result != kFirst && result != kLast) {
        delete argument;
        return 0;
    }
    list->append(argument);
    while (result == kFirst || result == kMore) {
        result = get_next_parameter(line, argument);
        if (!argument)
            break;
        list->append(argument);
    }
    // 1 only when the outer ")" was reached; otherwise the partial list stays for ArgumentList to
    // free.
    return result == kLast ? 1 : 0;
}

void ScriptPrintMgr::get_repository_parameter_name(const GwString& key, GwString& name)
{
    name = key;
    // "GN", "BT" and "FD" are looked up with kNoName appended ("GN" becomes "GNNONAME"); any other
    // key is used as given.
    for (const char* group : scriptfile::kUnnamedGroups)
        if (key == group)
            name = key + scriptfile::kNoName;
}

int ScriptPrintMgr::exist_repository_parameter(EwRepository* repository, const GwString& name)
{
    if (!repository)
        return 0;
    for (int i = 0; i < repository->size(); ++i) {
        const EwDataSet* group = repository->at(i);
        // A group answers when the name begins with the group's name and the group knows its type;
        // the first such group wins.
        if (group && name.startsWith(group->get_name()) && group->GetTypePtr(name))
            return 1;
    }
    return 0;
}

int ScriptPrintMgr::get_repository_parameter(int mode, const GwString& line, const GwString& key, GwString& value)
{
    (void)line;
    GwString name;
    get_repository_parameter_name(key, name);
    EwRepository* where = nullptr;
    // Parameters are searched before operating data, so a name in both resolves to the parameter.
    if (exist_repository_parameter(m_pParameters, name))
        where = m_pParameters;
    else if (exist_repository_parameter(m_pOpData, name))
        where = m_pOpData;
    // Only a key that neither repository knows falls back to the device name.
    if (!where && key == kModel && m_pDevice) {
        // The model as the pages compare it when they pick a unit.
        value = m_pDevice->GetDeviceName();
        return 1;
    }
    if (!where)
        return 0;
    const GwString type = where->type(name);
    const bool displayForm = std::any_of(std::begin(kDisplayFormTypes), std::end(kDisplayFormTypes),
                                         [&type](const char* t) { return type == t; });
    // mode <= 0 reads value, otherwise prf_value; the flag is true for every type outside
    // kDisplayFormTypes, so an "INT" parameter gets false.
    value = mode <= 0 ? where->value(name, !displayForm) : where->prf_value(name, !displayForm);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// the printed report

void ScriptPrintMgr::init_for_print()
{
    GwPrinterDCEx& dc = *m_pcoPrinter;
    dc.select_font(kBodyFont);
    int width = 0;
    int height = 0;
    dc.text_extent(kCellSample, &width, &height);
    // A sample 520 units wide gives cells 10 wide; both sizes are at least 1, so the divisions
    // below cannot divide by zero.
    m_dCellWidth = std::max(1.0, static_cast<double>(width) / kCellSampleLength);
    m_dLineHeight = std::max(1, height);
    m_iColumns = static_cast<int>(dc.width_resolution() / m_dCellWidth);
    m_iLines = static_cast<int>(dc.height_resolution() / m_dLineHeight);
    // The body lines are the page's lines without the margins: 80 lines give 66.
    m_iBodyLines = m_iLines - m_iTopMargin - m_iBottomMargin;
    dc.set_world(-m_iLeftMargin, -m_iTopMargin, m_iColumns - m_iLeftMargin, m_iLines - m_iBottomMargin);
    dc.set_alignment(GwALIGN_LEFT);
    m_iPage = 0;
    // With 480 columns the centre is 240 - 7 = 233, and the right-aligned header text ends at 466,
    // leaving a right margin as wide as the left one.
    m_dCentre = m_iColumns / 2 - m_iLeftMargin;
}

void ScriptPrintMgr::init_page(const GwString& file)
{
    GwPrinterDCEx& dc = *m_pcoPrinter;
    dc.start_page();
    // The header comes before the page count is raised and the footer after it, so the footer
    // shows the new page's number.
    PrintHeader(file);
    ++m_iPage;
    m_iLine = 1;
    PrintFooter();
    // Header and footer switch font and alignment, so the body's font and alignment are set again.
    dc.select_font(kBodyFont);
    dc.set_alignment(GwALIGN_LEFT);
}

void ScriptPrintMgr::PrintHeader(const GwString& file)
{
    GwPrinterDCEx& dc = *m_pcoPrinter;
    dc.select_font(kHeaderFont);
    dc.set_alignment(GwALIGN_LEFT);
    if (!g_sPrintComment.isEmpty())
        dc.text_out(1, -1, g_sPrintComment);
    GwString right = last_path_part(file);
    // The file name, company and user are joined by "/" and empty parts are skipped: "b.scl" with
    // company C and no user gives "b.scl/C".
    for (const GwString& part : {gb_InitMgr->GetCompany(), gb_InitMgr->GetUser()}) {
        if (part.isEmpty())
            continue;
        if (!right.isEmpty())
            right += "/";
        right += part;
    }
    dc.set_alignment(GwALIGN_RIGHT);
    if (!right.isEmpty())
        dc.text_out(2 * m_dCentre, -1, right);
}

void ScriptPrintMgr::PrintFooter()
{
    GwPrinterDCEx& dc = *m_pcoPrinter;
    dc.select_font(kHeaderFont);
    dc.set_alignment(GwALIGN_CENTER);
    // One line below the body, as in "- 3 -".
    dc.text_out(m_dCentre, m_iBodyLines + 1, "- " + GwString::number(m_iPage) + " -");
}

void ScriptPrintMgr::make_room(const GwString& file)
{
    // The next page starts only when a line needs it, so a report never ends on an empty page.
    if (m_iLine < m_iBodyLines)
        return;
    m_pcoPrinter->end_page();
    init_page(file);
}

void ScriptPrintMgr::print_body_line(const GwString& text, const GwString& file)
{
    make_room(file);
    // An empty line takes a line but draws nothing.
    if (!text.isEmpty())
        m_pcoPrinter->text_out(1, m_iLine, text);
    ++m_iLine;
}

void ScriptPrintMgr::print_extras(DynGwStringPtrArray* lines, const GwString& file)
{
    if (!lines)
        return;
    bool suppressed = false;
    for (const GwString* command : *lines) {
        if (!command)
            continue;
        // One suppressed flag runs through notice_extra_of_group for the whole list; each command
        // is printed either way.
        notice_extra_of_group(*command, suppressed);
        print_body_line(*command, file);
    }
}

int ScriptPrintMgr::Repo2Printer(EwExtraCommands* extras, GwCore* parent, int mode, const GwString& file)
{
    // Every report starts with output on, whatever condition the last one left open.
    m_iOutput = 1;
    m_bRtf = false;
    m_bPrinted = false;
    ScriptFileReader in;
    // The template is opened before the printer dialog, so a missing template is reported without
    // asking for a printer.
    const bool opened = in.open(m_sPrintTemplate);
    DisabledWhileChoosing choosing(parent);
    if (!opened) {
        // The dialog is enabled again before the error message is shown.
        choosing.release();
        ErrorHandler::show_error(ErrorHandler::error_msg(scriptfile::msg::kTemplateMissing, 1) + m_sPrintTemplate + "\n"
                                 + ErrorHandler::error_msg(msg::kNothingPrinted));
        return 0;
    }
    GwPrinterDCEx& dc = *m_pcoPrinter;
    const bool chosen = dc.print_dialog(parent);
    choosing.release();
    // A cancelled printer dialog is no error: 1 is returned, nothing printed and m_bPrinted stays
    // false.
    if (!chosen)
        return 1;
    if (!dc.start_doc(kJobName)) {
        ErrorHandler::show_error(ErrorHandler::error_msg(msg::kJobNotStarted));
        return 0;
    }
    InfoBox box(ErrorHandler::error_msg(msg::kPrinting));
    // The parameter repository is fetched once per report, the operating data again for each line.
    EwRepository* parameters = parameterRepo();
    init_for_print();
    init_page(file);
    GwString line;
    while (in.next_line(line)) {
        // The marking line is replaced by the extra commands and is not printed itself.
        if (is_extras_insertion_point(line)) {
            if (extras)
                print_extras(extras->item_list(), file);
            continue;
        }
        // A blank template line prints a blank line, while a filled line that comes out empty
        // (output off) takes no line at all.
        if (line.isEmpty()) {
            print_body_line(GwString(), file);
            continue;
        }
        const GwString result = instantiate_line(parameters, opDataRepo(), line, m_sPrintTemplate, mode);
        if (!result.isEmpty())
            print_body_line(result, file);
    }
    dc.end_page();
    // 1 is returned even when end_doc fails; m_bPrinted tells whether the job went out.
    m_bPrinted = dc.end_doc();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// the RTF file

GwString ScriptPrintMgr::rtf_escape(const GwString& text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    GwString result;
    for (int i = 0; i < text.length(); ++i) {
        const auto c = static_cast<unsigned char>(text.at(i));
        // Backslash and braces get a backslash; control bytes and bytes from 0x80 up become "\'"
        // and two lowercase hex digits, so a tab gives "\'09" and 0xE9 gives "\'e9".
        if (c == '\\' || c == '{' || c == '}') {
            result += '\\';
            result += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x80) {
            result += "\\'";
            result += kHex[c >> 4];
            result += kHex[c & 0xF];
        } else {
            result += static_cast<char>(c);
        }
    }
    return result;
}

GwString ScriptPrintMgr::rtf_file_name(const GwString& chosen)
{
    // Only "/" marks folders: "a/report" gives "a/report.RTF", "a/r.rtf" stays as it is (the case
    // is ignored), "a/r.txt" gives "a/r.RTF", and "a.b/r" gets ".RTF" appended because its dot
    // lies before the folder end.
    const int folder = chosen.findLast('/') + 1;
    const int dot = chosen.findLast('.');
    if (dot < folder)
        return chosen + "." + kRtfExtension;
    if (chosen.mid(dot + 1).lower() == GwString(kRtfExtension).lower())
        return chosen;
    return chosen.left(dot + 1) + kRtfExtension;
}

GwString ScriptPrintMgr::check_filename_rtf(GwCore* parent)
{
    // The selector is shown again after each refusal to overwrite, until a name is accepted or
    // selection is cancelled.
    for (;;) {
        CFileSelector selector(scriptfile::kFileSelectorDialog, parent, 1);
        selector.SetFilter(kRtfFilter);
        // The name is asked about below, once it has its final extension.
        selector.SetCheckOverwrite(false);
        if (selector.Go(gb_InitMgr->GetRTFFilePath()) != scriptfile::kSelectorAccepted)
            return {};
        const GwString& names = selector.selection();
        // The selection may hold several names separated by "|"; the last one is taken.
        const GwString chosen = names.mid(names.findLast('|') + 1);
        if (chosen.isEmpty())
            return {};
        const int slash = chosen.findLast('/');
        // The folder is remembered as the starting place for the next selection.
        if (slash >= 0)
            gb_InitMgr->SetRTFFilePath(chosen.left(slash));
        const GwString name = rtf_file_name(chosen);
        if (!QFile::exists(name.toQString()))
            return name;
        // Only an existing file is asked about; "No" leads back to the selector.
        if (ErrorHandler::Question(ErrorHandler::error_msg(scriptfile::msg::kOverwriteTitle),
                                   ErrorHandler::warning(scriptfile::msg::kOverwriteQuestion, 1) + name,
                                   scriptfile::kQuestionButtons)
            == scriptfile::kAnswerYes)
            return name;
    }
}

bool ScriptPrintMgr::write_extras_to_file(QSaveFile& out, DynGwStringPtrArray* lines)
{
    if (!lines)
        return true;
    bool suppressed = false;
    bool ok = true;
    for (const GwString* command : *lines) {
        if (!command)
            continue;
        notice_extra_of_group(*command, suppressed);
        // Each command becomes its own RTF paragraph; writing goes on after a failed line, but the
        // result stays false.
        ok = write_line(out, "\\par " + rtf_escape(*command)) && ok;
    }
    return ok;
}

int ScriptPrintMgr::repository_to_rtffile(EwExtraCommands* extras, const GwString& file, int mode)
{
    EwRepository* parameters = parameterRepo();
    m_iOutput = 1;
    // m_bRtf is set only for this write and cleared after it, so later text is not escaped for the
    // printer.
    m_bRtf = true;
    // The first callback writes the extra commands and gives true when there are none; the second
    // fills one template line.
    const int written = write_from_template(
        m_sRtfTemplate, file,
        [&](QSaveFile& out) { return !extras || write_extras_to_file(out, extras->item_list()); },
        [&](const GwString& line) { return instantiate_line(parameters, opDataRepo(), line, m_sRtfTemplate, mode); });
    m_bRtf = false;
    return written;
}
