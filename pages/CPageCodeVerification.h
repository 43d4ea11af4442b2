#pragma once
// The code verification page: the countries, data identifiers and issuing agencies a device
// verifies in read codes, each a list of codes with their names from "CodeVerifier.prf". Rows are
// removed with Delete or a remove button and added from a pop-up of the codes the list lacks.
// The country list is longer than one parameter may be: it is spread over "M0C".."M6C".

#include "pages/CDlgHandler.h"

#include <memory>
#include <optional>

class EwComplexListCtrl;

class CPageCodeVerification : public CDlgHandler {
public:
    CPageCodeVerification(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageCodeVerification() override;

    bool lesen() override;
    bool speichern() override;
    // No context menus on this page.
    void OpenCtrlVwPopup() override {}
    void OpenVwMgrPopup() override {}

    // Delete removes the selected rows, Insert opens the pop-up of the codes to add.
    int OnListKey(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnAddTableItem(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnRemoveTableItem(GwCore* w, GwEvent* e, const GwUD& ud) override;
    // The default action on the pop-up's copy: its selected rows move into the page's list.
    virtual int OnInsertItem(GwCore* w, GwEvent* e, const GwUD& ud);
    static int InsertItem_CB(GwCore* w, GwEvent* e, const GwUD& ud);

    // The country text spread over the seven parameters and back (three-digit length, then at
    // most kCountryPart characters each).
    static GwString JoinCountryParts(const std::vector<GwString>& parts);
    static std::vector<GwString> SplitCountryText(GwString text);

    GwCore* AddDialog() const { return m_pAddDialog.get(); }

private:
    // The list itself, or the list its button names through its help id.
    GwCore* ListOf(GwCore* w) const;
    void CloseAddDialog();
    // Whether one more row of the list fits what the country parameters hold.
    bool RowFits(GwCore* target) const;

    std::unique_ptr<EwComplexListCtrl> m_pCountries;
    // What the country list gave right after the last reading (or the last write): storing writes
    // "M0C".."M6C" only when the list changed since, so looking never re-spreads the device's text.
    std::optional<GwString> m_sCountriesAtRead;
    std::unique_ptr<GwCore> m_pAddDialog;
    std::shared_ptr<bool> m_pAddDialogAlive;
};
