#pragma once
// Code types (symbologies) a device model reads, and the host's wanted length setting for one.
// Each type knows its identifier, its display name, the letter of its device parameters
// ("CO" + letter + "A" active, "L" length, "C" for UPC/EAN) and which length settings it takes.

#include "kit/GwString.h"

#include <vector>

class DXPReaderBasis;

// Length kinds: one bit each, so a type's supported kinds are a mask.
enum TyCodeLength : int {
    CODE_LENGTH_NONE = 0,
    CODE_LENGTH_FREE = 1,
    CODE_LENGTH_INTERVAL = 2,
    CODE_LENGTH_FIXED = 4,
};

class DXPCodeTypeSetup {
public:
    DXPCodeTypeSetup() = default;
    DXPCodeTypeSetup(const DXPCodeTypeSetup&) = default;
    DXPCodeTypeSetup& operator=(const DXPCodeTypeSetup&) = default;

    void SetNoLength(const GwString& name);
    void SetFreeLength(const GwString& name);
    void SetIntervalLength(const GwString& name, int min, int max);
    void SetFixedLengths(const GwString& name, int count, const int* lengths);

    const GwString& GetCodeName() const { return m_sCodeName; }
    TyCodeLength GetCodeLengthType() const { return m_eLengthType; }
    // False unless the kind is an interval.
    bool GetIntervalMinMax(int& min, int& max) const;
    // False unless the kind is fixed lengths; the lengths in the order given.
    bool GetFixedLengths(std::vector<int>& lengths) const;

private:
    GwString m_sCodeName;
    TyCodeLength m_eLengthType = CODE_LENGTH_NONE;
    std::vector<int> m_aLengths;
};

class DXPCodeTypeInfo {
public:
    DXPCodeTypeInfo(const GwString& codeId, const GwString& codeName, const GwString& letter, int supportedLengthTypes,
                    int lengthMin, int lengthMax, int fixedLengthEntries);
    virtual ~DXPCodeTypeInfo();
    DXPCodeTypeInfo(const DXPCodeTypeInfo&) = default;
    DXPCodeTypeInfo& operator=(const DXPCodeTypeInfo&) = default;

    virtual const GwString& GetCodeID() const { return m_sCodeId; }
    virtual const GwString& GetCodeName() const { return m_sCodeName; }
    virtual const GwString& GetCOx() const { return m_sLetter; }
    virtual int GetSupportedCodeLengthTypes() const { return m_nSupportedLengthTypes; }
    virtual int GetFixedLengthEntryCount() const { return m_nFixedLengthEntries; }
    virtual int GetCodeLengthMin() const { return m_nLengthMin; }
    virtual int GetCodeLengthMax() const { return m_nLengthMax; }
    // Whether the setup suits the type; the message ("AssistInfos" 48..54) is for the caller.
    virtual bool CheckSetup(const DXPCodeTypeSetup& setup, GwString& message) const;
    // The value of the length parameter for the setup ("F", "I04 20", "E08 10 12"); empty for none.
    virtual GwString GetLengthValue(const DXPCodeTypeSetup& setup, GwString& message);
    virtual bool Activate(DXPReaderBasis* model, const DXPCodeTypeSetup& setup, GwString& message, bool send) const;
    virtual bool Deactivate(DXPReaderBasis* model, bool send) const;
    virtual bool NeedsEvenLength() const { return false; }

protected:
    // The device parameter of the type with that last letter ("CO" + letter + suffix).
    GwString ParameterName(char suffix) const;

private:
    GwString m_sCodeId;
    GwString m_sCodeName;
    GwString m_sLetter;
    int m_nSupportedLengthTypes;
    int m_nFixedLengthEntries;
    int m_nLengthMin;
    int m_nLengthMax;
};

class DXPCodabar : public DXPCodeTypeInfo {
public:
    DXPCodabar();
};

class DXPCode39 : public DXPCodeTypeInfo {
public:
    DXPCode39();
};

// UPC and EAN have no length: they are switched by their "C" parameter.
class DXPUPC : public DXPCodeTypeInfo {
public:
    DXPUPC();
    bool Activate(DXPReaderBasis* model, const DXPCodeTypeSetup& setup, GwString& message, bool send) const override;
    bool Deactivate(DXPReaderBasis* model, bool send) const override;
};

class DXPEAN : public DXPCodeTypeInfo {
public:
    DXPEAN();
    bool Activate(DXPReaderBasis* model, const DXPCodeTypeSetup& setup, GwString& message, bool send) const override;
    bool Deactivate(DXPReaderBasis* model, bool send) const override;
};

class DXP25Interleaved : public DXPCodeTypeInfo {
public:
    DXP25Interleaved();
    bool NeedsEvenLength() const override { return true; }
};

class DXP25Industrial : public DXPCodeTypeInfo {
public:
    DXP25Industrial();
};

class DXPCode93 : public DXPCodeTypeInfo {
public:
    DXPCode93();
};

class DXPCode128 : public DXPCodeTypeInfo {
public:
    DXPCode128();
};

class DXPEAN128 : public DXPCodeTypeInfo {
public:
    DXPEAN128();
};

class DXPPharmacode : public DXPCodeTypeInfo {
public:
    DXPPharmacode();
};

class DXP25IndustrialB : public DXPCodeTypeInfo {
public:
    DXP25IndustrialB();
};
