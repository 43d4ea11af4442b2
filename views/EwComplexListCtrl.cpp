/*
 * Unpacks a length-prefixed string of fixed-width entries into list rows and packs the rows back.
 * set_value splits off the prefix and the entries and looks up each code's comment in the code
 * table; value() and CheckRange both go through Pack, which cuts overlong parts and says so
 * through its flag, so CheckRange can refuse what value() would silently shorten.
 */
#include "views/EwComplexListCtrl.h"

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "core/TextFunctions.h"
#include "kit/GwCore.h"
#include "kit/GwProfile.h"
#include "views/EwScrolledTable.h"
#include "views/ViewConstants.h"

#include <cctype>

namespace {

bool allDigits(const GwString& text)
{
    for (int i = 0; i < text.length(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return !text.isEmpty();
}

// The text cut to the width (cut is set when it had to), else filled up behind with the fill.
GwString fitted(const GwString& text, int width, bool* cut)
{
    // Example at width 3: "12345" gives "123" and sets cut, "7" gives "7" and two fill characters;
    // cut is never cleared here.
    if (text.length() > width) {
        *cut = true;
        return text.left(width);
    }
    GwString fit = text;
    while (fit.length() < width)
        fit += views::kCodeFill;
    return fit;
}

}  // namespace

// m_nMaxLenLen is the digit count of maxLength, so a maximum of 120 gives a three-digit prefix.
EwComplexListCtrl::EwComplexListCtrl(GwCore* widget, GwString tableName, int maxLength, int codeLength,
                                     int extraLength, char separator)
    : EwCtrlVw(widget),
      m_sTableName(std::move(tableName)),
      m_nMaxLength(maxLength),
      m_nMaxLenLen(GwString::number(maxLength).length()),
      m_nCodeLength(codeLength),
      m_nExtraLength(extraLength),
      m_cSeparator(separator)
{
    // entryLength divides the prefix in set_value, so it must not be zero.
    if (m_nCodeLength + m_nExtraLength <= 0) {
        m_nCodeLength = 1;
        m_nExtraLength = 0;
        ErrorHandler::show_error(views::kZeroEntryError + id());
    }
    // Opened by its exact path in the data folder, never searched for.
    m_pCodeTable = std::make_unique<GwProfile>();
    if (!m_pCodeTable->read(gb_InitMgr->data_file(views::kCodeTableFile)))
        ErrorHandler::show_error(views::kCodeTableMissing);
}

EwComplexListCtrl::~EwComplexListCtrl() = default;

GwString EwComplexListCtrl::GetComment(const GwString& code) const
{
    if (!m_pCodeTable->select(m_sTableName))
        return {};
    const GwString text = m_pCodeTable->value(code);
    const int colon = text.find(':');
    // The comment is the part after the first colon, or the whole entry when there is no colon;
    // when the table's section is not found there is no comment.
    return colon < 0 ? text : text.mid(colon + 1);
}

bool EwComplexListCtrl::set_value(const GwString& v)
{
    GwCore* list = control();
    if (!list)
        return false;
    list->delete_all_items();
    const GwString prefix = v.left(m_nMaxLenLen);
    GwString data = v.mid(m_nMaxLenLen);
    const int entryLength = m_nCodeLength + m_nExtraLength;
    // The prefix counts characters, not entries: with code length 3 and separator 'J', "006001002"
    // has prefix "006" and two entries, "001" and "002", shown as "1J" and "2J".
    const int entries = prefix.toInt() / entryLength;
    const bool complete = allDigits(prefix) && prefix.length() == m_nMaxLenLen &&
                          data.length() >= static_cast<long long>(entries) * entryLength;
    for (int i = 0; i < entries; ++i) {
        if (data.isEmpty())
            return false;
        GwString code = data.left(m_nCodeLength);
        // The code ends at its first fill character.
        if (const int fill = code.find(views::kCodeFill); fill >= 0)
            code.truncate(fill);
        if (m_cSeparator != '\0') {
            code = EraseLeadingZeroes(code);
            code += m_cSeparator;
        }
        GwString row = CellText(code);
        row += views::kCellSeparator;
        if (m_nExtraLength > 0) {
            row += CellText(data.mid(m_nCodeLength).left(m_nExtraLength));
            row += views::kCellSeparator;
        }
        // The comment is looked up with the shown code, separator included.
        row += CellText(GetComment(code));
        list->add_item(row);
        data = data.mid(entryLength);
    }
    return complete;
}

GwString EwComplexListCtrl::StoredCode(GwString shown, bool* cut) const
{
    if (m_cSeparator != '\0') {
        if (const int at = shown.find(m_cSeparator); at >= 0)
            shown.truncate(at);
        // Reverses the shown form: "1J" is cut at 'J' and zero-filled to "001".
        while (shown.length() < m_nCodeLength)
            shown = "0" + shown;
    }
    return fitted(shown, m_nCodeLength, cut);
}

GwString EwComplexListCtrl::Pack(bool* cut) const
{
    *cut = false;
    const GwCore* list = control();
    if (!list)
        return {};
    GwString data;
    const int entryLength = m_nCodeLength + m_nExtraLength;
    for (int row = 0; row < list->item_count(); ++row) {
        // Checked before each row, so the data never passes m_nMaxLength: with a maximum of 5 and
        // entries of 3, the second row is dropped and cut is set.
        if (data.length() + entryLength > m_nMaxLength) {
            *cut = true;
            break;
        }
        data += StoredCode(list->item_text(row, 0), cut);
        if (m_nExtraLength > 0)
            data += fitted(list->item_text(row, 1), m_nExtraLength, cut);
    }
    // The prefix is the data length zero-filled to m_nMaxLenLen digits, as set_value reads it.
    GwString prefix = GwString::number(data.length());
    while (prefix.length() < m_nMaxLenLen)
        prefix = "0" + prefix;
    return prefix + data;
}

GwString EwComplexListCtrl::value() const
{
    bool cut = false;
    return Pack(&cut);
}

bool EwComplexListCtrl::CheckRange(EwRepository* repository)
{
    bool cut = false;
    Pack(&cut);
    if (!cut)
        return EwCtrlVw::CheckRange(repository);
    // A cut value is refused without asking the repository.
    HighLightError();
    return false;
}
