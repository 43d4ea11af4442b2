#pragma once
// The result output and data string pages.

#include "pages/CDlgHandler.h"

#include <memory>
#include <optional>

class EwToggle;

// The result outputs. "ROI" (three bits, two decimal digits) shows on the toggles "ROI0".."ROI2"
// and "EXI" (eight bits, hexadecimal) on "EXI1".."EXI8"; the groups of settings light up when an
// output function that needs them is chosen anywhere on the page.
class OutputDlgMgr : public CDlgHandler {
public:
    OutputDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~OutputDlgMgr() override;

    bool lesen() override;
    bool speichern() override;
    // Enables each group container whose words occur in a chosen value of the page.
    void EnableGroups();
    int OnSelect(GwCore* w, GwEvent* e, const GwUD& ud);

private:
    bool ReadBitToggles();
    bool StoreBitToggles();
    // What the toggles give now; none without the first toggle of the field.
    std::optional<int> InputBits() const;
    std::optional<unsigned> ExternalBits() const;

    // Owned here, outside the page's list: only the page's own reading and storing reach them.
    std::unique_ptr<EwToggle> m_pROI0;
    std::unique_ptr<EwToggle> m_pROI1;
    std::unique_ptr<EwToggle> m_pROI2;
    // What the toggles gave right after the last reading: storing writes a field only when its
    // toggles changed since, so a value the user did not touch stays on the device as it came
    // ("1f" is not rewritten as "1F", "9" not as "01").
    std::optional<int> m_nInputsAtRead;
    std::optional<unsigned> m_nExternalAtRead;
};

class CExtDataStringDlgMgr : public CDlgHandler {
public:
    CExtDataStringDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CExtDataStringDlgMgr() override;
};

class CQLMDataStringDlgMgr : public CDlgHandler {
public:
    CQLMDataStringDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CQLMDataStringDlgMgr() override;
};
