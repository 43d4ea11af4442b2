/*
 * Converts between a parameter's stored number and the number a field shows. UnitSettingScope
 * caches the metric/inch setting while at least one scope object lives, and every unit decision of
 * EwScaledEdtBtn goes through it. EwScaledCtrlVw multiplies on the way in and divides on the way
 * out. EwScaledEdtBtn divides by its factor and, in inches, also by the scaling with rounding to
 * the configured decimals; on the way back it undoes both and rounds to a whole number.
 */
#include "views/EwScaledCtrlVw.h"

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "kit/GwCore.h"
#include "views/ViewConstants.h"

#include <cmath>

namespace {

bool metricUnitInForce()
{
    return UnitSettingScope::MetricUnitInForce();
}

}  // namespace

// Shared by all scopes: the nesting depth, and the cached answer, which is empty when no scope
// lives or none has asked yet.
int UnitSettingScope::s_nDepth = 0;
std::optional<bool> UnitSettingScope::s_bMetric;

UnitSettingScope::UnitSettingScope()
{
    ++s_nDepth;
}

UnitSettingScope::~UnitSettingScope()
{
    // Only the end of the outermost scope drops the cache, so the next scope reads the setting
    // afresh.
    if (--s_nDepth == 0)
        s_bMetric.reset();
}

bool UnitSettingScope::MetricUnitInForce()
{
    if (s_nDepth > 0 && s_bMetric)
        return *s_bMetric;
    // Without a scope the setting is read on every call and nothing is kept.
    const bool metric = gb_InitMgr->get_unit() == views::kMetricUnit;
    if (s_nDepth > 0)
        s_bMetric = metric;
    return metric;
}

// ---- EwScaledCtrlVw

EwScaledCtrlVw::EwScaledCtrlVw(GwCore* widget, int factor) : EwCtrlVw(widget), m_nFactor(factor)
{
    // A zero factor would divide by zero in value().
    if (m_nFactor == 0) {
        m_nFactor = 1;
        ErrorHandler::show_error(views::kZeroFactorError + id());
    }
}

bool EwScaledCtrlVw::set_value(const GwString& v)
{
    GwCore* widget = control();
    if (!widget)
        return false;
    // The product is formed in long long, so an int value times the factor does not overflow int;
    // with factor 10, "12" shows 120.
    return widget->set_text(GwString::number(static_cast<long long>(v.toInt()) * m_nFactor));
}

GwString EwScaledCtrlVw::value() const
{
    const GwCore* widget = control();
    if (!widget)
        return {};
    // Integer division truncates toward zero: with factor 10, 125 gives 12 and -125 gives -12.
    return GwString::number(widget->text().toLongLong() / m_nFactor);
}

// ---- EwScaledEdtBtn

EwScaledEdtBtn::EwScaledEdtBtn(GwCore* widget, double scaling, const GwString& metricUnit,
                               const GwString& inchUnit, int decimals, double factor)
    : EwCtrlVw(widget),
      m_dScaling(scaling),
      m_sMetricUnit(metricUnit),
      m_sInchUnit(inchUnit),
      m_nDecimals(decimals),
      m_dFactor(factor)
{
    // The factor divides in ConvertForSet, so zero is replaced here.
    if (m_dFactor == 0.0) {
        m_dFactor = 1.0;
        ErrorHandler::show_error(views::kZeroFactorError + id());
    }
    // The unit label is looked up once among the frame's children by the field's name plus the
    // suffix; without it the unit text is never shown.
    if (widget)
        m_pcoUnitLabel = widget->frame_child(widget->id() + views::kUnitLabelSuffix);
}

GwString EwScaledEdtBtn::GetUnitText() const
{
    return metricUnitInForce() ? m_sMetricUnit : m_sInchUnit;
}

void EwScaledEdtBtn::SetUnitLabelText()
{
    if (m_pcoUnitLabel)
        m_pcoUnitLabel->set_text(GetUnitText());
}

GwString EwScaledEdtBtn::ConvertForSet(const GwString& text)
{
    if (text.isEmpty())
        return {};
    GwCore* field = control();
    // Metric: the field switches to integer format and shows the parameter divided by the factor,
    // without rounding.
    if (metricUnitInForce()) {
        if (field)
            field->set_format_type(views::kIntegerFormatType, 0);
        return GwString::fromDouble(text.toDouble() / m_dFactor);
    }
    if (field) {
        if (m_nDecimals > 0)
            field->set_format_type(views::kRealFormatType, m_nDecimals);
        else
            field->set_format_type(views::kIntegerFormatType, 0);
    }
    const double inches = text.toDouble() / m_dScaling;
    const double places = std::pow(10.0, m_nDecimals);
    // To the nearest multiple of 1/places; an exact half goes down.
    const double rounded = std::ceil(inches * places - 0.5) / places;
    // A value just below zero rounds to -0, which is shown as 0.
    return GwString::fromDouble(rounded == 0.0 ? 0.0 : rounded / m_dFactor);
}

GwString EwScaledEdtBtn::ConvertForGet(const GwString& text)
{
    // Goes through the same conversion as value(), so typed text and the field's text give the
    // same parameter.
    return ShownToParameter(text);
}

GwString EwScaledEdtBtn::ShownToParameter(const GwString& text) const
{
    const double shown = text.toDouble() * m_dFactor;
    if (metricUnitInForce())
        return GwString::fromDouble(shown);
    // To the nearest whole number; an exact half goes down.
    return GwString::fromDouble(std::ceil(shown * m_dScaling + 0.5) - 1.0);
}

bool EwScaledEdtBtn::set_value(const GwString& v)
{
    // The label is refreshed first, so it names the unit read for this conversion.
    SetUnitLabelText();
    bool accepted = false;
    if (GwCore* field = control())
        accepted = field->set_text(ConvertForSet(v));
    UpdateFriendView();
    return accepted;
}

GwString EwScaledEdtBtn::value() const
{
    const GwCore* field = control();
    if (!field)
        return {};
    return ShownToParameter(field->text());
}
