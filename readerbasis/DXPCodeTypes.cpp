/*
 * Checks a host's wanted code-length setting against a code type's limits, turns it into the
 * device's length text and writes the type's active and length parameters through the model. The
 * model keeps its code types in two maps: the one by identifier owns each type, and the one by
 * name points into it; AddCodeType and RemoveCodeType keep both maps in step. SetupCodeType is the
 * main path. It looks the type up by name, checks the setup, records the current parameter values,
 * activates the wanted type, deactivates every other one and writes the recorded values back if a
 * write fails.
 */
#include "readerbasis/DXPCodeTypes.h"

#include "readerbasis/DXPReaderBasis.h"

#include "core/EwRepository.h"
#include "kit/GwCore.h"
#include "readerbasis/ReaderBasisConstants.h"
#include "readerbasis/ReaderBasisSupport.h"

#include <algorithm>
#include <cstdio>

using namespace readerbasis;

namespace {

// A length as the device writes it: two digits at least, negative ones as 0.
GwString TwoDigits(int length)
{
    char text[16];
    // "%02d" pads but never cuts: 7 gives "07", 123 gives "123", and -3 is first raised to 0,
    // giving "00".
    std::snprintf(text, sizeof text, "%02d", std::max(length, 0));
    return GwString(text);
}

}  // namespace

// ---- setup

void DXPCodeTypeSetup::SetNoLength(const GwString& name)
{
    m_sCodeName = name;
    m_eLengthType = CODE_LENGTH_NONE;
    // Clearing the lengths keeps lengths from an earlier kind from reaching the getters.
    m_aLengths.clear();
}

void DXPCodeTypeSetup::SetFreeLength(const GwString& name)
{
    m_sCodeName = name;
    m_eLengthType = CODE_LENGTH_FREE;
    m_aLengths.clear();
}

void DXPCodeTypeSetup::SetIntervalLength(const GwString& name, int min, int max)
{
    m_sCodeName = name;
    m_eLengthType = CODE_LENGTH_INTERVAL;
    // Stored as given, with no check of order; CheckSetup refuses a reversed pair.
    m_aLengths = {min, max};
}

void DXPCodeTypeSetup::SetFixedLengths(const GwString& name, int count, const int* lengths)
{
    m_sCodeName = name;
    m_eLengthType = CODE_LENGTH_FIXED;
    m_aLengths.clear();
    // A null pointer or a count of zero or less leaves an empty list, which CheckSetup accepts
    // because it only looks at entries that exist.
    if (lengths && count > 0)
        m_aLengths.assign(lengths, lengths + count);
}

bool DXPCodeTypeSetup::GetIntervalMinMax(int& min, int& max) const
{
    // On false, min and max are left untouched, so the caller's starting values stay.
    if (m_eLengthType != CODE_LENGTH_INTERVAL || m_aLengths.size() != 2)
        return false;
    min = m_aLengths[0];
    max = m_aLengths[1];
    return true;
}

bool DXPCodeTypeSetup::GetFixedLengths(std::vector<int>& lengths) const
{
    if (m_eLengthType != CODE_LENGTH_FIXED)
        return false;
    // All entries are copied, including zero or negative ones, which CheckSetup skips as unused
    // and GetLengthValue writes as "00".
    lengths = m_aLengths;
    return true;
}

// ---- code type

DXPCodeTypeInfo::DXPCodeTypeInfo(const GwString& codeId, const GwString& codeName, const GwString& letter,
                                 int supportedLengthTypes, int lengthMin, int lengthMax, int fixedLengthEntries)
    : m_sCodeId(codeId), m_sCodeName(codeName), m_sLetter(letter), m_nSupportedLengthTypes(supportedLengthTypes),
      m_nFixedLengthEntries(fixedLengthEntries), m_nLengthMin(lengthMin), m_nLengthMax(lengthMax)
{
}

DXPCodeTypeInfo::~DXPCodeTypeInfo() = default;

GwString DXPCodeTypeInfo::ParameterName(char suffix) const
{
    // A type with letter "b" and suffix 'A' gives "CObA".
    return GwString("CO") + GetCOx() + GwString(suffix);
}

bool DXPCodeTypeInfo::CheckSetup(const DXPCodeTypeSetup& setup, GwString& message) const
{
    const int min = GetCodeLengthMin();
    const int max = GetCodeLengthMax();
    // Both limits are inclusive: for Code 39 (1..49), 49 passes and 50 is outside.
    auto outside = [&](int length) { return length < min || length > max; };
    switch (setup.GetCodeLengthType()) {
    case CODE_LENGTH_NONE:
        // No length passes only for types whose supported mask is 0, which here means UPC and EAN.
        // Every other type is refused.
        if (GetSupportedCodeLengthTypes() != 0) {
            message = AssistText(kMsgLengthKindMissing);
            return false;
        }
        return true;
    case CODE_LENGTH_FREE:
        // A free length passes for every type, without looking at the mask or the limits.
        return true;
    case CODE_LENGTH_INTERVAL: {
        int lo = 0, hi = 0;
        setup.GetIntervalMinMax(lo, hi);
        unsigned refusal = 0;
        // The first failing check decides the message. For 2/5 Interleaved (2..50, even lengths),
        // 3..51 gives the high-outside message and 3..20 gives the odd-length one.
        if (outside(lo))
            refusal = kMsgIntervalLowOutside;
        else if (outside(hi))
            refusal = kMsgIntervalHighOutside;
        else if (hi < lo)
            refusal = kMsgIntervalReversed;
        else if (NeedsEvenLength() && (lo % 2 != 0 || hi % 2 != 0))
            refusal = kMsgOddLength;
        // A refusal of 0 means no check failed.
        if (refusal == 0)
            return true;
        message = AssistText(refusal);
        return false;
    }
    case CODE_LENGTH_FIXED: {
        std::vector<int> lengths;
        setup.GetFixedLengths(lengths);
        // The device holds a fixed number of entries; more wanted lengths than that would be lost.
        int positive = 0;
        // Pharmacode has one entry and limits 4..20. With {0, 8, 10}, 0 is skipped, 8 is the first
        // positive length, and 10 makes a second one, so it is refused with "3": the one-based
        // position in the whole list, unused entries included.
        for (size_t i = 0; i < lengths.size(); ++i) {
            if (lengths[i] <= 0)
                continue;  // an unused entry
            ++positive;
            if (outside(lengths[i]) || positive > GetFixedLengthEntryCount()) {
                message = AssistText(kMsgFixedLengthOutside, GwString::number(static_cast<int>(i) + 1));
                return false;
            }
        }
        return true;
    }
    }
    // Only reached for a kind value that matches none of the four cases, such as a combination of
    // bits.
    message = AssistText(kMsgUnknownCodeType);
    return false;
}

GwString DXPCodeTypeInfo::GetLengthValue(const DXPCodeTypeSetup& setup, GwString& /*message*/)
{
    // No length falls to the default and gives an empty value, which Activate takes as nothing to
    // write.
    switch (setup.GetCodeLengthType()) {
    case CODE_LENGTH_FREE:
        return "F";
    case CODE_LENGTH_INTERVAL: {
        int lo = 0, hi = 0;
        setup.GetIntervalMinMax(lo, hi);
        // An interval of 4..20 gives "I04 20".
        return GwString("I") + TwoDigits(lo) + " " + TwoDigits(hi);
    }
    case CODE_LENGTH_FIXED: {
        std::vector<int> lengths;
        setup.GetFixedLengths(lengths);
        GwString value("E");
        // The lengths {8, 10, 12} give "E08 10 12", joined by single blanks.
        for (size_t i = 0; i < lengths.size(); ++i)
            value += (i ? GwString(" ") : GwString()) + TwoDigits(lengths[i]);
        return value;
    }
    default:
        return {};
    }
}

bool DXPCodeTypeInfo::Activate(DXPReaderBasis* model, const DXPCodeTypeSetup& setup, GwString& message,
                               bool send) const
{
    // The setup is checked before anything is written. A failed length write still leaves the
    // active flag written; SetupCodeType's undo puts it back.
    if (!CheckSetup(setup, message))
        return false;
    if (!model->SetScannerValue(ParameterName('A'), "1", send, false, true))
        return false;
    GwString unused;
    // GetLengthValue is not const in the plug-in interface, though no code type changes itself there.
    GwString length = const_cast<DXPCodeTypeInfo*>(this)->GetLengthValue(setup, unused);
    // An empty length value skips the length write and counts as success.
    return length.isEmpty() || model->SetScannerValue(ParameterName('L'), length, send, false, true);
}

bool DXPCodeTypeInfo::Deactivate(DXPReaderBasis* model, bool send) const
{
    // Only the active flag is cleared; the length parameter keeps its value.
    return model->SetScannerValue(ParameterName('A'), "0", send, false, true);
}

// ---- the code types

DXPCodabar::DXPCodabar() : DXPCodeTypeInfo("CBAR", "Codabar", "a", 7, 1, 50, 5) {}
// Arguments: identifier, display name, parameter letter, supported length mask (7 is free,
// interval and fixed), minimum and maximum length, and the number of fixed-length entries. With
// the 0..0 limits of UPC and EAN, any positive interval or fixed length is refused.
DXPCode39::DXPCode39() : DXPCodeTypeInfo("C39", "Code 39", "b", 7, 1, 49, 5) {}
DXPUPC::DXPUPC() : DXPCodeTypeInfo("UPC", "UPC", "c", 0, 0, 0, 0) {}
DXPEAN::DXPEAN() : DXPCodeTypeInfo("EAN", "EAN", "d", 0, 0, 0, 0) {}
DXP25Interleaved::DXP25Interleaved() : DXPCodeTypeInfo("25IL", "2/5 Interleaved", "e", 7, 2, 50, 5) {}
DXP25Industrial::DXP25Industrial() : DXPCodeTypeInfo("25IN", "2/5 Industrial", "f", 7, 2, 50, 5) {}
DXPCode93::DXPCode93() : DXPCodeTypeInfo("C93", "Code 93", "i", 7, 1, 50, 5) {}
DXPCode128::DXPCode128() : DXPCodeTypeInfo("C128", "Code 128", "j", 7, 1, 50, 5) {}
DXPEAN128::DXPEAN128() : DXPCodeTypeInfo("E128", "EAN 128", "n", 7, 1, 50, 5) {}
DXPPharmacode::DXPPharmacode() : DXPCodeTypeInfo("PHRM", "Pharmacode", "o", 7, 4, 20, 1) {}
DXP25IndustrialB::DXP25IndustrialB() : DXPCodeTypeInfo("25IB", "2/5 Industrial B", "q", 7, 2, 50, 5) {}

// UPC and EAN are switched on with all their variants ("113") and off with none ("000").
bool DXPUPC::Activate(DXPReaderBasis* model, const DXPCodeTypeSetup& setup, GwString& message, bool send) const
{
    // The length parameter is never written for UPC, so a free setup is accepted but has no effect
    // on the device.
    return CheckSetup(setup, message) && model->SetScannerValue(ParameterName('C'), "113", send, false, true);
}

bool DXPUPC::Deactivate(DXPReaderBasis* model, bool send) const
{
    return model->SetScannerValue(ParameterName('C'), "000", send, false, true);
}

bool DXPEAN::Activate(DXPReaderBasis* model, const DXPCodeTypeSetup& setup, GwString& message, bool send) const
{
    return CheckSetup(setup, message) && model->SetScannerValue(ParameterName('C'), "113", send, false, true);
}

bool DXPEAN::Deactivate(DXPReaderBasis* model, bool send) const
{
    return model->SetScannerValue(ParameterName('C'), "000", send, false, true);
}

// ---------------------------------------------------------------------------------------------
// The model's code types

bool DXPReaderBasis::AddCodeType(DXPCodeTypeInfo* info)
{
    // Ownership is taken at once, so the object is deleted on every path unless it is stored; the
    // caller must not delete it afterwards.
    std::unique_ptr<DXPCodeTypeInfo> owned(info);
    if (!owned)
        return false;
    // A new type replaces an older one of the same identifier or of the same name.
    RemoveCodeType(owned->GetCodeID());
    auto byName = m_aCodeTypesByName.find(owned->GetCodeName());
    if (byName != m_aCodeTypesByName.end())
        RemoveCodeType(byName->second->GetCodeID());
    // The name map holds a non-owning pointer, valid as long as the identifier entry exists.
    // RemoveCodeType erases both entries together.
    m_aCodeTypesByName[owned->GetCodeName()] = owned.get();
    m_aCodeTypesById[owned->GetCodeID()] = std::move(owned);
    return true;
}

bool DXPReaderBasis::RemoveCodeType(const GwString& id)
{
    auto it = m_aCodeTypesById.find(id);
    if (it == m_aCodeTypesById.end())
        return false;
    // The name entry is erased first because the name is read from the object that the identifier
    // entry owns.
    m_aCodeTypesByName.erase(it->second->GetCodeName());
    m_aCodeTypesById.erase(it);
    return true;
}

GwString DXPReaderBasis::GetCodeNameForCodeID(const GwString& id) const
{
    auto it = m_aCodeTypesById.find(id);
    // An unknown identifier gives an empty string, which GoodRead treats as an unknown code.
    return it == m_aCodeTypesById.end() ? GwString() : it->second->GetCodeName();
}

GwString DXPReaderBasis::GetCodeIDForCodeName(const GwString& name) const
{
    auto it = m_aCodeTypesByName.find(name);
    return it == m_aCodeTypesByName.end() ? GwString() : it->second->GetCodeID();
}

bool DXPReaderBasis::GetCodeTypeInfoById(const GwString& id, const DXPCodeTypeInfo*& info) const
{
    auto it = m_aCodeTypesById.find(id);
    if (it == m_aCodeTypesById.end())
        return false;
    // The pointer is not owned and is valid until the type is removed or replaced.
    info = it->second.get();
    return true;
}

bool DXPReaderBasis::GetCodeTypeInfoByName(const GwString& name, const DXPCodeTypeInfo*& info) const
{
    auto it = m_aCodeTypesByName.find(name);
    if (it == m_aCodeTypesByName.end())
        return false;
    info = it->second;
    return true;
}

bool DXPReaderBasis::SetupCodeType(const DXPCodeTypeSetup& setup, GwString& message, bool send)
{
    const DXPCodeTypeInfo* wanted = nullptr;
    // The lookup uses the display name, not the identifier.
    if (!GetCodeTypeInfoByName(setup.GetCodeName(), wanted)) {
        message = AssistText(kMsgUnknownCodeType);
        return false;
    }
    // Checked before anything is written, so a refused setup changes nothing.
    if (!wanted->CheckSetup(setup, message))
        return false;

    // Every value this setup changes, with the one it had, to put back if a write fails.
    const std::vector<GwString> names = CodeTypeParameterNames();
    // Only parameters that the repository knows are recorded; without a repository nothing is
    // recorded and undo restores nothing.
    std::vector<std::pair<GwString, GwString>> before;
    for (const GwString& name : names)
        before.emplace_back(name, GetScannerValue(name));
    auto undo = [&]() {
        // The failed name and value are copied before the restoring writes, so the message keeps
        // naming the first failure. Only values that differ are rewritten, failures while
        // restoring are ignored, and the result is always false.
        const GwString failedName = m_sLastFailedName;
        const GwString failedValue = m_sLastFailedValue;
        for (const auto& [name, value] : before)
            if (GetScannerValue(name) != value)
                SetScannerValue(name, value, send, false, true);
        message = AssistText(kMsgValueNotSent, failedName, failedValue);
        return false;
    };

    // The wanted type is activated first and the others are deactivated after it, so the wanted
    // type stays on even when it shares a parameter with another type.
    if (!wanted->Activate(this, setup, message, send))
        return undo();
    for (const auto& [id, info] : m_aCodeTypesById)
        if (info.get() != wanted && !info->Deactivate(this, send))
            return undo();
    return true;
}

std::vector<GwString> DXPReaderBasis::CodeTypeParameterNames() const
{
    std::vector<GwString> names;
    for (const auto& [id, info] : m_aCodeTypesById)
        for (char suffix : {'A', 'L', 'C'}) {
            // Builds the same names as ParameterName. The letter "c" gives "COcA", "COcL" and
            // "COcC", and each is kept only if the repository has a type for it.
            const GwString name = GwString("CO") + info->GetCOx() + GwString(suffix);
            if (m_pParaRepo && !m_pParaRepo->type(name).isEmpty())
                names.push_back(name);
        }
    return names;
}

bool DXPReaderBasis::ActivateAllCodeTypes(GwString& message, bool send)
{
    for (const auto& [id, info] : m_aCodeTypesById) {
        DXPCodeTypeSetup setup;
        setup.SetFreeLength(info->GetCodeName());
        // Every type gets a free length, which each CheckSetup accepts. The loop stops at the
        // first failure and leaves the types already activated as they are.
        if (!info->Activate(this, setup, message, send))
            return false;
    }
    return true;
}

bool DXPReaderBasis::FillCodeTypeList(GwCore* list)
{
    if (!list)
        return false;
    list->delete_all_items();
    for (const auto& [name, info] : m_aCodeTypesByName)
        list->add_item(name);
    // "Code 39" is preselected when it is present; otherwise the list has no selection set here.
    const int code39 = list->item_position("Code 39");
    if (code39 >= 0)
        list->select_item(code39);
    return true;
}
