/*
 * Edits a two-column table that pairs node numbers with serial numbers. A typed row must pass
 * CheckInput and then Clashes before Insert or Replace adds it. Rows loaded from a file must pass
 * the same IsValidNode and IsValidSerialNumber tests, and the rejected ones are named together in
 * one error message. The child widgets are looked up in the constructor and again on each show,
 * and each handler checks them for null. Load and save both keep the file selector's folder in the
 * init manager, and saving writes the table row by row.
 */
#include "tools/CQztIniDlg.h"

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "kit/GwCore.h"
#include "platform/PlatformPath.h"
#include "tools/NtiFile.h"
#include "tools/ToolsConstants.h"
#include "views/CFileSelector.h"

using namespace tools;

namespace {

constexpr int kNodeColumn = 0;
constexpr int kSerialColumn = 1;

// A value of the file as a box may show it: control and other bytes as "?", cut short.
GwString shown(const std::string& value)
{
    // The value is cut to twice kSerialLength so that an overlong value from a file cannot swamp
    // the error message. Each byte outside 0x20..0x7e then becomes '?', so a tab shows as '?'.
    std::string text = value.substr(0, kSerialLength * 2);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            c = '?';
    return GwString(text.c_str());
}

// Neither cell can contain the separator: a node is digits only, and IsValidSerialNumber refuses
// the separator's first character.
GwString rowText(const GwString& node, const GwString& serial)
{
    return node + kNodeRowSeparator + serial;
}

}  // namespace

CQztIniDlg::CQztIniDlg(const char* dialogName, GwCore* parent) : GwView(dialogName, parent, nullptr, nullptr)
{
    // The children are looked up here and again in OnShow. Any of them may be null, and every user
    // checks for that.
    LookUpChildren();
}

CQztIniDlg::~CQztIniDlg() = default;

void CQztIniDlg::LookUpChildren()
{
    m_pcoTable = child(kNodeTable);
    m_pcoNodeEdit = child(kNodeEdit);
    m_pcoSnrEdit = child(kSerialEdit);
}

int CQztIniDlg::OnShow(GwCore*, GwEvent*, const GwUD&)
{
    // Each show starts from an empty table and empty fields.
    LookUpChildren();
    if (m_pcoTable)
        m_pcoTable->delete_all_items();
    if (m_pcoNodeEdit)
        m_pcoNodeEdit->set_text(GwString());
    if (m_pcoSnrEdit)
        m_pcoSnrEdit->set_text(GwString());
    return 1;
}

bool CQztIniDlg::IsValidNode(const GwString& text)
{
    // Only one or two characters, all of them digits, reach toInt. So "7" and "07" both give 7,
    // while "007", "-1" and "" are refused before conversion.
    if (text.isEmpty() || text.length() > 2)
        return false;
    for (int i = 0; i < text.length(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    const int node = text.toInt();
    return node >= kFirstNode && node <= kLastNode;
}

bool CQztIniDlg::IsValidSerialNumber(const GwString& text)
{
    if (text.length() != kSerialLength)
        return false;
    // Printable only, and no character that splits a row or frames a telegram.
    for (int i = 0; i < text.length(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7f || c == static_cast<unsigned char>(kNodeRowSeparator[0]))
            return false;
    }
    return true;
}

GwString CQztIniDlg::PaddedNode(const GwString& text)
{
    // Only a one-character text gets the leading zero, so "5" gives "05" and "12" stays "12". Both
    // callers validate the text first.
    return text.length() < 2 ? "0" + text : text;
}

bool CQztIniDlg::CheckInput()
{
    if (!m_pcoNodeEdit || !m_pcoSnrEdit)
        return false;
    const GwString node = m_pcoNodeEdit->text();
    if (!IsValidNode(node)) {
        m_pcoNodeEdit->set_focus();
        return false;
    }
    // The padded text goes back into the field. OnInsert and OnReplace read the field afterwards,
    // so they store "05", which is the form FindRow compares against; without this, "5" would not
    // clash with an existing "05".
    if (node.length() < 2)
        m_pcoNodeEdit->set_text(PaddedNode(node));
    if (!IsValidSerialNumber(m_pcoSnrEdit->text())) {
        m_pcoSnrEdit->set_focus();
        return false;
    }
    return true;
}

int CQztIniDlg::FindRow(const GwString& text, int column)
{
    // FindRow selects the row it finds, so a caller such as Clashes moves the table's selection as
    // a side effect.
    for (int i = 0; m_pcoTable && i < m_pcoTable->item_count(); ++i)
        if (m_pcoTable->item_text(i, column) == text) {
            m_pcoTable->select_item(i);
            return i;
        }
    return -1;
}

bool CQztIniDlg::Clashes(const GwString& node, const GwString& serial, int except)
{
    // The row named by except may hold either value. Replacing row 0 ("03", same serial) with node
    // 03 finds byNode 0, which equals except, so there is no clash.
    const int byNode = FindRow(node, kNodeColumn);
    if (byNode >= 0 && byNode != except)
        return true;
    const int bySerial = FindRow(serial, kSerialColumn);
    return bySerial >= 0 && bySerial != except;
}

int CQztIniDlg::OnInsert(GwCore*, GwEvent*, const GwUD&)
{
    if (!m_pcoTable || !CheckInput())
        return 1;
    const GwString node = m_pcoNodeEdit->text();
    const GwString serial = m_pcoSnrEdit->text();
    // No row has index -1, so any existing row with this node or serial number blocks the insert.
    // Nothing is reported, and the clashing row is left selected by FindRow.
    if (Clashes(node, serial, -1))
        return 1;
    m_pcoTable->add_item(rowText(node, serial));
    return 1;
}

int CQztIniDlg::OnReplace(GwCore*, GwEvent*, const GwUD&)
{
    if (!m_pcoTable)
        return 1;
    const int selected = m_pcoTable->selected_item();
    if (selected < 0 || !CheckInput())
        return 1;
    const GwString node = m_pcoNodeEdit->text();
    const GwString serial = m_pcoSnrEdit->text();
    // FindRow has selected the clashing row, so the selection is put back on the row being
    // replaced.
    if (Clashes(node, serial, selected)) {
        m_pcoTable->select_item(selected);
        return 1;
    }
    // Adding at the selected index pushes the old row down to selected + 1, and that row is
    // deleted next. The new row thus takes the old row's place.
    m_pcoTable->add_item(rowText(node, serial), selected);
    m_pcoTable->delete_item(selected + 1);
    m_pcoTable->select_item(selected);
    return 1;
}

int CQztIniDlg::OnDelete(GwCore*, GwEvent*, const GwUD&)
{
    if (m_pcoTable && m_pcoTable->selected_item() >= 0)
        m_pcoTable->delete_item(m_pcoTable->selected_item());
    return 1;
}

int CQztIniDlg::OnKey(GwCore* w, GwEvent*, const GwUD&)
{
    if (!w)
        return 1;
    // Only colours change here, and the serial field is judged by its length alone. The full
    // character check happens in CheckInput.
    if (w == m_pcoNodeEdit)
        w->set_foreground(GwString(IsValidNode(w->text()) ? kColourValid : kColourInvalid));
    else if (w == m_pcoSnrEdit) {
        const bool full = w->text().length() == kSerialLength;
        w->set_foreground(GwString(full ? kColourValid : kColourInvalid));
        if (!full)
            w->set_background(GwString(kColourField));
    }
    return 1;
}

std::vector<GwString> CQztIniDlg::Column(int column) const
{
    std::vector<GwString> cells;
    // Both columns come from the same rows, so GetNodes and GetSerialNumbers have the same length,
    // and index i in each belongs to row i.
    for (int i = 0; m_pcoTable && i < m_pcoTable->item_count(); ++i)
        cells.push_back(m_pcoTable->item_text(i, column));
    return cells;
}

std::vector<GwString> CQztIniDlg::GetNodes() const
{
    return Column(kNodeColumn);
}

std::vector<GwString> CQztIniDlg::GetSerialNumbers() const
{
    return Column(kSerialColumn);
}

int CQztIniDlg::OnLoadNtiFile(GwCore*, GwEvent*, const GwUD&)
{
    CFileSelector selector(kNtiSelectorDialog, dialog(), kNtiSelectorOpen);
    selector.set_title(ErrorHandler::GetInfStr(kInfNtiOpenTitle));
    selector.SetFilter(kNtiFilter);
    // Any answer other than OK leaves the folder and the table unchanged.
    if (selector.Go(gb_InitMgr->GetNetworkIniFilePath()) != kAnswerOk)
        return 1;
    const GwString file = selector.GetFilename();
    // The folder is kept even when the file then fails to read.
    gb_InitMgr->SetNetworkIniFilePath(GwString(platform::pathRemoveFileName(file.str())));
    std::vector<nti::Entry> entries;
    // On any read failure the table keeps its rows, because it is cleared only after a successful
    // read. TooLarge and Unreadable share one message naming the file.
    switch (nti::ReadFile(file.str(), entries)) {
    case nti::ReadStatus::Ok: break;
    case nti::ReadStatus::NoSection: ErrorHandler::show_error(ErrorHandler::GetInfStr(kInfNtiNoSection)); return 1;
    case nti::ReadStatus::TooLarge:
    case nti::ReadStatus::Unreadable: ErrorHandler::show_error(ErrorHandler::GetStr(kErrNtiUnreadable, "Errors", file)); return 1;
    }
    if (!m_pcoTable)
        return 1;
    m_pcoTable->delete_all_items();
    GwString skipped;
    for (const nti::Entry& e : entries) {
        const GwString node(e.node.c_str());
        const GwString serial(e.serial.c_str());
        // A loaded node is padded just like a typed one, so FindRow compares the same form.
        if (IsValidNode(node) && IsValidSerialNumber(serial))
            m_pcoTable->add_item(rowText(PaddedNode(node), serial));
        else if (skipped.length() < kMaxSkippedText)
            skipped += "\n" + shown(e.serial) + " = " + shown(e.node);
    }
    if (!skipped.isEmpty())
        ErrorHandler::show_error(ErrorHandler::GetStr(kErrNtiRowsSkipped, "Errors", file) + skipped);
    return 1;
}

int CQztIniDlg::OnSaveNtiFile(GwCore*, GwEvent*, const GwUD&)
{
    CFileSelector selector(kNtiSelectorDialog, dialog(), kNtiSelectorSave);
    selector.set_title(ErrorHandler::GetInfStr(kInfNtiSaveTitle));
    selector.SetFilter(kNtiFilter);
    if (selector.Go(gb_InitMgr->GetNetworkIniFilePath()) != kAnswerOk)
        return 1;
    const GwString file = selector.GetFilename();
    gb_InitMgr->SetNetworkIniFilePath(GwString(platform::pathRemoveFileName(file.str())));
    const std::vector<GwString> nodes = GetNodes();
    const std::vector<GwString> serials = GetSerialNumbers();
    std::vector<nti::Entry> rows;
    // Each entry is built from the row's serial number and then its node.
    for (std::size_t i = 0; i < nodes.size() && i < serials.size(); ++i)
        rows.push_back({serials[i].str(), nodes[i].str()});
    // A write failure is reported with the file's name, and the table stays as it is.
    if (!nti::WriteFile(file.str(), rows))
        ErrorHandler::show_error(ErrorHandler::error_msg(kErrFileNotWritten) + " " + file);
    return 1;
}
