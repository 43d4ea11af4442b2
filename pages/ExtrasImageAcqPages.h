#pragma once
// The image acquisition and the extra commands pages.

#include "pages/CDlgHandler.h"

#include <memory>

class CPageImageAcqConf : public CDlgHandler {
public:
    CPageImageAcqConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageImageAcqConf() override;

    // Shows "BMP WarningIAS" while "LKD" is "1".
    int OnShowWarningIAS(GwCore* w, GwEvent* e, const GwUD& ud);
};

// The page of the extra command lines: it owns the document's extra commands, bound to its text
// "ParamList", and fills that text with the device's identity on request.
class CPageExtrasConf : public CDlgHandler {
public:
    CPageExtrasConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageExtrasConf() override;

    EwExtraCommands* ExtraCommands() const override { return m_pExtras.get(); }
    void ClearExtras();

    // Typing into the command text marks the configuration changed; the key always goes on.
    int OnTextKey(GwCore* w, GwEvent* e, const GwUD& ud);
    // The device's type, location, firmware and serial number in the command text.
    int OnUpdateInfo(GwCore* w, GwEvent* e, const GwUD& ud);

    // A reply without its first three blank-separated words.
    static GwString StripReplyHeader(const GwString& reply);

private:
    std::unique_ptr<EwExtraCommands> m_pExtras;
};
