/*
 * Runs the code verification page with three complex list controls. The country list is spread
 * over the seven repository parameters "M0C".."M6C", each stored as a three-digit length followed
 * by up to 250 characters. lesen joins those parts into the list and remembers the text, and
 * speichern splits the text back only when it has changed. Rows are added through a modal pop-up
 * that copies the list's layout. It offers the entries of the code table section named by the
 * list's parent, minus the codes already present. Removing rows moves them back into an open
 * pop-up. The pop-up is held by m_pAddDialog together with an alive token, so the page never
 * deletes a window that is already gone.
 */
#include "pages/CPageCodeVerification.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "kit/GwApplication.h"
#include "kit/GwEvent.h"
#include "kit/GwProfile.h"
#include "kit/GwRcMgr.h"
#include "views/EwComplexListCtrl.h"
#include "views/ViewCallbacks.h"
#include "views/ViewConstants.h"

#include <algorithm>

namespace {

constexpr const char* kCountryList = "MxC";
constexpr int kCountryParts = 7;    // "M0C".."M6C"
constexpr int kCountryPart = 250;   // characters of the country text in one of them
// At most 7 × 250 = 1750 characters of country text; RowFits refuses a row that would go past
// this.
constexpr int kCountryMax = kCountryParts * kCountryPart;
constexpr int kPartLengthDigits = 3;
// RowFits counts each new country row as this many characters of the stored text.
constexpr int kCountryEntry = 2 + 3;  // code and its second column
constexpr const char* kAddDialog = "AddListDlg";
constexpr const char* kAddLabel = "ID_LABEL";
constexpr const char* kAddSource = "ADD_BUTTON";
constexpr unsigned kInfAddTo = 111;  // "SetupInfos": "Add to "
constexpr const char* kSectionMissing = "Fatal Error: Appropriate section in Code-Verifier table not found";
constexpr int kPopupOffsetX = 15;
constexpr int kPopupExtraHeight = 40;
constexpr int kLabelHeight = 30;

GwString countryParameter(int k)
{
    return "M" + GwString::number(k) + "C";
}

// Pads on the left to at least width digits and never cuts: zeroPadded(42, 3) is "042", and
// zeroPadded(1234, 3) stays "1234".
GwString zeroPadded(int number, int width)
{
    GwString text = GwString::number(number);
    while (text.length() < width)
        text = "0" + text;
    return text;
}

}  // namespace

CPageCodeVerification::CPageCodeVerification(EwRepository* repository, const char* dialogName,
                                             CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    // The country view is created only when the dialog has "MxC". It is kept in m_pCountries, not
    // in the page's control list, so lesen and speichern handle its split storage themselves.
    if (GwCore* countries = child(kCountryList))
        m_pCountries = std::make_unique<EwComplexListCtrl>(countries, "Countries", 1800, 2, 3, '\0');
    Bind<EwComplexListCtrl>("MJC", "Data identifier", 300, 3, 0, 'J');
    Bind<EwComplexListCtrl>("MOC", "Issuing Agencies", 300, 3, 0, '\0');
    AddItems(repository);
}

CPageCodeVerification::~CPageCodeVerification()
{
    CloseAddDialog();
}

void CPageCodeVerification::CloseAddDialog()
{
    // The pop-up hangs under a list of the page; when the page's window went first, so did it.
    if (m_pAddDialog && !(m_pAddDialogAlive && *m_pAddDialogAlive))
        (void)m_pAddDialog.release();
    m_pAddDialog.reset();
    m_pAddDialogAlive.reset();
}

GwString CPageCodeVerification::JoinCountryParts(const std::vector<GwString>& parts)
{
    GwString all;
    for (const GwString& part : parts)
        all += part.mid(kPartLengthDigits);
    return all;
}

std::vector<GwString> CPageCodeVerification::SplitCountryText(GwString text)
{
    std::vector<GwString> parts;
    for (int k = 0; k < kCountryParts; ++k) {
        // Always yields seven parts. A 260-character text gives "250" plus 250 characters, then
        // "010" plus 10 characters, then five "000" parts.
        const GwString part = text.left(std::min(text.length(), kCountryPart));
        parts.push_back(zeroPadded(part.length(), kPartLengthDigits) + part);
        text = text.mid(part.length());
    }
    return parts;
}

bool CPageCodeVerification::lesen()
{
    // A page without bound control views reads nothing, and that includes the country list.
    if (ctrlSize() == 0)
        return true;
    if (m_pCountries && m_pRepository) {
        std::vector<GwString> parts;
        for (int k = 0; k < kCountryParts; ++k)
            parts.push_back(m_pRepository->value(countryParameter(k), false));
        const GwString all = JoinCountryParts(parts);
        // The joined text gets its own length in front, padded to MaxLenLen digits, which is the
        // same prefix speichern strips with mid(MaxLenLen()).
        m_pCountries->set_value(zeroPadded(all.length(), m_pCountries->MaxLenLen()) + all);
        // Remembered so that speichern writes the seven parameters only when the list has changed
        // since this read.
        m_sCountriesAtRead = m_pCountries->value();
    }
    if (GwCore* own = dialog())
        own->remove_callbacks(GwCB_BUTTON);
    return GwView::lesen();
}

bool CPageCodeVerification::speichern()
{
    if (ctrlSize() == 0)
        return true;
    const GwString countries = m_pCountries ? m_pCountries->value() : GwString();
    // Unchanged text, a missing list or a missing repository skips the split write; the base store
    // still runs.
    if (m_pCountries && m_pRepository && countries != m_sCountriesAtRead) {
        // Adding refuses rows beyond what the parameters hold, so nothing is cut here.
        const std::vector<GwString> parts = SplitCountryText(countries.mid(m_pCountries->MaxLenLen()));
        for (int k = 0; k < kCountryParts; ++k)
            m_pRepository->set_value(countryParameter(k), parts[static_cast<size_t>(k)], false);
        m_sCountriesAtRead = countries;
    }
    CloseAddDialog();
    return GwView::speichern();
}

GwCore* CPageCodeVerification::ListOf(GwCore* w) const
{
    if (!w)
        return nullptr;
    if (w->is_a(GwKind::MultiColumnList))
        return w;
    // Any other widget names its list through its help id, and the list is looked up among the
    // widget's siblings.
    return w->parent() ? w->parent()->child(w->help_id()) : nullptr;
}

int CPageCodeVerification::OnListKey(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)ud;
    // Only key presses are handled; releases and other reasons return 1 at once.
    if (!e || e->reason() != GwCB_KEY || !(e->state() & GwSTATE_PRESSED))
        return 1;
    if (e->key() == GwKEY_DELETE) {
        OnRemoveTableItem(w, nullptr, GwUD());
        return 1;
    }
    if (e->key() == GwKEY_INSERT) {
        OnAddTableItem(w, nullptr, GwUD());
        return 0;
    }
    return 1;
}

int CPageCodeVerification::OnAddTableItem(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    GwCallbackGuard guard;
    if (!guard.entered())
        return 1;
    GwCore* list = ListOf(w);
    if (!list)
        return 1;
    int x = 0;
    int y = 0;
    // The clicked widget's screen position; the pop-up is placed kPopupOffsetX to its right.
    w->translate_to_screen(&x, &y);
    CloseAddDialog();
    // A fresh instance each time: the previous one was deleted above, which the kit forgets. It
    // hangs under the page's window, not under the list: the list's copy would copy it again.
    GwCore* popup = gw_def_mgr()->load(kAddDialog, dialog(), GwLOAD_CHILD);
    if (!popup)
        return 1;
    m_pAddDialog.reset(popup);
    // The alive token lets CloseAddDialog and OnRemoveTableItem tell whether the pop-up's window
    // still exists.
    m_pAddDialogAlive = popup->alive_token();
    popup->move(x + kPopupOffsetX, y);

    GwCore* label = popup->child(kAddLabel);
    GwCore* host = popup->first_child();
    GwRectangle r = list->rectangle();
    // The pop-up's area is the list's size plus kPopupExtraHeight for the label. It is widened to
    // the label's width when the list is not wider than the label.
    r.height += kPopupExtraHeight;
    if (label && r.width <= label->rectangle().width)
        r.width = label->rectangle().width;
    if (host)
        host->set_rectangle(r);
    GwCore* copy = host ? gw_def_mgr()->copy(list, host) : nullptr;
    if (copy) {
        copy->move(0, 0);
        copy->set_id(list->id());
        // The copy keeps the list's id and columns but no rows. Its default callback moves the
        // selected rows into the page's list, and its key callbacks are removed.
        copy->delete_all_items();
        copy->add_callback(GwCB_DEFAULT, &CPageCodeVerification::InsertItem_CB);
        copy->remove_callbacks(GwCB_KEY);
    }
    const GwString owner = list->parent() ? list->parent()->text() : GwString();
    popup->set_title(ErrorHandler::GetStr(kInfAddTo, "SetupInfos") + owner);
    popup->set_modal(true);
    // The label sits 35 above the bottom of the area, spans its width less the margins and is
    // kLabelHeight high.
    if (label)
        label->set_rectangle({2, r.height - 35, r.width - 2, kLabelHeight});
    popup->show();

    GwProfile table;
    // The pop-up is already shown, so a missing code table or section closes it again after the
    // error.
    if (!table.read(gb_InitMgr->data_file(views::kCodeTableFile))) {
        ErrorHandler::show_error(views::kCodeTableMissing);
        CloseAddDialog();
        return 1;
    }
    const GwString section = w->parent() ? w->parent()->id() : GwString();
    if (!table.select(section)) {
        ErrorHandler::show_error(kSectionMissing);
        CloseAddDialog();
        return 1;
    }
    for (int i = 0; copy && i < table.entry_count(); ++i) {
        const GwString code = table.key(i);
        // Codes already in the page's list are left out. Each offered row is "code|first
        // field|second field", with the fields split from the value at ':'.
        if (list->item_position_column0(code) >= 0)
            continue;
        const GwString value = table.value(i);
        copy->add_item(code + "|" + value.field(0, ":") + "|" + value.field(1, ":"));
    }
    return 1;
}

bool CPageCodeVerification::RowFits(GwCore* target) const
{
    // Only the country list has a capacity limit; every other target always fits.
    if (!m_pCountries || target != m_pCountries->control())
        return true;
    const int used = m_pCountries->value().length() - m_pCountries->MaxLenLen();
    // For example, with 1746 characters used, 1746 + 5 = 1751 > 1750 and the row is refused.
    return used + kCountryEntry <= kCountryMax;
}

int CPageCodeVerification::OnInsertItem(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    if (!w)
        return 1;
    // The target is the page's child with the same id as the pop-up's copy, which is why the copy
    // takes the list's id.
    GwCore* target = child(w->id().c_str());
    // When the event comes from another pop-up widget, the rows are taken from its sibling named
    // kAddSource.
    GwCore* source = w->is_a(GwKind::MultiColumnList) ? w : (w->parent() ? w->parent()->child(kAddSource) : nullptr);
    if (!target || !source)
        return 1;
    // The count is taken once. Each pass moves the row selected_item returns and deletes it from
    // the source, so the loop runs once per row that was selected.
    for (int n = static_cast<int>(source->selected_items().size()); n > 0; --n) {
        // A country the parameters could not hold stays in the pop-up.
        if (!RowFits(target)) {
            GwBeep();
            break;
        }
        const int first = source->selected_item();
        target->add_item(source->item_text(first));
        source->delete_item(first);
    }
    return 1;
}

int CPageCodeVerification::InsertItem_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CPageCodeVerification, &CPageCodeVerification::OnInsertItem>(w, e, ud);
}

int CPageCodeVerification::OnRemoveTableItem(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    GwCore* list = ListOf(w);
    if (!list)
        return 1;
    // Removed rows go back into the pop-up's copy only while the pop-up is alive; otherwise they
    // are just deleted.
    GwCore* copy = m_pAddDialog && m_pAddDialogAlive && *m_pAddDialogAlive ? m_pAddDialog->child(list->id().c_str())
                                                                             : nullptr;
    for (int n = static_cast<int>(list->selected_items().size()); n > 0; --n) {
        const int first = list->selected_item();
        if (copy)
            copy->add_item(list->item_text(first));
        list->delete_item(first);
    }
    return 1;
}
