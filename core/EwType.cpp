/*
 * Holds one parameter's value, profile value and default as text, and stores each only after the
 * subclass's IsValid accepts it. It also keeps attribute texts and comma-separated lists, and
 * converts numbers between display and device form. SetOffset chooses the conversion: either a
 * fixed integer offset, or one of the two static family functions. Once a function is set, Convert
 * uses it and ignores the offset.
 */
#include "core/EwType.h"

#include <climits>
#include <cmath>
#include <utility>

namespace {

// Convert does its offset arithmetic in long long and clamps the result here, so an INT_MAX
// display number with offset -1 gives INT_MAX rather than wrapping.
int saturate(long long n)
{
    return n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

// Truncation toward zero, saturating outside the int range (and 0 for NaN).
int truncate(double x)
{
    // NaN is tested first because every comparison with it is false, so it would otherwise reach
    // the cast.
    if (std::isnan(x))
        return 0;
    // Both bounds are the exact int limits as doubles, so any value passing them fits the cast.
    if (x >= 2147483647.0)
        return INT_MAX;
    if (x <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(x);
}

}  // namespace

EwType::EwType() = default;

EwType::EwType(const GwString& name) : m_sName(name) {}

EwType::EwType(const GwString& name, const GwString& typeKeyword) : m_sName(name), m_sType(typeKeyword) {}

EwType::~EwType() = default;

bool EwType::set_prf_value(const GwString& v, bool)
{
    if (!IsValid(v))
        return false;
    m_sPrfValue = v;
    return true;
}

GwString EwType::prf_value_str(bool) const
{
    return m_sPrfValue;
}

bool EwType::set_value(const GwString& v, bool)
{
    // A blocked parameter reports success, so callers carry on as if the value were written.
    if (m_bBlocked)
        return true;
    if (!IsValid(v))
        return false;
    m_sValue = v;
    return true;
}

GwString EwType::value_str(bool) const
{
    return m_sValue;
}

bool EwType::set_default(const GwString& v, bool)
{
    if (!IsValid(v))
        return false;
    m_sDefault = v;
    return true;
}

GwString EwType::Default(bool) const
{
    return m_sDefault;
}

void EwType::SetOffset(const GwString& text)
{
    // toInt reads a leading integer, so "-5" gives offset -5, and a function name reads as 0. A
    // later nonzero offset does not clear a function chosen earlier.
    const int n = text.toInt();
    if (n != 0)
        m_iOffset = n;
    else if (text == "FuncDXQ705ConvertAxF")
        m_pfnConvert = &EwType::DXQ705ConvertAxF;
    else if (text == "FuncKWR755ConvertAxF")
        m_pfnConvert = &EwType::KWR755ConvertAxF;
}

void EwType::SetOffset(const int& n)
{
    m_iOffset = n;
}

int EwType::Offset() const
{
    return m_iOffset;
}

void EwType::SetTarget(const GwString& text)
{
    m_sTarget = text == "NA" ? GwString() : text;
}

GwString EwType::Target() const
{
    return m_sTarget;
}

void EwType::SetIFOption(const GwString& text)
{
    m_sIFOption = text == "NA" ? GwString() : text;
}

GwString EwType::IFOption() const
{
    return m_sIFOption;
}

void EwType::SetException(const GwString& text)
{
    m_pException = listFromText(text);
}

DynGwStringPtrArray* EwType::Exception() const
{
    return m_pException.get();
}

void EwType::SetEnumeration(const GwString& text)
{
    m_pEnumeration = listFromText(text);
}

DynGwStringPtrArray* EwType::Enumeration() const
{
    return m_pEnumeration.get();
}

void EwType::SetMapping(std::unique_ptr<DynGwStringPtrArray> list)
{
    m_pMapping = std::move(list);
}

DynGwStringPtrArray* EwType::Mapping() const
{
    return m_pMapping.get();
}

GwString EwType::diff_profiles(bool useValue) const
{
    // The virtual value_str and prf_value_str are used, so subclasses compare in their own device
    // form, not the raw stored texts.
    const GwString value = value_str(true);
    const GwString profile = prf_value_str(true);
    if (value == profile)
        return {};
    return m_sName + (useValue ? value : profile);
}

int EwType::diff_measurement_method_1() const
{
    return value_str(true) != prf_value_str(true) ? 1 : 0;
}

int EwType::Convert(int n, bool toDevice) const
{
    if (m_pfnConvert)
        return m_pfnConvert(n, toDevice);
    // With offset 10, display 25 goes to device 15, and device 15 comes back as 25.
    return saturate(toDevice ? static_cast<long long>(n) - m_iOffset : static_cast<long long>(n) + m_iOffset);
}

int EwType::DXQ705ConvertAxF(int n, bool toDevice)
{
    // Adding 0.5 before truncation rounds non-negative results to nearest; n = 100 gives 64.85, so
    // 64.
    if (toDevice)
        return truncate(n * 1.1136 - 47.01 + 0.5);
    return truncate(n * 0.898 + 42.2 + 0.5);
}

int EwType::KWR755ConvertAxF(int n, bool toDevice)
{
    if (toDevice)
        return truncate(n * 1.0154242950416832 + 19.5);
    // The subtraction is done in double, so n near INT_MIN cannot overflow.
    return truncate((static_cast<double>(n) - 19) * 0.98481 + 0.5);
}

std::unique_ptr<DynGwStringPtrArray> EwType::listFromText(const GwString& text)
{
    auto list = std::make_unique<DynGwStringPtrArray>(15, 10);
    const int count = text.fieldCount(",");
    for (int i = 0; i < count; ++i)
        list->appendString(text.field(i, ","));
    return list;
}

bool EwType::listContains(const DynGwStringPtrArray* list, const GwString& text)
{
    // A null list simply answers false.
    return list && list->contains(text);
}
