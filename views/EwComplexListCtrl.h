#pragma once
// EwComplexListCtrl: a parameter that packs fixed-width code entries behind a decimal length
// prefix, shown as the rows "code|extra|comment" of a multi-column list. The comments come from
// the code table "CodeVerifier.prf" (one section per table); with a separator, codes are stored
// as digits with leading zeros and shown without them, followed by the separator ("001" is "1J").

#include "views/EwCtrlVw.h"

#include <memory>

class GwProfile;

class EwComplexListCtrl : public EwCtrlVw {
public:
    // separator: '\0' for none. A zero entry length is reported and taken as a code length of 1.
    EwComplexListCtrl(GwCore* widget, GwString tableName, int maxLength, int codeLength, int extraLength,
                      char separator);
    ~EwComplexListCtrl() override;

    // Shows the entries; true when the value was shown completely, false when its prefix is no
    // number or promises more entries than the data holds (the entries present are shown).
    bool set_value(const GwString& v) override;
    // The rows packed again. An overlong code or extra part is cut to its width and the data stops
    // at the maximum length, so that the entries never shift.
    GwString value() const override;
    // False (and marked) whenever value() had to cut; otherwise the parameter's own check.
    bool CheckRange(EwRepository* repository) override;

    int MaxLenLen() const { return m_nMaxLenLen; }

protected:
    GwString GetComment(const GwString& code) const;

private:
    GwString Pack(bool* cut) const;
    GwString StoredCode(GwString shown, bool* cut) const;

    GwString m_sTableName;
    int m_nMaxLength;
    int m_nMaxLenLen;
    int m_nCodeLength;
    int m_nExtraLength;
    char m_cSeparator;
    std::unique_ptr<GwProfile> m_pCodeTable;
};
