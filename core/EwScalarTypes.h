#pragma once
// The scalar value types. Profile keyword -> class:
//   "STRING", "NULSTRING" -> EwString        "BOOLEAN" -> EwBoolean
//   "ENUMERATEDINT" -> EwEnumInt             "ENUMERATEDCHAR" -> EwEnumChar
//   "INT" -> EwRangeInt                      "SIGNEDINT" -> EwSignedRangeInt
//   "HEX" -> EwRangeHex                      "RANGEDIGIT" -> EwRangeDigit
//   "HEXCHAR" -> EwRangeChar
// Every class has the three constructors of EwType: (), (name), (name, type keyword).
// Setters return true when the value was stored (or the parameter is blocked, for set_value) and
// false when the check refused it; the stored value is then unchanged.

#include "core/EwType.h"

#include <functional>

// Free text: every value is valid, stored and returned unchanged in both forms. No bounds, and
// SetEnumeration is ignored (an EwString never has an enumeration list).
class EwString : public EwType {
public:
    EwString() = default;
    explicit EwString(const GwString& name) : EwType(name) {}
    EwString(const GwString& name, const GwString& typeKeyword) : EwType(name, typeKeyword) {}

    bool IsValid(const GwString& v) const override;
    GwString bounds() const override { return {}; }
    void set_bounds(const GwString&, const GwString&) override {}
    void SetEnumeration(const GwString&) override {}
    // The type's own overload: no enumeration in either form. It hides nothing: through an EwType
    // pointer, and without an argument, the inherited list operation answers.
    using EwType::Enumeration;
    virtual DynGwStringPtrArray* Enumeration(bool) const { return nullptr; }

    // Sets the current value without a check.
    EwString& operator=(const GwString& text);
    // Sets default and current value without a check.
    void reset_values(const GwString& text);
    // The current value.
    operator GwString() const { return m_sValue; }
    GwString operator()() const { return m_sValue; }
};

// "0" or "1": the number read from the text (atoi) must be 0 or 1; its decimal text is stored
// ("01" -> "1", "1x" -> "1", a text without digits -> "0"). raw is ignored.
class EwBoolean : public EwType {
public:
    EwBoolean() = default;
    explicit EwBoolean(const GwString& name) : EwType(name) {}
    EwBoolean(const GwString& name, const GwString& typeKeyword) : EwType(name, typeKeyword) {}

    bool IsValid(const GwString& v) const override;
    bool set_value(const GwString& v, bool raw) override;
    bool set_prf_value(const GwString& v, bool raw) override;
    bool set_default(const GwString& v, bool raw) override;
    GwString bounds() const override { return {}; }
    void set_bounds(const GwString&, const GwString&) override {}

private:
    bool store(GwString& target, const GwString& v) const;
};

// Enumerated codes: stored in device form (an entry of the enumeration list); the display form is
// the mapping entry of the same index.
class EwEnumType : public EwType {
public:
    EwEnumType() = default;
    explicit EwEnumType(const GwString& name) : EwType(name) {}
    EwEnumType(const GwString& name, const GwString& typeKeyword) : EwType(name, typeKeyword) {}

    // v equals an entry of the enumeration list exactly (no list or an empty list accepts nothing).
    bool IsValid(const GwString& v) const override;
    // raw false with a mapping: a display text equal to mapping entry i becomes enumeration entry i
    // (other texts stay as they are); then stored when IsValid accepts it.
    bool set_value(const GwString& v, bool raw) override;
    bool set_prf_value(const GwString& v, bool raw) override;
    bool set_default(const GwString& v, bool raw) override;
    // raw true or no mapping: the stored code; else the mapping entry of the code, empty when none.
    GwString value_str(bool raw) const override;
    // As value_str, but a code without a mapping entry is returned itself.
    GwString prf_value_str(bool raw) const override;
    GwString Default(bool raw) const override;
    GwString bounds() const override { return {}; }
    void set_bounds(const GwString&, const GwString&) override {}
    // The type's own overloads, without effect: an enumerated code has no exceptions of its own. They
    // hide nothing: through an EwType pointer, and on a const parameter, the inherited operations
    // answer.
    using EwType::Exception;
    using EwType::SetException;
    virtual void SetException(const GwString*) {}
    virtual DynGwStringPtrArray* Exception() { return nullptr; }

protected:
    GwString toDevice(const GwString& v, bool raw) const;
    // The mapping entry of the code, or null when there is none.
    const GwString* displayOf(const GwString& code) const;
};

class EwEnumInt : public EwEnumType {
public:
    EwEnumInt() = default;
    explicit EwEnumInt(const GwString& name) : EwEnumType(name) {}
    EwEnumInt(const GwString& name, const GwString& typeKeyword) : EwEnumType(name, typeKeyword) {}
};

class EwEnumChar : public EwEnumType {
public:
    EwEnumChar() = default;
    explicit EwEnumChar(const GwString& name) : EwEnumType(name) {}
    EwEnumChar(const GwString& name, const GwString& typeKeyword) : EwEnumType(name, typeKeyword) {}
};

// Base of the ranged types: a low and a high bound, both texts. bounds() is "low,high".
class EwRangeType : public EwType {
public:
    EwRangeType() = default;
    explicit EwRangeType(const GwString& name) : EwType(name) {}
    EwRangeType(const GwString& name, const GwString& typeKeyword) : EwType(name, typeKeyword) {}

    GwString bounds() const override { return m_sLow + "," + m_sHigh; }
    // Stores both texts unchanged.
    void set_bounds(const GwString& low, const GwString& high) override;
    GwString low() const { return m_sLow; }
    GwString high() const { return m_sHigh; }
    // The type's own overloads, without effect: a range has bounds, no enumeration of its own. They
    // hide nothing: through an EwType pointer, and on a const parameter, the inherited operations
    // answer.
    using EwType::Enumeration;
    using EwType::SetEnumeration;
    virtual void SetEnumeration(const GwString*) {}
    virtual DynGwStringPtrArray* Enumeration() { return nullptr; }

protected:
    GwString m_sLow;
    GwString m_sHigh;
};

// Ranged integer: stored as the device number in plain decimal text. Display number = Convert(device
// number, false): plus the offset, or the conversion function. Device form: zero-padded to length;
// a negative number keeps its sign first ("-005"), never "00-5".
class EwRangeInt : public EwRangeType {
public:
    EwRangeInt() = default;
    explicit EwRangeInt(const GwString& name) : EwRangeType(name) {}
    EwRangeInt(const GwString& name, const GwString& typeKeyword) : EwRangeType(name, typeKeyword) {}

    // Not an exception entry, and the number lies in low..high (both included).
    bool IsValid(const GwString& v) const override;
    // n = number of v; raw false: n = Convert(n, true). Stores the decimal text of n when valid.
    bool set_value(const GwString& v, bool raw) override;
    bool set_prf_value(const GwString& v, bool raw) override;
    bool set_default(const GwString& v, bool raw) override;
    GwString value_str(bool raw) const override;
    GwString prf_value_str(bool raw) const override;
    GwString Default(bool raw) const override;

protected:
    bool store(GwString& target, const GwString& v, bool raw) const;
    GwString read(const GwString& stored, bool raw) const;
    GwString zeroPadded(const GwString& stored) const;
};

// Signed integer: device form of value and profile value is a sign and digits, length characters in
// all ("+012", "-005"). Default and the display form are those of EwRangeInt.
class EwSignedRangeInt : public EwRangeInt {
public:
    EwSignedRangeInt() = default;
    explicit EwSignedRangeInt(const GwString& name) : EwRangeInt(name) {}
    EwSignedRangeInt(const GwString& name, const GwString& typeKeyword) : EwRangeInt(name, typeKeyword) {}

    GwString value_str(bool raw) const override;
    GwString prf_value_str(bool raw) const override;

private:
    GwString signedForm(const GwString& stored) const;
};

// Hex number: stored unchanged; bounds given in hex and stored (and returned) as decimal texts.
// Device form of value and profile value: zero-padded to length and upper-cased; Default(true) is
// zero-padded only.
class EwRangeHex : public EwRangeType {
public:
    EwRangeHex() = default;
    explicit EwRangeHex(const GwString& name) : EwRangeType(name) {}
    EwRangeHex(const GwString& name, const GwString& typeKeyword) : EwRangeType(name, typeKeyword) {}

    // Not an exception entry, a valid hex text (either case), and its number in the bounds.
    bool IsValid(const GwString& v) const override;
    GwString value_str(bool raw) const override;
    GwString prf_value_str(bool raw) const override;
    GwString Default(bool raw) const override;
    // Stores Hex2Int of each bound. Two hex bounds compare as unsigned 32-bit numbers; a bound
    // that is no hex text (-1) keeps the signed comparison.
    void set_bounds(const GwString& low, const GwString& high) override;

private:
    GwString padded(const GwString& stored) const;

    bool m_bUnsignedBounds = false;
};

// Digit string with per-digit bounds: v has as many characters as low and high, and each digit lies
// between the digits of low and high at that position (a non-digit counts as 0).
class EwRangeDigit : public EwRangeType {
public:
    EwRangeDigit() = default;
    explicit EwRangeDigit(const GwString& name) : EwRangeType(name) {}
    EwRangeDigit(const GwString& name, const GwString& typeKeyword) : EwRangeType(name, typeKeyword) {}

    bool IsValid(const GwString& v) const override;
};

// Base of the types that keep the display form of their values and build the device form only when
// it is asked for. A subclass gives the two conversions; the setters and getters are shared:
//   set_value(v, raw): blocked -> true; raw true: when v is a valid device form, store its display
//                      form; raw false: when v is a valid display form, store v.
//   set_prf_value: the same without the blocked test.  set_default: no check.
//   value_str / prf_value_str / Default (raw): raw false the stored text, raw true its device form.
class EwDisplayFormType : public EwRangeType {
public:
    EwDisplayFormType() = default;
    explicit EwDisplayFormType(const GwString& name) : EwRangeType(name) {}
    EwDisplayFormType(const GwString& name, const GwString& typeKeyword) : EwRangeType(name, typeKeyword) {}

    bool set_value(const GwString& v, bool raw) override;
    bool set_prf_value(const GwString& v, bool raw) override;
    bool set_default(const GwString& v, bool raw) override;
    GwString value_str(bool raw) const override;
    GwString prf_value_str(bool raw) const override;
    GwString Default(bool raw) const override;

protected:
    virtual GwString deviceToDisplay(const GwString& device) const = 0;
    virtual GwString displayToDevice(const GwString& display) const = 0;
    // IsValid judges the device form; a type whose IsValid judges the display form overrides both.
    virtual bool isValidDevice(const GwString& device) const;
    // Every item travels as one pair: a display form whose device form has an odd length would
    // shift the rest.
    virtual bool isValidDisplay(const GwString& display) const;

    // Walks a device form pair by pair (the last one may be a single character) up to the "00" end
    // mark, or to its end when endMarked is false, and lets append add each pair's display text.
    using PairAppender = std::function<void(GwString& display, const GwString& pair)>;
    static GwString DecodePairs(const GwString& device, bool endMarked, const PairAppender& append);

private:
    bool store(GwString& target, const GwString& v, bool raw) const;
};

// One or more characters as two-digit hex codes. Stored in display form (control-character names
// and characters separated by blanks); device form: the codes, "00"-terminated when shorter than
// length characters.
class EwRangeChar : public EwDisplayFormType {
public:
    EwRangeChar() = default;
    explicit EwRangeChar(const GwString& name) : EwDisplayFormType(name) {}
    EwRangeChar(const GwString& name, const GwString& typeKeyword) : EwDisplayFormType(name, typeKeyword) {}

    // Device form: not an exception entry; the first two characters (where present) are upper-case
    // hex digits; low <= v <= high in byte-wise text comparison.
    bool IsValid(const GwString& v) const override;

    // Device form -> display form: pairs until "00" (when n > 1) become Hex2Token names/characters,
    // a blank after each while fewer than n words are counted.
    virtual GwString Hex2TokenString(const GwString& hex, int n) const;
    // Display form -> device form: Token2Hex of each word, then "00" once when shorter than 2n.
    virtual GwString Token2HexString(const GwString& tokens, int n) const;

protected:
    GwString deviceToDisplay(const GwString& device) const override;
    GwString displayToDevice(const GwString& display) const override;
};
