/*
 * Number-shaped control views. EwSliderCont maps a parameter range, read from sibling labels, onto
 * the slider's own range and back; it shows the value and its complement in further sibling labels
 * and highlights the whole parent container. EwDegreeEdit shows (value − offset) × factor,
 * rounded, and reverses that on reading. EwReadOnlyFloat shows an integer scaled down by the
 * field's precision. EwChainedLabel places labels one after another: each follows its predecessor,
 * wraps at a right limit, carries a partner widget just above it, and then re-places its
 * successor.
 */
#include "views/EwNumberViews.h"

#include "kit/GwCore.h"
#include "views/CompoundViewSupport.h"
#include "views/ViewConstants.h"

#include <algorithm>
#include <cmath>

using compound::real_of;
using compound::rounded;
using compound::truncated;

namespace {

constexpr const char* kMaxLabel = "_MAX";
constexpr const char* kMinLabel = "_MIN";
constexpr const char* kValueLabel = "_V";
constexpr const char* kComplementLabel = "_I";
constexpr double kDefaultMax = 1.0;
constexpr const char* kZeroText = "XXXXX";
constexpr int kLabelPadding = 6;  // the text's width in the font plus this
constexpr int kWrapX = 10;
constexpr int kWrapLines = 2;

// Unhighlighting passes an empty colour, not a saved one; paint_neighbours reapplies a saved
// colour to widgets that had one of their own.
void paint(GwCore* widget, bool highlighted)
{
    if (!widget)
        return;
    if (highlighted)
        widget->set_foreground(views::kHighlightColour);
    else
        widget->set_foreground(GwString());
}

}  // namespace

// ---- EwSliderCont

EwSliderCont::EwSliderCont(GwCore* slider) : EwCtrlVw(slider)
{
    if (!slider)
        return;
    // A label text that isn't a number falls back to kDefaultMax for the maximum and 0 for the
    // minimum.
    if (GwCore* max = label(kMaxLabel))
        m_dMax = real_of(max->text()).value_or(kDefaultMax);
    if (GwCore* min = label(kMinLabel))
        m_dMin = real_of(min->text()).value_or(0.0);
    // The slider's own range is read once; later changes to it are not seen.
    m_dStart = slider->range_start();
    m_dEnd = slider->range_end();
}

EwSliderCont::~EwSliderCont() = default;

GwCore* EwSliderCont::label(const char* suffix) const
{
    GwCore* slider = control();
    GwCore* parent = slider ? slider->parent() : nullptr;
    // Labels are siblings named after the slider's id plus a suffix.
    return parent ? parent->child(slider->id() + suffix) : nullptr;
}

void EwSliderCont::show_labels(int value, int complement) const
{
    if (GwCore* v = label(kValueLabel))
        v->set_text(GwString::number(value));
    if (GwCore* i = label(kComplementLabel))
        i->set_text(GwString::number(complement));
}

// Slider units per parameter unit, or 0 when either range is empty. Example: a slider range of
// 0..200 with a minimum of 0 and a maximum of 100 gives 2.
double EwSliderCont::scale() const
{
    const double span = std::fabs(m_dEnd - m_dStart);
    const double range = m_dMax - m_dMin;
    return span == 0.0 || range == 0.0 ? 0.0 : span / range;
}

bool EwSliderCont::set_value(const GwString& v)
{
    GwCore* slider = control();
    if (!slider)
        return false;
    // A value that isn't a number puts the slider at the minimum. Example: with a scale of 2, a
    // value of 30 sets the slider to 60.
    const double value = real_of(v).value_or(m_dMin);
    const double start = std::min(m_dStart, m_dEnd);
    // Empty ranges put the slider at its start.
    slider->set_slider_value(start + (value - m_dMin) * scale());
    // Adding 0.5 before truncation rounds half up for positive values. Example: 30 with a range of
    // 0..100 shows 30 and the complement 70.
    show_labels(truncated(value + 0.5).value_or(0), truncated(m_dMax + m_dMin - value + 0.5).value_or(0));
    return true;
}

GwString EwSliderCont::value() const
{
    GwCore* slider = control();
    if (!slider)
        return {};
    const int low = truncated(std::min(m_dMin, m_dMax)).value_or(0);
    const int high = truncated(std::max(m_dMin, m_dMax)).value_or(0);
    const double position = slider->value_double() - std::min(m_dStart, m_dEnd);
    const double factor = scale();
    // Example: slider position 61 with scale 2 gives 61/2 + 0 + 0.5 = 31, clamped to 0..100, with
    // complement 69. With a zero scale the result is always the minimum. Reading the value also
    // rewrites the labels.
    const int n = factor == 0.0 ? truncated(m_dMin).value_or(0)
                                : std::clamp(truncated(position / factor + m_dMin + 0.5).value_or(low), low, high);
    show_labels(n, truncated(m_dMin + m_dMax).value_or(0) - n);
    return GwString::number(n);
}

void EwSliderCont::paint_neighbours(bool highlighted)
{
    GwCore* slider = control();
    GwCore* parent = slider ? slider->parent() : nullptr;
    if (!parent)
        return;
    if (highlighted) {
        // Remembered once, so that the reset gives each its own colour back.
        if (m_aSaved.empty()) {
            // Each entry records the widget, its colour and whether that colour was its own.
            m_aSaved.push_back({parent, parent->foreground(), parent->has_foreground()});
            for (int i = 0; i < parent->child_count(); ++i)
                if (GwCore* child = parent->nth_child(i))
                    m_aSaved.push_back({child, child->foreground(), child->has_foreground()});
        }
        paint(parent, true);
        for (int i = 0; i < parent->child_count(); ++i)
            paint(parent->nth_child(i), true);
        return;
    }
    // The children are listed afresh at reset; a widget with no saved own colour is unpainted
    // instead.
    std::vector<GwCore*> neighbours{parent};
    for (int i = 0; i < parent->child_count(); ++i)
        neighbours.push_back(parent->nth_child(i));
    for (GwCore* widget : neighbours) {
        const auto saved = std::find_if(m_aSaved.begin(), m_aSaved.end(),
                                        [widget](const SavedColour& s) { return s.widget == widget; });
        if (saved != m_aSaved.end() && saved->own)
            widget->set_foreground(saved->colour);
        else
            paint(widget, false);
    }
    // Clearing the list lets the next highlight record the colours afresh.
    m_aSaved.clear();
}

void EwSliderCont::HighLight()
{
    // The neighbours' colours are remembered before the base colours the slider's labels.
    paint_neighbours(true);
    EwCtrlVw::HighLight();
}

void EwSliderCont::ResetHighLight()
{
    // The neighbours are reset after the base, so for the parent and its children the saved
    // colours are applied last.
    EwCtrlVw::ResetHighLight();
    paint_neighbours(false);
}

// ---- EwDegreeEdit

EwDegreeEdit::EwDegreeEdit(GwCore* edit, double offset, double factor)
    : EwCtrlVw(edit), m_dOffset(offset), m_dFactor(factor)
{
}

EwDegreeEdit::~EwDegreeEdit() = default;

bool EwDegreeEdit::set_value(const GwString& v)
{
    GwCore* edit = control();
    // A zero factor refuses the value, since reading it back would divide by it.
    if (!edit || m_dFactor == 0.0)
        return false;
    const std::optional<double> value = real_of(v);
    // Example: with offset 10 and factor 2, "25" shows (25 − 10) × 2 = 30. A text that isn't a
    // number, or a result that rounding can't give, returns false and leaves the text unchanged.
    const std::optional<int> shown = value ? rounded((*value - m_dOffset) * m_dFactor) : std::nullopt;
    return shown && edit->set_text(GwString::number(*shown));
}

GwString EwDegreeEdit::value() const
{
    const GwCore* edit = control();
    if (!edit || m_dFactor == 0.0)
        return {};
    const GwString text = edit->text();
    const std::optional<double> shown = real_of(text);
    // A text that isn't a number goes back as typed rather than being converted.
    if (!shown)
        return text;
    // Example: "30" with offset 10 and factor 2 gives 30 / 2 + 10 = 25.
    const std::optional<int> value = rounded(*shown / m_dFactor + m_dOffset);
    return value ? GwString::number(*value) : GwString();
}

// ---- EwReadOnlyFloat

EwReadOnlyFloat::EwReadOnlyFloat(GwCore* field) : EwCtrlVw(field) {}

EwReadOnlyFloat::~EwReadOnlyFloat() = default;

bool EwReadOnlyFloat::set_value(const GwString& v)
{
    m_sValue = v;
    GwCore* field = control();
    if (!field)
        return true;
    // The precision is clamped to 0..15. Example: precision 2 turns "1234" into 12.34.
    const int precision = std::clamp(field->precision(), 0, 15);
    const double scaled = v.toInt() / std::pow(10.0, precision);
    // A scaled value of exactly zero shows kZeroText instead of a number.
    field->set_text(scaled == 0.0 ? GwString(kZeroText) : GwString::fromDouble(scaled));
    return true;
}

// ---- EwChainedLabel

EwChainedLabel::EwChainedLabel(GwCore* label, const GwString& partnerName, int xOffset, int rightLimit,
                               const GwString& prefix, const GwString& suffix)
    : EwCtrlVw(label), m_nXOffset(xOffset), m_nRightLimit(rightLimit), m_sPrefix(prefix), m_sSuffix(suffix)
{
    GwCore* parent = label ? label->parent() : nullptr;
    // The partner is a sibling found by name; its width at construction becomes the label's
    // minimum width.
    m_pPartner = parent && !partnerName.isEmpty() ? parent->child(partnerName) : nullptr;
    if (m_pPartner)
        m_nMinWidth = m_pPartner->rectangle().width;
}

EwChainedLabel::~EwChainedLabel() = default;

bool EwChainedLabel::set_value(const GwString& v)
{
    // The text is stored before layout, because a label that isn't a combo reports this stored
    // text as its value.
    m_sValue = v;
    UpdatePosition();
    return true;
}

GwString EwChainedLabel::value() const
{
    const GwCore* label = control();
    // A combo reports its current text, not the stored value.
    if (label && label->is_a(GwKind::ComboBox))
        return label->text();
    return m_sValue;
}

void EwChainedLabel::UpdatePosition()
{
    GwCore* label = control();
    // m_bPlacing stops re-entry if the successor chain leads back to this label.
    if (!label || m_bPlacing)
        return;
    m_bPlacing = true;
    const GwRectangle own = label->rectangle();
    int x = 0;
    int top = own.y;
    int step = 0;
    // Without a predecessor, x starts at 0, the label keeps its own top and the wrap step is 0.
    if (GwCore* previous = m_pPredecessor ? m_pPredecessor->control() : nullptr) {
        const GwRectangle before = previous->rectangle();
        x = before.x + before.width;
        top = before.y;
        step = before.height;
    }
    x += m_nXOffset;
    const GwString text = m_sPrefix + value() + m_sSuffix;
    const int width = std::max(label->text_extent(text) + kLabelPadding, m_nMinWidth);
    // Example: a predecessor at x 100 with width 80 and height 20, plus an offset of 5, gives x
    // 185. A width of 60 against a limit of 240 gives 245 ≥ 240, so x becomes kWrapX and the top
    // moves down by 2 × 20 = 40.
    if (x + width >= m_nRightLimit) {
        x = kWrapX;
        top += kWrapLines * step;
    }
    label->set_rectangle(GwRectangle{x, top, width, own.height});
    label->set_text(text);
    // The partner sits directly above the label, with the same x and width.
    if (m_pPartner)
        m_pPartner->set_rectangle(GwRectangle{x, top - own.height, width, own.height});
    // Once this label has moved, its successor is re-placed, which carries the change down the
    // chain.
    if (m_pSuccessor)
        m_pSuccessor->UpdatePosition();
    m_bPlacing = false;
}

void EwChainedLabel::HighLight()
{
    // Highlighting paints only the label and its partner and doesn't call the base.
    paint(control(), true);
    paint(m_pPartner, true);
}

void EwChainedLabel::ResetHighLight()
{
    paint(control(), false);
    paint(m_pPartner, false);
}
