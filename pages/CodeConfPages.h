#pragma once
// The code configuration (one toggle per code type and the general code options) and the decoder
// optimisation. Switching the Pharma code type on disables the other code types and their pages;
// "Edit Optimization" is usable only while some code type is on.

#include "pages/CDlgHandler.h"

class CPageCodeConf : public CDlgHandler {
public:
    CPageCodeConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageCodeConf() override;

    // Sets "UPCActive"/"EANActive" from the first character of "COcC"/"COdC", then reads the page.
    bool lesen() override;

    // A code-type toggle: its rules, the Pharma rule, the optimisation page, PDF417's "OIM".
    int OnHandleCO(GwCore* w, GwEvent* e, const GwUD& ud);
    // A toggle that writes one of two values into a parameter: user data "name,on,off".
    int OnSetDependency(GwCore* w, GwEvent* e, const GwUD& ud);

private:
    void ApplyPharmaRule(GwCore* pharma);
    bool AnyCodeTypeOn() const;
    // "1" for a code-type toggle that is on; the UPC/EAN flags by their toggle state.
    bool IsOn(const char* toggle) const;
};

class CPageOptimization : public CDlgHandler {
public:
    CPageOptimization(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageOptimization() override;

    // The decoder choice: no decoder at all switches the optimisation on, which enables "OIG".
    int OnHandleDeco(GwCore* w, GwEvent* e, const GwUD& ud);
};
