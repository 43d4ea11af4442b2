/*
 * Implements the base control view, which binds one widget to one parameter, or through its help
 * id to several. Values come in through set_value (wrapped by ReadValue, ChooseValue and NoteRead,
 * which track whether the shown value came from a reading), go out through value() and Store, and
 * are checked by CheckRange, which tries them on the repository's profile value. A value the
 * widget cannot show is held: the widget is disabled with a tip saying why and, unless it shows
 * the text itself, is covered by a read-only label until a shown reading or choice releases it.
 * Highlighting paints the widget, its descendants and the labels beside it.
 */
#include "views/EwCtrlVw.h"

#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/EwType.h"
#include "kit/GwCore.h"
#include "kit/GwRcMgr.h"
#include "views/GwView.h"
#include "views/ViewConstants.h"

// Shared by all control views; the pointer is used only while the shared alive token reads true.
GwCore* EwCtrlVw::m_pcoTipTextContainer = nullptr;
std::shared_ptr<bool> EwCtrlVw::m_pTipTextContainerAlive;

namespace {

GwPixel colourNamed(const char* name)
{
    GwPixel colour = 0;
    GwCore::colour_by_name(name, &colour);
    return colour;
}

bool isSeparatorFormat(const GwCore* widget)
{
    return widget->is_a(GwFMTEDITBUTTON_CLASS) && widget->format_type() == views::kSeparatorFormatType;
}

void paintOne(GwCore* widget, GwPixel colour, bool defaultColour)
{
    if (defaultColour)
        widget->set_foreground(GwString());
    else
        widget->set_foreground(colour);
}

}  // namespace

EwCtrlVw::EwCtrlVw(GwCore* widget) : GwCtrlVw(widget), m_highlightColour(colourNamed(views::kHighlightColour))
{
    if (!widget)
        return;
    // The widget's own foreground, and whether it had one, let ResetHighLight restore either that
    // colour or the default.
    m_normalColour = widget->foreground();
    m_bOwnNormalColour = widget->has_foreground();
    TakeParameterList(widget);
    TakeToolTip(widget);
}

EwCtrlVw::~EwCtrlVw() = default;

void EwCtrlVw::TakeParameterList(GwCore* widget)
{
    const GwString& help = widget->help_id();
    if (help.isEmpty())
        return;
    // Any help id makes the view multiple: its fields, split at the parameter list separators, are
    // the parameter names, and the first of them is DataBaseID.
    m_bMultiple = true;
    const int count = help.fieldCount(views::kParameterListSeparators);
    m_pParamList = std::make_unique<DynGwStringPtrArray>(count, views::kCtrlVwArrayGrowth);
    for (int i = 0; i < count; ++i)
        m_pParamList->appendString(help.field(i, views::kParameterListSeparators));
}

GwCore* EwCtrlVw::TipTextContainer()
{
    if (m_pcoTipTextContainer && m_pTipTextContainerAlive && *m_pTipTextContainerAlive)
        return m_pcoTipTextContainer;
    m_pcoTipTextContainer = nullptr;
    m_pTipTextContainerAlive.reset();
    // Looked up again for every new control view until a resource file supplies it.
    if (GwCore* dialog = gw_def_mgr()->load(views::kTipTextsDialog, nullptr, views::kLoadFlag)) {
        if (GwCore* container = dialog->child(views::kToolTipsContainer)) {
            m_pcoTipTextContainer = container;
            m_pTipTextContainerAlive = container->alive_token();
        }
    }
    return m_pcoTipTextContainer;
}

void EwCtrlVw::TakeToolTip(GwCore* widget)
{
    GwCore* container = TipTextContainer();
    // A tip from the resources wins; otherwise the container's child named like the widget
    // supplies the text.
    if (!widget->tip().isEmpty() || !container || widget->id().isEmpty())
        return;
    if (GwCore* tip = container->child(widget->id()))
        widget->set_tip(tip->text());
}

int EwCtrlVw::NrOfMultiples() const
{
    return m_pParamList ? m_pParamList->size() : 0;
}

GwString EwCtrlVw::MultipleID(int index) const
{
    return m_pParamList ? m_pParamList->stringAt(index) : GwString();
}

GwString EwCtrlVw::id() const
{
    const GwCore* widget = control();
    return widget ? widget->id() : GwString();
}

void EwCtrlVw::set_id(const GwString& name)
{
    if (GwCore* widget = control())
        widget->set_id(name);
}

GwString EwCtrlVw::DataBaseID() const
{
    return IsMultiple() ? MultipleID(0) : id();
}

bool EwCtrlVw::ReadValue(const GwString& v)
{
    // Set only around set_value, so that subclasses asking IsReading, such as the combo box, know
    // the value comes from a reading.
    m_bReading = true;
    const bool shown = set_value(v);
    m_bReading = false;
    return shown;
}

bool EwCtrlVw::ChooseValue(const GwString& v)
{
    const bool shown = set_value(v);
    if (shown)
        ReleaseUnshown();
    // A chosen value is no reading, so Store writes it even when it equals the value read.
    m_bRead = false;
    return shown;
}

void EwCtrlVw::NoteRead(const GwString& v, bool shown)
{
    // shown is set_value's answer: an unshown non-empty value is held, anything else releases a
    // hold; m_bRead needs a widget.
    if (!shown && !v.isEmpty())
        HoldUnshown(v);
    else
        ReleaseUnshown();
    m_bRead = control() != nullptr;
    m_sShownAtRead = value();
}

bool EwCtrlVw::UnchangedSinceRead() const
{
    return m_bRead && value() == m_sShownAtRead;
}

bool EwCtrlVw::Store(EwRepository& repository)
{
    // A held value can only give way through a reading or a chosen value the control shows.
    if (HoldsUnshownValue() || UnchangedSinceRead())
        return true;
    const GwString v = value();
    bool result = true;
    // A multiple view writes every name, even after a failure, and answers false if any write
    // failed; on success the stored text becomes what UnchangedSinceRead compares against.
    if (!IsMultiple())
        result = repository.set_value(id(), v, false);
    for (int i = 0; IsMultiple() && i < NrOfMultiples(); ++i)
        result = repository.set_value(MultipleID(i), v, false) && result;
    if (result)
        m_sShownAtRead = v;
    return result;
}

// A widget with a text of its own shows the raw text there, if it takes it; any other widget (radio
// buttons, toggles, sliders, lists) would go on showing what it showed before, so a read-only field
// with the raw text takes its place.
void EwCtrlVw::HoldUnshown(const GwString& raw)
{
    GwCore* widget = control();
    if (!widget)
        return;
    // The state before the first hold is saved only once, so that repeated holds do not take the
    // disabled state as the original.
    if (!m_bUnshown) {
        m_bEnabledBeforeHold = widget->is_enabled();
        m_bVisibleBeforeHold = widget->is_visible();
        m_sTipBeforeHold = widget->tip();
    }
    m_bUnshown = true;
    const GwString why = ErrorHandler::GetStr(views::kInfUnshownValue, core::kSectionSetupInfos, raw);
    const bool ownText = (widget->is_a(GwKind::Edit) || widget->is_a(GwKind::ComboBox)) && widget->set_text(raw);
    // ShowHeldText runs only when the widget did not take the text; a widget showing the text, or
    // one without a parent, gets no overlay label.
    if (ownText || !ShowHeldText(widget, raw, why))
        RemoveHeldText();
    widget->set_tip(why);
    widget->set_enabled(false);
}

bool EwCtrlVw::ShowHeldText(GwCore* widget, const GwString& raw, const GwString& why)
{
    GwCore* parent = widget->parent();
    if (!parent)
        return false;
    GwCore* field = HeldTextField();
    if (!field) {
        // Made once as a sibling of the widget and reused; RemoveHeldText deletes it, and the
        // alive token tells when the kit has already destroyed it.
        field = new GwCore(GwKind::Label, id() + views::kHeldTextSuffix, parent);
        m_pcoHeldText = field;
        m_pHeldTextAlive = field->alive_token();
    }
    field->set_rectangle(widget->rectangle());
    field->set_border(true);
    field->set_text(raw);
    field->set_tip(why);
    field->set_enabled(false);
    // The label takes the widget's rectangle and is visible only if the widget was visible before
    // the hold.
    if (m_bVisibleBeforeHold)
        field->show();
    else
        field->hide();
    widget->hide();
    return true;
}

GwCore* EwCtrlVw::HeldTextField() const
{
    return m_pHeldTextAlive && *m_pHeldTextAlive ? m_pcoHeldText : nullptr;
}

void EwCtrlVw::RemoveHeldText()
{
    GwCore* field = HeldTextField();
    // The pointers are cleared before the delete, so nothing reaches the deleted label through
    // them.
    m_pcoHeldText = nullptr;
    m_pHeldTextAlive.reset();
    if (!field)
        return;
    delete field;
    if (GwCore* widget = control(); widget && m_bVisibleBeforeHold)
        widget->show();
}

void EwCtrlVw::ReleaseUnshown()
{
    GwCore* widget = control();
    if (!m_bUnshown || !widget)
        return;
    m_bUnshown = false;
    RemoveHeldText();
    widget->set_tip(m_sTipBeforeHold);
    widget->set_enabled(m_bEnabledBeforeHold);
}

bool EwCtrlVw::set_value(const GwString& v)
{
    GwCore* widget = control();
    if (!widget)
        return false;
    // The answer is whether the widget took the text; the friend view is updated either way.
    const bool accepted = widget->set_text(v.isEmpty() && isSeparatorFormat(widget) ? GwString() : v);
    UpdateFriendView();
    return accepted;
}

GwString EwCtrlVw::value() const
{
    const GwCore* widget = control();
    if (!widget)
        return {};
    GwString text = widget->text();
    // Such a field shows its decimal separator alone when it holds nothing.
    if (isSeparatorFormat(widget) && (text == "." || text == ","))
        return {};
    return text;
}

bool EwCtrlVw::CheckRange(EwRepository* repository)
{
    // Without a repository the check fails.
    if (!repository)
        return false;
    const bool accepted = TryOnProfileValue(repository, false);
    UpdateFriendView();
    return accepted;
}

bool EwCtrlVw::TryOnProfileValue(EwRepository* repository, bool raw)
{
    const GwString name = DataBaseID();
    // The profile value serves as scratch for the check and goes back exactly as it was.
    EwType* parameter = repository->GetTypePtr(name);
    // The stored profile value is put back after the highlight is set, whether or not the value
    // was accepted; an unknown parameter has nothing to put back.
    const GwString held = parameter ? parameter->stored_prf_value() : GwString();
    const bool accepted = repository->set_prf_value(name, value(), raw);
    if (accepted)
        ResetHighLight();
    else
        HighLightError();
    if (parameter)
        parameter->restore_prf_value(held);
    return accepted;
}

bool EwCtrlVw::AddItems(EwRepository* repository, const GwString& name)
{
    GwCore* widget = control();
    if (!repository || !widget)
        return false;
    const DynGwStringPtrArray* mapping = repository->Mapping(name);
    if (!mapping)
        return false;
    // Only spin buttons and combo boxes take items; their old items are replaced, and null mapping
    // entries become empty items.
    if (!widget->is_exactly(GwSPINBUTTON_CLASS) && !widget->is_exactly(GwCOMBOBOX_CLASS))
        return false;
    widget->delete_all_items();
    for (const GwString* text : *mapping)
        widget->add_item(text ? *text : GwString());
    return true;
}

bool EwCtrlVw::AddItems(EwRepository* repository)
{
    return AddItems(repository, DataBaseID());
}

void EwCtrlVw::SetFriendViewFunc(EwFriendViewFunc function, GwView* view)
{
    m_pfnFriendView = function;
    m_pFriendView = view;
}

void EwCtrlVw::UpdateFriendView()
{
    // Runs only when both a function and a view have been set.
    if (m_pfnFriendView && m_pFriendView)
        m_pfnFriendView(m_pFriendView, control());
}

void EwCtrlVw::Paint(GwPixel colour, bool defaultColour) const
{
    GwCore* widget = control();
    if (!widget)
        return;
    paintOne(widget, colour, defaultColour);
    // Two levels below the widget are painted: its children and their children.
    for (int i = 0; i < widget->child_count(); ++i) {
        GwCore* child = widget->nth_child(i);
        paintOne(child, colour, defaultColour);
        for (int k = 0; k < child->child_count(); ++k)
            paintOne(child->nth_child(k), colour, defaultColour);
    }
    GwCore* parent = widget->parent();
    if (!parent)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    widget->position(&x, &y);
    widget->dimension(&w, &h);
    // Labels are looked for at the widget's vertical middle, to its left and right: x 100, y 40, w
    // 80, h 20 give midY 50 and the points 100 minus the left offset and 180 plus the right
    // offset.
    const int midY = y + h / 2;
    for (GwCore* label : {parent->child_at(x - views::kLeftLabelOffset, midY),
                          parent->child_at(x + w + views::kRightLabelOffset, midY)})
        if (label && label->is_exactly(GwLABEL_CLASS))
            paintOne(label, colour, defaultColour);
}

// Paints only the given widget, with the highlight colour or with the recorded normal colour.
void EwCtrlVw::PaintWidget(GwCore* widget, bool highlighted) const
{
    if (highlighted)
        paintOne(widget, m_highlightColour, false);
    else
        paintOne(widget, m_normalColour, !m_bOwnNormalColour);
}

void EwCtrlVw::HighLight()
{
    Paint(m_highlightColour, false);
}

void EwCtrlVw::ResetHighLight()
{
    Paint(m_normalColour, !m_bOwnNormalColour);
}

void EwCtrlVw::HighLightError()
{
    // The error colour is used only during HighLight; the highlight colour is then resolved by
    // name again.
    m_highlightColour = colourNamed(views::kErrorColour);
    HighLight();
    m_highlightColour = colourNamed(views::kHighlightColour);
}

void EwCtrlVw::RunValueScripts(GwReason reason) const
{
    GwCore* widget = control();
    if (!widget)
        return;
    GwView* view = GwView::GetViewMgrFromCtrl(widget);
    if (!view)
        return;
    // Each callback of that reason hands its user data text to the view's EnableDisable; without a
    // view nothing runs.
    for (const GwCallback& callback : widget->callbacks(reason))
        view->EnableDisable(widget, callback.ud.text());
}
