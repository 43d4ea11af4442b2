/*
 * Edits the settings file as a list of key/value rows. OnShow has the settings manager write the
 * settings in force, reads the file's raw bytes, and splits them into Line records kept in
 * m_aLines, one for each list row. OnOK copies each row's edited value column back onto its Line
 * by index, composes the text, and writes it atomically. It then has the settings manager read the
 * file again and reports refused settings. m_bUnreadable, set when the file exists but cannot be
 * opened, keeps OnOK from overwriting it.
 */
#include "app/CEditInitFile.h"

#include "app/AppConstants.h"
#include "app/ProfileErrors.h"
#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "kit/GwCore.h"
#include "kit/GwQt.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <string>

namespace {

constexpr const char* kList = "LIST";
// A bar in a key would open a column of its own: the list shows it as the broken bar (Latin-1
// 0xA6). The key column is not edited, so the file keeps the real bar.
constexpr char kBar = '|';
// The list uses the bar as its column separator in the row text built in OnShow.
constexpr char kShownBar = static_cast<char>(0xA6);

GwString shownKey(const GwString& key)
{
    std::string shown = key.str();
    // Only the displayed text changes; m_aLines and so the written file keep the original key.
    std::replace(shown.begin(), shown.end(), kBar, kShownBar);
    return shown;
}

}  // namespace

CEditInitFile::CEditInitFile(GwCore* parent) : GwView(app::kEditInitFileDialog, parent, nullptr, nullptr)
{
    // Without the list child, OnShow shows nothing and OnOK writes nothing.
    m_pcoList = child(kList);
    if (m_pcoList)
        m_pcoList->delete_all_items();
}

CEditInitFile::~CEditInitFile() = default;

int CEditInitFile::OnShow(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    // The file shows the settings in force.
    gb_InitMgr->WriteInitFile();
    const GwString path = gb_InitMgr->inifn();
    if (path.isEmpty() || !m_pcoList)
        return 1;
    // Clearing both the rows and m_aLines keeps a repeated show from duplicating rows or shifting
    // the row-to-line pairing.
    m_pcoList->delete_all_items();
    m_aLines.clear();
    m_bUnreadable = false;
    QFile file(path.toQString());
    const QFileInfo info(file);
    // A path naming a directory fails isFile but passes exists, so it is reported as unreadable
    // and protected from writing.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        // A missing file is made at OK; one that exists but cannot be read stays as it is.
        m_bUnreadable = info.exists();
        if (m_bUnreadable)
            ErrorHandler::show_error(ErrorHandler::GetStr(app::kErrSettingsUnreadable, core::kSectionErrors, path));
        return 1;
    }
    const QByteArray text = file.readAll();
    // The bytes go in unconverted, so the file's encoding passes through unchanged to the list and
    // back.
    m_aLines = ParseLines(std::string(text.constData(), static_cast<size_t>(text.size())));
    for (const Line& line : m_aLines)
        m_pcoList->add_item(shownKey(line.key) + "|" + line.value);
    return 1;
}

std::vector<CEditInitFile::Line> CEditInitFile::ParseLines(const std::string& text)
{
    std::vector<Line> lines;
    size_t start = 0;
    // Empty text gives no lines, and a final line feed adds no empty line; "A=1\r\nB\n" gives {A,
    // has value, "1"} and {B, no value, ""}.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string raw = text.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        // Only the first "=" splits: "k=a=b" gives key "k" and value "a=b".
        const size_t equals = raw.find('=');
        Line line;
        line.hasValue = equals != std::string::npos;
        line.key = line.hasValue ? raw.substr(0, equals) : raw;
        line.value = line.hasValue ? raw.substr(equals + 1) : std::string();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string CEditInitFile::ComposeLines(const std::vector<Line>& lines)
{
    std::string text;
    for (const Line& line : lines) {
        text += line.key.str();
        // A line that had no "=" gains one once the user types a value: "B" edited to "x" becomes
        // "B=x", while "A=" keeps its "=" even when empty.
        if (line.hasValue || !line.value.isEmpty())
            text += "=" + line.value.str();
        text += '\n';
    }
    return text;
}

bool CEditInitFile::Write(const GwString& path)
{
    std::vector<Line> lines = m_aLines;
    // Bounded by both counts: extra rows are ignored, and lines beyond the row count keep their
    // parsed values.
    for (size_t i = 0; i < lines.size() && static_cast<int>(i) < m_pcoList->item_count(); ++i)
        lines[i].value = m_pcoList->item_text(static_cast<int>(i), 1);
    const std::string text = ComposeLines(lines);
    QSaveFile file(path.toQString());
    // The && chain stops at the first failure before commit, so QSaveFile discards its temporary
    // file and the original file is left untouched.
    return file.open(QIODevice::WriteOnly) &&
           file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
           file.commit();
}

int CEditInitFile::OnOK(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    const GwString path = gb_InitMgr->inifn();
    // The dialog closes with OK even after a failed write; an empty path or an unreadable file
    // skips writing without a message.
    if (!path.isEmpty() && m_pcoList && !m_bUnreadable && !Write(path))
        ErrorHandler::show_error(ErrorHandler::error_msg(app::kErrFileNotWritten) + "\n" + path);
    if (GwCore* window = dialog()) {
        window->set_result(app::kAnswerOk);
        window->hide();
    }
    // The settings manager reads the file whatever happened above, so the manager reflects what is
    // now on disk.
    gb_InitMgr->ReadInitFile();
    app::ShowRefusedSettings();
    return 1;
}
