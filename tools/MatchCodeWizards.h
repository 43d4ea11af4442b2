#pragma once
// The match-code teach-in: the device reads one code and, when the user keeps it, stores it as
// the match code later readings are compared with. The code-verification type ("CVT") is switched
// to the variant's type for the search and always put back afterwards.

#include "tools/CFuncBase.h"

class CFuncMatchCodeTeachIn : public CFuncBase {
public:
    unsigned Run() override;
    int StateMask() override { return 1; }

    // Writes the type into the device; the value "CVT" had before.
    virtual GwString SetCodeVerifyType(const GwString& type);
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
