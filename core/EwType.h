#pragma once
// EwType: one device parameter, abstract base of the value types.
//
// The raw flag of every value read and write: true = device form (the text as it travels in a
// telegram and in script files), false = display form (what a widget shows). The base type keeps
// every text unchanged and converts nothing; each value type decides its stored form.
//
// Parameters are created once (by the repository builder or an operating-data repository), owned by
// exactly one data set and never copied or assigned.

#include "core/EwPtrArrays.h"
#include "kit/GwString.h"

#include <memory>

// A conversion between device number and display number: (number, toDevice) -> number.
using EwConvertFunction = int (*)(int n, bool toDevice);

class EwType {
public:
    EwType();
    explicit EwType(const GwString& name);
    EwType(const GwString& name, const GwString& typeKeyword);
    virtual ~EwType();

    EwType(const EwType&) = delete;
    EwType& operator=(const EwType&) = delete;

    // ---- Virtual operations, in the order of the virtual table ----

    // Stores v as profile value when IsValid accepts it; raw ignored by the base.
    virtual bool set_prf_value(const GwString& v, bool raw);
    virtual GwString prf_value_str(bool raw) const;
    // The profile value exactly as held, and putting it back without a check: a range check
    // borrows the profile value as scratch and must leave it as it was, even an empty value
    // that no check of the type accepts.
    const GwString& stored_prf_value() const { return m_sPrfValue; }
    void restore_prf_value(const GwString& held) { m_sPrfValue = held; }
    // Blocked: returns true and stores nothing. Otherwise stores v when IsValid accepts it.
    virtual bool set_value(const GwString& v, bool raw);
    virtual GwString value_str(bool raw) const;
    virtual bool set_default(const GwString& v, bool raw);
    virtual GwString Default(bool raw) const;

    // Offset from text: a leading integer (atoi) that is not 0 becomes the offset; otherwise
    // "FuncDXQ705ConvertAxF" / "FuncKWR755ConvertAxF" select the conversion function; any other
    // text (including "0") changes nothing.
    virtual void SetOffset(const GwString& text);
    virtual void SetOffset(const int& n);
    virtual int Offset() const;
    // "NA" stores an empty text; anything else is stored unchanged.
    virtual void SetTarget(const GwString& text);
    virtual GwString Target() const;
    virtual void SetIFOption(const GwString& text);
    virtual GwString IFOption() const;
    // Builds the list from a comma-separated text: empty fields skipped, no trimming; an empty text
    // gives an empty (non-null) list. Replaces (and deletes) a list set before.
    virtual void SetException(const GwString& text);
    virtual DynGwStringPtrArray* Exception() const;  // null when none; the parameter keeps ownership
    virtual void SetEnumeration(const GwString& text);
    virtual DynGwStringPtrArray* Enumeration() const;
    // Replaces the list (may be null); a list set before is deleted.
    virtual void SetMapping(std::unique_ptr<DynGwStringPtrArray> list);
    virtual DynGwStringPtrArray* Mapping() const;
    // Checks a value in device form.
    virtual bool IsValid(const GwString& v) const = 0;
    virtual GwString bounds() const = 0;
    virtual void set_bounds(const GwString& low, const GwString& high) = 0;

    // ---- Non-virtual operations ----

    GwString name() const { return m_sName; }
    void set_name(const GwString& name) { m_sName = name; }
    GwString type() const { return m_sType; }  // the type keyword
    GwString length() const { return GwString::number(m_iLength); }
    int length_number() const { return m_iLength; }
    void set_length(const GwString& text) { m_iLength = text.toInt(); }  // as atoi reads it
    bool IsActive() const { return m_bActive; }
    bool IsVisible() const { return m_bVisible; }
    bool IsEnabled() const { return m_bEnabled; }
    void set_active(const bool& flag) { m_bActive = flag; }
    void set_visible(const bool& flag) { m_bVisible = flag; }
    void set_enabled(const bool& flag) { m_bEnabled = flag; }
    void SetBlocked(bool flag) { m_bBlocked = flag; }
    bool IsBlocked() const { return m_bBlocked; }
    // True when the name is not empty and equals the text exactly.
    bool has_name(const GwString& text) const { return !m_sName.isEmpty() && m_sName == text; }
    // The stored value text differs from the stored default text (no conversion).
    bool diffToDefault() const { return m_sValue != m_sDefault; }
    // Empty when value_str(true) equals prf_value_str(true); otherwise the name followed by
    // value_str(true) (useValue) or prf_value_str(true).
    GwString diff_profiles(bool useValue) const;
    // 1 when value_str(true) differs from prf_value_str(true), else 0.
    int diff_measurement_method_1() const;
    // Display <-> device number: the conversion function when set, else toDevice: n - offset,
    // device -> display: n + offset (saturating at the int range).
    int Convert(int n, bool toDevice) const;
    EwConvertFunction ConversionFunction() const { return m_pfnConvert; }

    // The conversion functions of two device families (double precision, then truncation toward
    // zero; results beyond the int range saturate).
    static int DXQ705ConvertAxF(int n, bool toDevice);
    static int KWR755ConvertAxF(int n, bool toDevice);

protected:
    // Builds a list from a comma-separated text (initial size 15, growth 10).
    static std::unique_ptr<DynGwStringPtrArray> listFromText(const GwString& text);
    // True when the list exists and holds an entry equal to the text.
    static bool listContains(const DynGwStringPtrArray* list, const GwString& text);

    bool m_bActive = false;
    bool m_bVisible = false;
    bool m_bEnabled = false;
    GwString m_sName;
    GwString m_sType;
    int m_iLength = 0;
    int m_iOffset = 0;
    bool m_bBlocked = false;
    GwString m_sDefault;
    GwString m_sValue;
    GwString m_sPrfValue;
    EwConvertFunction m_pfnConvert = nullptr;
    GwString m_sTarget;
    GwString m_sIFOption;
    std::unique_ptr<DynGwStringPtrArray> m_pEnumeration;
    std::unique_ptr<DynGwStringPtrArray> m_pException;
    std::unique_ptr<DynGwStringPtrArray> m_pMapping;
};
