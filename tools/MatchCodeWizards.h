#pragma once
// The match-code teach-in: the device reads one code and, when the user keeps it, stores it as
// the match code later readings are compared with. The code-verification type ("CVT") is switched
// to the variant's type for the search and always put back afterwards.

#include "tools/CFuncBase.h"

#include <optional>

class CFuncMatchCodeTeachIn : public CFuncBase {
public:
    unsigned Run() override;
    int StateMask() override { return 1; }

    // What becomes of the type when the value "CVT" had before could not be read: left as it is
    // (a type that could not be put back), or written all the same (the kept type put back).
    enum class IfUnread { Keep, Write };

    // Writes the type into the device; the value "CVT" had before, read from the device, or nothing
    // when that read failed.
    virtual std::optional<GwString> SetCodeVerifyType(const GwString& type, IfUnread unread);
    virtual GwString GetType() = 0;
};

class CFuncMatchCodeTeachInDynamic : public CFuncMatchCodeTeachIn {
public:
    GwString GetType() override { return "0"; }
};

class CFuncMatchCodeTeachInStaticWithoutPharma : public CFuncMatchCodeTeachIn {
public:
    GwString GetType() override { return "1"; }
};

class CFuncMatchCodeTeachInStaticWithPharma : public CFuncMatchCodeTeachIn {
public:
    GwString GetType() override { return "2"; }
};
