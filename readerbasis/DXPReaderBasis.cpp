#include "readerbasis/DXPReaderBasis.h"

#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "devicelink/CDevRepoIf.h"
#include "views/FileRepositoryInterface.h"

DXPReaderBasis::DXPReaderBasis() = default;

DXPReaderBasis::DXPReaderBasis(CDevRepoIf* deviceInterface) : m_pDevIf(deviceInterface) {}

DXPReaderBasis::~DXPReaderBasis() = default;

bool DXPReaderBasis::Init(const GwString& id, GwCore* core)
{
    m_sId = id;
    m_pCore = core;
    return false;
}

GwString DXPReaderBasis::GetMostDetailedID() const { return GetFamilyID(); }
const GwString& DXPReaderBasis::GetId() const { return m_sId; }

// ---- first forms, filled in step by step
bool DXPReaderBasis::InitRepository() { return false; }
bool DXPReaderBasis::SaveToFile(const GwString&) { return false; }
bool DXPReaderBasis::RestoreFromFile(const GwString&, GwMessageBox*&) { return false; }
void DXPReaderBasis::CreateOpDtRepo(const GwString&) {}
bool DXPReaderBasis::UploadFromDXP() { return false; }
bool DXPReaderBasis::DownloadToDXP(bool) { return false; }
bool DXPReaderBasis::SaveSettings() { return false; }
bool DXPReaderBasis::LoadFactoryDefaultsIntoRepository() { return false; }
bool DXPReaderBasis::PrintBarcode(GwCore*) { return false; }
bool DXPReaderBasis::GetDepthOfFieldInfo(CDepthOfFieldInfo&) { return false; }
bool DXPReaderBasis::AddConfiguration(const GwString& key, const GwString& value)
{
    m_aConfigurations[key].push_back(value);
    return true;
}
bool DXPReaderBasis::SetDXPToFactoryDefaults() { return false; }
long DXPReaderBasis::GetDelayAfterAutoSetup() { return 3000; }
bool DXPReaderBasis::AutoSetup() { return false; }
bool DXPReaderBasis::BackgroundTeachIn() { return false; }
long DXPReaderBasis::ComputeMaxScanFrequency(const DXPReadSituationSetup&, const DXPReadSituationInfo&) { return 0; }
double DXPReaderBasis::GetReadingFieldHeight(const DXPReadSituationSetup&, const DXPReadSituationInfo&) { return 0; }
int DXPReaderBasis::GetNrOfFacets() { return 8; }
void DXPReaderBasis::SaveEssentialCommParameters() {}
bool DXPReaderBasis::RestoreEssentialCommParameters() { return false; }
void DXPReaderBasis::GetAdjustmentParameters(int& status, float& x, float& y, float& z, float& a, float& b, float& g)
{
    status = 0;
    x = y = z = a = b = g = 0;
}
int DXPReaderBasis::GetMaxFocusPosistion() { return 0; }
bool DXPReaderBasis::GoodRead(const GwString&, GwString&, GwString&, GwString&, GwString&, GwString&, GwString&, int)
{
    return false;
}
int DXPReaderBasis::GetGoodnessLowerLimit() { return 75; }
GwString DXPReaderBasis::GetFullScannerID() { return m_sId; }
bool DXPReaderBasis::IsOnline() const { return false; }
bool DXPReaderBasis::PrepareScanner(const GwString&, bool, bool) { return false; }
bool DXPReaderBasis::NeedsRestore() const { return m_bNeedsRestore; }
void DXPReaderBasis::ResetNeedsRestore() { m_bNeedsRestore = false; }
void DXPReaderBasis::SetNeedsRestore() { m_bNeedsRestore = true; }
bool DXPReaderBasis::FinishScanner() { return false; }
bool DXPReaderBasis::RestoreSettings() { return false; }
bool DXPReaderBasis::DoOutputToMedium(GwCore*) { return false; }
bool DXPReaderBasis::InitOutputToMedium(bool, bool, bool, const GwString&) { return false; }
GwString DXPReaderBasis::GetConnection() const { return {}; }
GwBitmap DXPReaderBasis::GetScannerBitmap()
{
    GwBitmapHandle handle = GetBitmapHandle();
    return handle ? GwBitmap(handle, 1, GetId()) : GwBitmap();
}
bool DXPReaderBasis::FillCodeTypeList(GwCore*) { return false; }
bool DXPReaderBasis::GetCodeTypeInfoById(const GwString&, const DXPCodeTypeInfo*&) const { return false; }
bool DXPReaderBasis::GetCodeTypeInfoByName(const GwString&, const DXPCodeTypeInfo*&) const { return false; }
bool DXPReaderBasis::SetupCodeType(const DXPCodeTypeSetup&, GwString&, bool) { return false; }
bool DXPReaderBasis::ActivateAllCodeTypes(GwString&, bool) { return false; }
bool DXPReaderBasis::SupportsTesting() const { return true; }
bool DXPReaderBasis::SupportsAutosetup() const { return true; }
bool DXPReaderBasis::SupportsProfileProgramming() const { return false; }
bool DXPReaderBasis::SupportsDistConfiguration() const { return false; }
bool DXPReaderBasis::NeedsAdjustment() const { return false; }
bool DXPReaderBasis::DoFindCode(GwString&, int&, GwString&) { return false; }
bool DXPReaderBasis::DoAutosetup(GwString&, int&, GwString&) { return false; }
bool DXPReaderBasis::DoBackgroundTeachIn() { return false; }
bool DXPReaderBasis::UpdateRepository() { return false; }
bool DXPReaderBasis::UpdateRepositoryOne(const GwString&) { return false; }
GwString DXPReaderBasis::GetNextView(const GwString&, const GwString&) { return {}; }
void DXPReaderBasis::FillModuleWidthList(GwCore*) {}
bool DXPReaderBasis::ComputeDistConf(CDepthOfFieldInfo&, DXPReadSituationSetup*, int) { return false; }
bool DXPReaderBasis::ComputeScanFrequency(DXPReadSituationSetup&, long&, double&, GwString&) { return false; }
long DXPReaderBasis::GetScanFrequency() { return 0; }
int DXPReaderBasis::GetSupportedOutputNetworkMask() const { return 7; }
int DXPReaderBasis::GetSupportedOutputResultMask() const { return 7; }
int DXPReaderBasis::GetSupportedAutoFocusModeMask() const { return 7; }
bool DXPReaderBasis::SetReadTrigger(TyStartTrigger, TyOutputResult, TyOutputNetwork) { return false; }
bool DXPReaderBasis::SetHostCommunication(TyHostBaudrate, TyDataParityBits, TyStopBits, TyHostHardware,
                                          TyProtocolType, TyProtocolFormat)
{
    return false;
}
bool DXPReaderBasis::SetDistanceConfigurations(int, const int*) { return false; }
bool DXPReaderBasis::SetFocusConditions(TyAutoFocusMode, TyPreferenceFocus, const GwString&) { return false; }
int DXPReaderBasis::GetSupportedHostBaudrateMask() const { return 0x1FF; }
int DXPReaderBasis::GetSupportedDataParityBitsMask() const { return 0x7F; }
int DXPReaderBasis::GetSupportedStopBitsMask() const { return 3; }
int DXPReaderBasis::GetSupportedHostHardwareMask() const { return 3; }
int DXPReaderBasis::GetSupportedProtocolTypeMask() const { return 0xFF; }
int DXPReaderBasis::GetSupportedProtocolFormatMask() const { return 0x1F; }
int DXPReaderBasis::GetSupportedPreferenceFocusMask() const { return 3; }
int DXPReaderBasis::GetNrOfDistanceConfigurations() { return 0; }
bool DXPReaderBasis::InitConfigurationMap() { return false; }
TyHostBaudrate DXPReaderBasis::GetBaudrateDefault() const { return TyHostBaudrate(0x20); }
TyStartTrigger DXPReaderBasis::GetStartTriggerDefault() const { return TyStartTrigger(1); }
TyAutoFocusMode DXPReaderBasis::GetAutoFocusModeDefault() const { return TyAutoFocusMode(1); }
TyPreferenceFocus DXPReaderBasis::GetPreferenceFocusDefault() const { return TyPreferenceFocus(1); }
TyDataParityBits DXPReaderBasis::GetDataParityBitsDefault() const { return TyDataParityBits(1); }
TyStopBits DXPReaderBasis::GetStopBitsDefault() const { return TyStopBits(1); }
TyHostHardware DXPReaderBasis::GetHostHardwareDefault() const { return TyHostHardware(2); }
TyProtocolFormat DXPReaderBasis::GetProtocolFormatDefault() const { return TyProtocolFormat(1); }
TyProtocolType DXPReaderBasis::GetProtocolTypeDefault() const { return TyProtocolType(1); }
TyOutputNetwork DXPReaderBasis::GetOutputNetworkDefault() const { return TyOutputNetwork(1); }
TyOutputResult DXPReaderBasis::GetOutputResultDefault() const { return TyOutputResult(2); }
int DXPReaderBasis::GetAdjustmentLimit() const { return 50; }

DXPReaderBasis* DXPReaderBasis::TryToConnect(GwCore*, CDevConnection*) { return nullptr; }
DXPReaderBasis* DXPReaderBasis::CreateInstance(const GwString&, GwCore*) { return nullptr; }
GwString DXPReaderBasis::DriverWriteReadFramed(const GwString&) { return {}; }
long DXPReaderBasis::DriverSetTimeout(long) { return 0; }
GwString DXPReaderBasis::GetScannerValue(const GwString&) const { return {}; }
bool DXPReaderBasis::IsScannerValueValid(const GwString&, const GwString&) const { return false; }
bool DXPReaderBasis::SetScannerValue(const GwString&, const GwString&, bool, bool, bool, EwRepository*) { return false; }
GwString DXPReaderBasis::GetStaticValue(const GwString&) { return {}; }
bool DXPReaderBasis::SetStaticValue(const GwString&, const GwString&, bool) { return false; }
GwString DXPReaderBasis::GetConfigType(int) const { return {}; }
int DXPReaderBasis::GetSizeOfConfigMap() const { return static_cast<int>(m_aConfigurations.size()); }
const std::vector<GwString>* DXPReaderBasis::GetConfigurationList(int) const { return nullptr; }
const std::vector<GwString>* DXPReaderBasis::GetConfigurationList(const GwString&) const { return nullptr; }
void DXPReaderBasis::TrimConfiguration() {}
bool DXPReaderBasis::CheckFileHeader(const GwString&, GwString&) { return false; }
bool DXPReaderBasis::CheckReadSituationSetup(DXPReadSituationSetup&, GwString&) { return false; }
bool DXPReaderBasis::ScanEthernetNetwork(CDynEnetScanArray*) { return false; }
bool DXPReaderBasis::AssignIPConfig(CEnetScanDescr*) { return false; }
int DXPReaderBasis::GetIndexOfFirstBitInMask(unsigned) { return 0; }
GwString DXPReaderBasis::GetLine(const GwString&, int) { return {}; }
bool DXPReaderBasis::AddCodeType(DXPCodeTypeInfo* info) { delete info; return false; }
bool DXPReaderBasis::RemoveCodeType(const GwString&) { return false; }
GwString DXPReaderBasis::GetCodeNameForCodeID(const GwString&) const { return {}; }
GwString DXPReaderBasis::GetCodeIDForCodeName(const GwString&) const { return {}; }
bool DXPReaderBasis::CheckForFile(const GwString&, const GwString&) const { return false; }
int DXPReaderBasis::StorePermanentOrTemporary() { return 0; }
bool DXPReaderBasis::SetScanFrequencyWithLKSx(long) { return false; }
long DXPReaderBasis::GetScanFrequencyWithLKSx() { return 0; }
bool DXPReaderBasis::SetAutoFocusMode(TyAutoFocusMode) { return false; }
bool DXPReaderBasis::SetPreferenceFocus(TyPreferenceFocus) { return false; }
bool DXPReaderBasis::SetStartTriggerWithLTM(TyStartTrigger) { return false; }
bool DXPReaderBasis::SetOutputResultWithSZE(TyOutputResult) { return false; }
bool DXPReaderBasis::SetOutputNetworkWithMSB(TyOutputNetwork) { return false; }
bool DXPReaderBasis::SetHostBaudrateWithHSB(TyHostBaudrate) { return false; }
bool DXPReaderBasis::SetHostDataParityBitWithHSD(TyDataParityBits) { return false; }
bool DXPReaderBasis::SetHostStopBitsWithHSD(TyStopBits) { return false; }
bool DXPReaderBasis::SetHostHardwareWithHSH(TyHostHardware) { return false; }
bool DXPReaderBasis::SetHostProtocolTypeAndFormatWithSP(TyProtocolType, TyProtocolFormat) { return false; }

// ---- records of the reading situation and the depth of field
bool DXPReadSituationDistanceInfo::CheckFitting(double moduleWidth, double minDistance, double maxDistance) const
{
    return IsValid() && moduleWidth >= m_dModuleWidth && minDistance >= m_dMinDistance && maxDistance <= m_dMaxDistance;
}

DXPReadSituationInfo::DXPReadSituationInfo(double moduleWidthMax, double amplifierBandwidth, double internalLightWay,
                                           long frequencyMin, long frequencyMax, long frequencyStepWidth,
                                           double apertureAngle)
    : m_dModuleWidthMax(moduleWidthMax), m_dAmplifierBandwidth(amplifierBandwidth),
      m_dInternalLightWay(internalLightWay), m_nFrequencyMin(frequencyMin), m_nFrequencyMax(frequencyMax),
      m_nFrequencyStepWidth(frequencyStepWidth), m_dApertureAngle(apertureAngle)
{
}

void DXPReadSituationInfo::AddDistanceInfo(const DXPReadSituationDistanceInfo& entry)
{
    m_aDistanceInfos.erase(entry.GetModuleWidth());
    m_aDistanceInfos.emplace(entry.GetModuleWidth(), entry);
}

const DXPReadSituationDistanceInfo* DXPReadSituationInfo::FindDistanceInfo(double) const { return nullptr; }
double DXPReadSituationInfo::GetModuleWidthMin() const
{
    return m_aDistanceInfos.empty() ? m_dModuleWidthMax : m_aDistanceInfos.begin()->first;
}
void DXPReadSituationInfo::FillModuleWidthList(GwCore*) const {}

void CDepthOfFieldInfo::AddFocusOnRdMinEntry(int focus, int distance, double moduleWidth)
{
    m_aRdMin.emplace(moduleWidth, CDOFRelation{focus, distance});
}
void CDepthOfFieldInfo::AddFocusOnRdMaxEntry(int focus, int distance, double moduleWidth)
{
    m_aRdMax.emplace(moduleWidth, CDOFRelation{focus, distance});
}
bool CDepthOfFieldInfo::Compute(double, double, double, int) { return false; }
bool CDepthOfFieldInfo::CheckResults(DXPReaderBasis*) { return false; }
const CDOFResult* CDepthOfFieldInfo::Result(int n) const
{
    auto it = m_aResults.find(n);
    return it == m_aResults.end() ? nullptr : &it->second;
}
int CDepthOfFieldInfo::GetResultFocus(int n) const { return Result(n) ? Result(n)->focus : 0; }
int CDepthOfFieldInfo::GetResultMinRead(int n) const { return Result(n) ? Result(n)->minRead : 0; }
int CDepthOfFieldInfo::GetResultMaxRead(int n) const { return Result(n) ? Result(n)->maxRead : 0; }
