#pragma once
// The list and hex-string value types. Profile keyword -> class:
//   "INTLIST" -> EwIntList        "HEXLIST" -> EwHexList        "HEXASCIILIST" -> EwHexAsciiList
//   "DOTLIST" -> EwDotSepList     "HEXSTRING" -> EwHexString
// Device form: items packed without separators, "00" after a list shorter than its maximum; display
// form: items separated by blanks (the hex string: the characters themselves). The list types and
// the hex string store the display form; length is the maximum number of items (characters).
// EwIntList, EwHexList, EwHexAsciiList and EwHexString share their setters and getters through
// EwDisplayFormType.

#include "core/EwScalarTypes.h"

#include <functional>

// Two-digit decimal items, bounds decimal.
class EwIntList : public EwDisplayFormType {
public:
    EwIntList() = default;
    explicit EwIntList(const GwString& name) : EwDisplayFormType(name) {}
    EwIntList(const GwString& name, const GwString& typeKeyword) : EwDisplayFormType(name, typeKeyword) {}

    // Display (table) form: empty is valid; every item is one or two decimal digits; a last item 0
    // (or the empty word after trailing blanks) ends the list without range test; other items lie
    // in low..high.
    bool IsValid(const GwString& table) const override;

protected:
    // Device -> display: pairs until "00", a blank after each while fewer than n words are counted.
    GwString Int2TableString(const GwString& device, int n) const;
    // Display -> device: the items, each padded to two digits, then "00" once when shorter than 2n.
    GwString Table2IntString(const GwString& table, int n) const;

    GwString deviceToDisplay(const GwString& device) const override;
    GwString displayToDevice(const GwString& display) const override;
    // IsValid judges the display form here.
    bool isValidDevice(const GwString& device) const override;
    bool isValidDisplay(const GwString& display) const override;
};

// Byte items as hex pairs, bounds in hex; the exception list holds extra items accepted beside the
// range.
class EwHexList : public EwDisplayFormType {
public:
    EwHexList() = default;
    explicit EwHexList(const GwString& name) : EwDisplayFormType(name) {}
    EwHexList(const GwString& name, const GwString& typeKeyword) : EwDisplayFormType(name, typeKeyword) {}

    // Device form, pair by pair: an out-of-range pair that is an exception entry is accepted; "00"
    // ends the check (valid); a pair that is not hex or out of range is invalid.
    bool IsValid(const GwString& hex) const override;

    // Device -> display: each pair followed by a blank, up to "00" (n has no effect).
    virtual GwString Hex2TokenString(const GwString& hex, int n) const;
    // Display -> device: exception entries unchanged, a hex pair as it stands, other words through
    // Token2Hex, padded to two digits and upper-cased; "00" at the end when shorter than 2n and the
    // last word was not "00".
    virtual GwString Token2HexString(const GwString& text, int n) const;

protected:
    // Display -> device with the given conversion of the words that are not exception entries.
    GwString packWords(const GwString& text, int n, const std::function<GwString(const GwString&)>& convert) const;

    // True when the exception list exists and contains the text.
    bool IsInEnumeration(const GwString& text) const;

    GwString deviceToDisplay(const GwString& device) const override;
    GwString displayToDevice(const GwString& display) const override;
};

// As EwHexList, but the display form shows printable bytes as characters and control bytes by their
// names ("A CR ").
class EwHexAsciiList : public EwHexList {
public:
    EwHexAsciiList() = default;
    explicit EwHexAsciiList(const GwString& name) : EwHexList(name) {}
    EwHexAsciiList(const GwString& name, const GwString& typeKeyword) : EwHexList(name, typeKeyword) {}

    GwString Hex2TokenString(const GwString& hex, int n) const override;
    GwString Token2HexString(const GwString& text, int n) const override;
};

// Numbers separated by dots (an IP address with bounds 0 and 255). Stored unchanged.
class EwDotSepList : public EwRangeType {
public:
    EwDotSepList() = default;
    explicit EwDotSepList(const GwString& name) : EwRangeType(name) {}
    EwDotSepList(const GwString& name, const GwString& typeKeyword) : EwRangeType(name, typeKeyword) {}

    // Each field taken by token extraction at "." (an empty text, or dots after the last number,
    // give one last empty field of number 0) lies in low..high.
    bool IsValid(const GwString& text) const override;
};

// Characters sent as two-digit hex codes; bounds in hex; the exception list holds forbidden
// characters (as hex pairs).
class EwHexString : public EwDisplayFormType {
public:
    EwHexString() = default;
    explicit EwHexString(const GwString& name) : EwDisplayFormType(name) {}
    EwHexString(const GwString& name, const GwString& typeKeyword) : EwDisplayFormType(name, typeKeyword) {}

    // Device form, pair by pair: "00" ends the check (valid); a pair that is not upper-case hex, out
    // of range or excluded is invalid.
    bool IsValid(const GwString& hex) const override;

protected:
    // True when there is no exception list at all, or the list contains the text.
    bool IsExcluded(const GwString& text) const;

    GwString deviceToDisplay(const GwString& device) const override;
    GwString displayToDevice(const GwString& display) const override;

private:
    GwString HexString2RealString(const GwString& hex, int n) const;
    GwString RealString2HexString(const GwString& text, int n) const;
};
