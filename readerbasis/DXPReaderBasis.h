#pragma once
// DXPReaderBasis: the base class of every device model, exported to the family plug-ins.
//
// A model stands for one device model of one family. It owns the device interface it talks
// through, the parameter repository built from the family's profile, the operating-data
// repository, the script-file manager, the extra commands, its code types and its configuration
// lists, and turns the host's choices into parameter values and device commands.
//
// The virtual operations below are the plug-in interface: their order is the order of the virtual
// table the plug-ins are built against. Never reorder them, never insert one in between.

#include "kit/GwBitmap.h"
#include "kit/GwString.h"
#include "readerbasis/DXPCodeTypes.h"
#include "readerbasis/DXPScannerCreator.h"

#include <map>
#include <memory>
#include <vector>

class CDevConnection;
class CDevRepoIf;
class CDynEnetScanArray;
class CEnetScanDescr;
class EwExtraCommands;
class EwRepository;
class FileRepositoryInterface;
class GwCore;
class GwMessageBox;
class RepositorySource;

// One-bit choices of the host (1, 2, 4 ...); a model's mask of one of them is the OR of the values
// it supports.
enum TyStartTrigger : int {};
enum TyOutputResult : int {};
enum TyOutputNetwork : int {};
enum TyHostBaudrate : int {};
enum TyDataParityBits : int {};
enum TyStopBits : int {};
enum TyHostHardware : int {};
enum TyProtocolType : int {};
enum TyProtocolFormat : int {};
enum TyAutoFocusMode : int {};
enum TyPreferenceFocus : int {};
// How the code moves through the reading field (0 when not set).
enum TyReadDirection : int {};

// The host's reading situation: distances, lengths and widths in millimetres, speed in m/s.
class DXPReadSituationSetup {
public:
    void SetReadDirection(TyReadDirection direction) { m_eReadDirection = direction; }
    void SetSpeed(double speed) { m_dSpeed = speed; }
    void SetMinReadingDistance(double distance) { m_dMinReadingDistance = distance; }
    void SetMaxReadingDistance(double distance) { m_dMaxReadingDistance = distance; }
    void SetCodeHeight(double height) { m_dCodeHeight = height; }
    void SetCodeLength(double length) { m_dCodeLength = length; }
    void SetModuleWidth(double width) { m_dModuleWidth = width; }
    void SetScansPerReadingWindowMin(int scans) { m_nScansPerReadingWindowMin = scans; }

    TyReadDirection GetReadDirection() const { return m_eReadDirection; }
    double GetSpeed() const { return m_dSpeed; }
    double GetMinReadingDistance() const { return m_dMinReadingDistance; }
    double GetMaxReadingDistance() const { return m_dMaxReadingDistance; }
    double GetCodeHeight() const { return m_dCodeHeight; }
    double GetCodeLength() const { return m_dCodeLength; }
    double GetModuleWidth() const { return m_dModuleWidth; }
    int GetScansPerReadingWindowMin() const { return m_nScansPerReadingWindowMin; }

private:
    TyReadDirection m_eReadDirection{};
    double m_dSpeed = 0;
    double m_dMinReadingDistance = 0;
    double m_dMaxReadingDistance = 0;
    double m_dCodeHeight = 0;
    double m_dCodeLength = 0;
    double m_dModuleWidth = 0;
    int m_nScansPerReadingWindowMin = 0;
};

// The reading distances one module width allows.
class DXPReadSituationDistanceInfo {
public:
    DXPReadSituationDistanceInfo() = default;
    DXPReadSituationDistanceInfo(double moduleWidth, double minDistance, double maxDistance)
        : m_dMinDistance(minDistance), m_dMaxDistance(maxDistance), m_dModuleWidth(moduleWidth), m_nValid(1)
    {
    }
    virtual ~DXPReadSituationDistanceInfo() = default;
    DXPReadSituationDistanceInfo(const DXPReadSituationDistanceInfo&) = default;
    DXPReadSituationDistanceInfo& operator=(const DXPReadSituationDistanceInfo&) = default;

    double GetModuleWidth() const { return m_dModuleWidth; }
    double GetMinDistance() const { return m_dMinDistance; }
    double GetMaxDistance() const { return m_dMaxDistance; }
    bool IsValid() const { return m_nValid != 0; }
    bool CheckFitting(double moduleWidth, double minDistance, double maxDistance) const;

private:
    double m_dMinDistance = 0;
    double m_dMaxDistance = 0;
    double m_dModuleWidth = 0;
    int m_nValid = 0;
};

// A model's optical data: one distance entry per module width, and the frequency grid.
class DXPReadSituationInfo {
public:
    DXPReadSituationInfo() = default;
    DXPReadSituationInfo(double moduleWidthMax, double amplifierBandwidth, double internalLightWay, long frequencyMin,
                         long frequencyMax, long frequencyStepWidth, double apertureAngle);
    virtual ~DXPReadSituationInfo() = default;
    DXPReadSituationInfo(const DXPReadSituationInfo&) = default;
    DXPReadSituationInfo& operator=(const DXPReadSituationInfo&) = default;

    // A copy of the entry, replacing one of the same module width.
    void AddDistanceInfo(const DXPReadSituationDistanceInfo& entry);
    // The entry of the largest width not above the given one; null when there is none.
    const DXPReadSituationDistanceInfo* FindDistanceInfo(double moduleWidth) const;
    double GetModuleWidthMin() const;
    void FillModuleWidthList(GwCore* list) const;

    double GetModuleWidthMax() const { return m_dModuleWidthMax; }
    double GetAmplifierBandwidth() const { return m_dAmplifierBandwidth; }
    double GetInternalLightWay() const { return m_dInternalLightWay; }
    long GetFrequencyMin() const { return m_nFrequencyMin; }
    long GetFrequencyMax() const { return m_nFrequencyMax; }
    long GetFrequencyStepWidth() const { return m_nFrequencyStepWidth; }
    double GetApertureAngle() const { return m_dApertureAngle; }

private:
    std::multimap<double, DXPReadSituationDistanceInfo> m_aDistanceInfos;
    double m_dModuleWidthMax = 0;
    double m_dAmplifierBandwidth = 0;
    double m_dInternalLightWay = 0;
    long m_nFrequencyMin = 0;
    long m_nFrequencyMax = 0;
    long m_nFrequencyStepWidth = 1;
    double m_dApertureAngle = 0;
};

// One point of a depth-of-field curve: a focus position and a reading distance.
struct CDOFRelation {
    int focus = 0;
    int distance = 0;
};

// One computed distance configuration.
struct CDOFResult {
    int focus = 0;
    int minRead = 0;
    int maxRead = 0;
};

// A focusing device's depth-of-field table per module width, and the distance configurations
// computed from it.
class CDepthOfFieldInfo {
public:
    CDepthOfFieldInfo() = default;
    explicit CDepthOfFieldInfo(int distanceConfigurations)
        : m_nDistConf(distanceConfigurations), m_nNeededDistConf(distanceConfigurations)
    {
    }
    virtual ~CDepthOfFieldInfo() = default;
    CDepthOfFieldInfo(const CDepthOfFieldInfo&) = default;
    CDepthOfFieldInfo& operator=(const CDepthOfFieldInfo&) = default;

    void AddFocusOnRdMinEntry(int focus, int distance, double moduleWidth);
    void AddFocusOnRdMaxEntry(int focus, int distance, double moduleWidth);
    bool Compute(double moduleWidth, double minDistance, double maxDistance, int wanted);
    bool CheckResults(DXPReaderBasis* model);
    int GetResultFocus(int n) const;
    int GetResultMinRead(int n) const;
    int GetResultMaxRead(int n) const;
    int GetNumberOfNeededDistConf() const { return m_nNeededDistConf; }
    int GetNumberOfDistConf() const { return m_nDistConf; }

protected:
    using Table = std::multimap<double, CDOFRelation>;

    const CDOFResult* Result(int n) const;
    bool SetUsedModuleWidth(double moduleWidth);
    int GetFocusPosFromRdMin(int distance) const;
    int GetFocusPosFromRdMax(int distance) const;
    int GetRdMinFromFocusPos(int focus) const;
    int GetRdMaxFromFocusPos(int focus) const;
    int GetDOFFromFocusPos(int focus) const;
    double GetSecOvlpFromDOF(int depth) const;
    double GetSecOvlpFromFocusPos(int focus) const;
    // The value at x among the points of exactly this width: a focus found by distance, or a
    // distance found by focus; 0 when the width has no point.
    static int GetValFromMap(const Table& table, double moduleWidth, int x, bool byDistance);
    static int GetValFromBasePoints(const CDOFRelation& first, const CDOFRelation& second, int x, bool byDistance);
    // The line through (x1, y1) and (x2, y2) at x, truncated toward zero; y1 when x1 equals x2.
    static int LinearInterExtraPolate(int x, int x1, int x2, int y1, int y2);
    void AddResult(int n, int maxDistance);
    void CleanupResults();

    int m_nDistConf = 0;
    int m_nNeededDistConf = 0;
    double m_dSecurityOverlap = 0.2;
    double m_dUsedModuleWidth = 0;
    Table m_aRdMin;  // by module width, points in the order added
    Table m_aRdMax;
    std::map<int, CDOFResult> m_aResults;  // configuration number (from 1) to result
};

class DXPReaderBasis {
public:
    DXPReaderBasis();
    // As the default constructor, taking ownership of the device interface.
    explicit DXPReaderBasis(CDevRepoIf* deviceInterface);
    // A model owns its device interface, repositories and files: it is never copied.
    DXPReaderBasis(const DXPReaderBasis&) = delete;
    DXPReaderBasis& operator=(const DXPReaderBasis&) = delete;

protected:
    // ---- virtual slots 0..23 (protected)
    virtual bool InitRepository();
    virtual bool SaveToFile(const GwString& file);
    virtual bool RestoreFromFile(const GwString& file, GwMessageBox*& box);
    virtual void CreateOpDtRepo(const GwString& familyId);
    virtual bool UploadFromDXP();
    virtual bool DownloadToDXP(bool ask);
    virtual bool SaveSettings();
    virtual bool LoadFactoryDefaultsIntoRepository();
    virtual bool PrintBarcode(GwCore* core);
    virtual GwBitmapHandle GetBitmapHandle() = 0;
    virtual bool InitCodeTypeMap() = 0;
    virtual bool GetReadSituationInfo(DXPReadSituationInfo& info) = 0;
    virtual bool GetDepthOfFieldInfo(CDepthOfFieldInfo& table);
    virtual bool AddConfiguration(const GwString& key, const GwString& value);
    virtual bool SetDXPToFactoryDefaults();
    virtual long GetDelayAfterAutoSetup();
    virtual bool AutoSetup();
    virtual bool BackgroundTeachIn();
    virtual long ComputeMaxScanFrequency(const DXPReadSituationSetup& setup, const DXPReadSituationInfo& info);
    virtual double GetReadingFieldHeight(const DXPReadSituationSetup& setup, const DXPReadSituationInfo& info);
    virtual int GetNrOfFacets();
    virtual void SaveEssentialCommParameters();
    // False when a value could not be put back; the message (93) names them.
    virtual bool RestoreEssentialCommParameters();

public:
    // ---- virtual slots 23.. (public)
    virtual void GetAdjustmentParameters(int& status, float& x, float& y, float& z, float& a, float& b, float& g);
    virtual ~DXPReaderBasis();
    virtual int GetMaxFocusPosistion();
    virtual bool GoodRead(const GwString& reply, GwString& codeName, GwString& cp, GwString& cl, GwString& cs,
                          GwString& content, GwString& message, int lowerLimit);
    virtual int GetGoodnessLowerLimit();
    virtual const GwString& GetId() const;
    virtual GwString GetFullScannerID();
    virtual GwString GetFamilyID() const = 0;
    virtual GwString GetScannerType() const = 0;
    virtual GwString GetHelpSubdir() const = 0;
    virtual GwString GetMostDetailedID() const;
    virtual GwString GetValidSoftwareVersion() const = 0;
    virtual GwString GetEnabledOPModes() const = 0;
    virtual bool IsOnline() const;
    virtual bool PrepareScanner(const GwString& file, bool saveSettings, bool factoryDefaults);
    virtual bool NeedsRestore() const;
    virtual void ResetNeedsRestore();
    virtual void SetNeedsRestore();
    virtual bool FinishScanner();
    virtual bool RestoreSettings();
    virtual bool DoOutputToMedium(GwCore* core);
    virtual bool InitOutputToMedium(bool toDevice, bool toFile, bool toPrinter, const GwString& file);
    virtual GwString GetConnection() const;
    virtual GwBitmap GetScannerBitmap();
    virtual bool FillCodeTypeList(GwCore* list);
    virtual bool GetCodeTypeInfoById(const GwString& id, const DXPCodeTypeInfo*& info) const;
    virtual bool GetCodeTypeInfoByName(const GwString& name, const DXPCodeTypeInfo*& info) const;
    virtual bool SetupCodeType(const DXPCodeTypeSetup& setup, GwString& message, bool send);
    virtual bool ActivateAllCodeTypes(GwString& message, bool send);
    virtual bool SupportsTesting() const;
    virtual bool SupportsAutosetup() const;
    virtual bool SupportsProfileProgramming() const;
    virtual bool SupportsDistConfiguration() const;
    virtual bool NeedsAdjustment() const;
    virtual bool DoFindCode(GwString& codeName, int& cl, GwString& content);
    virtual bool DoAutosetup(GwString& codeName, int& cl, GwString& content);
    virtual bool DoBackgroundTeachIn();
    virtual bool UpdateRepository();
    virtual bool UpdateRepositoryOne(const GwString& name);
    virtual GwString GetNextView(const GwString& view, const GwString& nextView);
    virtual void FillModuleWidthList(GwCore* list);
    virtual bool ComputeDistConf(CDepthOfFieldInfo& table, DXPReadSituationSetup* setup, int wanted);
    virtual bool ComputeScanFrequency(DXPReadSituationSetup& setup, long& frequency, double& ratio, GwString& message);
    virtual bool SetScanFrequency(long frequency) = 0;
    virtual long GetScanFrequency();
    virtual int GetSupportedStartTriggerMask() const = 0;
    virtual int GetSupportedOutputNetworkMask() const;
    virtual int GetSupportedOutputResultMask() const;
    virtual int GetSupportedAutoFocusModeMask() const;
    virtual bool SetReadTrigger(TyStartTrigger trigger, TyOutputResult result, TyOutputNetwork network);
    virtual bool SetHostCommunication(TyHostBaudrate baudrate, TyDataParityBits dataParity, TyStopBits stopBits,
                                      TyHostHardware hardware, TyProtocolType type, TyProtocolFormat format);
    virtual bool SetDistanceConfigurations(int count, const int* values);
    virtual bool SetFocusConditions(TyAutoFocusMode mode, TyPreferenceFocus preference, const GwString& focusWindow);
    virtual int GetSupportedHostBaudrateMask() const;
    virtual int GetSupportedDataParityBitsMask() const;
    virtual int GetSupportedStopBitsMask() const;
    virtual int GetSupportedHostHardwareMask() const;
    virtual int GetSupportedProtocolTypeMask() const;
    virtual int GetSupportedProtocolFormatMask() const;
    virtual int GetSupportedPreferenceFocusMask() const;
    virtual int GetNrOfDistanceConfigurations();
    virtual bool InitConfigurationMap();
    virtual TyHostBaudrate GetBaudrateDefault() const;
    virtual TyStartTrigger GetStartTriggerDefault() const;
    virtual TyAutoFocusMode GetAutoFocusModeDefault() const;
    virtual TyPreferenceFocus GetPreferenceFocusDefault() const;
    virtual TyDataParityBits GetDataParityBitsDefault() const;
    virtual TyStopBits GetStopBitsDefault() const;
    virtual TyHostHardware GetHostHardwareDefault() const;
    virtual TyProtocolFormat GetProtocolFormatDefault() const;
    virtual TyProtocolType GetProtocolTypeDefault() const;
    virtual TyOutputNetwork GetOutputNetworkDefault() const;
    virtual TyOutputResult GetOutputResultDefault() const;
    virtual int GetAdjustmentLimit() const;

    // ---- non-virtual
    // Identifies the device at the far end of the caller's connection and creates its model;
    // null (and a message) when none answers or no plug-in knows it.
    static DXPReaderBasis* TryToConnect(GwCore* core, CDevConnection* connection);
    static DXPReaderBasis* CreateInstance(const GwString& id, GwCore* core);

    CDevRepoIf* GetDeviceInterface() const { return m_pDevIf.get(); }
    EwRepository* GetParaRepository() const { return m_pParaRepo.get(); }
    FileRepositoryInterface* GetFileRepoIf() const { return m_pFileRepo.get(); }
    EwRepository* GetOpDataRepository() const { return m_pOpDtRepo.get(); }
    // What the profile reader and the repository builder reported while the repository was last
    // built (short lines, unknown type keywords, a misused BOOLEAN): the model layer shows no box,
    // its caller does. Empty after a clean load.
    const std::vector<GwString>& ProfileMessages() const { return m_aProfileMessages; }

    GwString DriverWriteReadFramed(const GwString& command);
    // The previous time-out.
    long DriverSetTimeout(long ms);

    GwString GetScannerValue(const GwString& name) const;
    bool IsScannerValueValid(const GwString& name, const GwString& value) const;
    bool SetScannerValue(const GwString& name, const GwString& value, bool sendNow = false, bool showError = true,
                         bool raw = true, EwRepository* repository = nullptr);
    static GwString GetStaticValue(const GwString& name);
    static bool SetStaticValue(const GwString& name, const GwString& value, bool showError = true);

    GwString GetConfigType(int n) const;
    int GetSizeOfConfigMap() const;
    const std::vector<GwString>* GetConfigurationList(int n) const;
    const std::vector<GwString>* GetConfigurationList(const GwString& key) const;
    void TrimConfiguration();

    void SetDisplayLoadingFactoryDefaults(bool display) { m_bDisplayLoadingFactoryDefaults = display; }
    bool GetDisplayLoadingFactoryDefaults() const { return m_bDisplayLoadingFactoryDefaults; }
    long GetDefaultAFW() const { return 1500; }

    // The temporary script holding the device's own settings; empty when none was saved.
    const GwString& GetSettingsFile() const { return m_sSettingsFile; }

    // Reads the header of a script file: the last "Type=" of its first section, as a long
    // device name. False when the file cannot be read or names no type.
    static bool CheckFileHeader(const GwString& file, GwString& type);
    static bool CheckReadSituationSetup(DXPReadSituationSetup& setup, GwString& message);
    static bool ScanEthernetNetwork(CDynEnetScanArray* result);
    static bool AssignIPConfig(CEnetScanDescr* descriptor);

    // 1-based index of the lowest set bit of the mask; 0 when none is set.
    static int GetIndexOfFirstBitInMask(unsigned mask);
    // Line n (from 0) of a multi-line text, without its CR/LF; empty when there are fewer lines.
    static GwString GetLine(const GwString& text, int n);

protected:
    // Second-phase initialisation, run by the creator: the device interface, the repositories,
    // the code types.
    bool Init(const GwString& id, GwCore* core);
    friend class DXPScannerCreator;

    bool AddCodeType(DXPCodeTypeInfo* info);
    bool RemoveCodeType(const GwString& id);
    GwString GetCodeNameForCodeID(const GwString& id) const;
    GwString GetCodeIDForCodeName(const GwString& name) const;

    bool CheckForFile(const GwString& path, const GwString& errorText) const;
    // The download mode the user picks: 1 temporary, 2 permanent, each 2 more when the terminal
    // defaults go off (device "18" only); 0 when the dialog is cancelled or closed.
    int StorePermanentOrTemporary();

    bool SetScanFrequencyWithLKSx(long frequency);
    long GetScanFrequencyWithLKSx();
    bool SetAutoFocusMode(TyAutoFocusMode mode);
    bool SetPreferenceFocus(TyPreferenceFocus preference);
    bool SetStartTriggerWithLTM(TyStartTrigger trigger);
    bool SetOutputResultWithSZE(TyOutputResult result);
    bool SetOutputNetworkWithMSB(TyOutputNetwork network);
    bool SetHostBaudrateWithHSB(TyHostBaudrate baudrate);
    bool SetHostDataParityBitWithHSD(TyDataParityBits dataParity);
    bool SetHostStopBitsWithHSD(TyStopBits stopBits);
    bool SetHostHardwareWithHSH(TyHostHardware hardware);
    bool SetHostProtocolTypeAndFormatWithSP(TyProtocolType type, TyProtocolFormat format);

    GwCore* GetCore() const { return m_pCore; }

private:
    // The path of a file of the family's description folder; an error box (and an empty path)
    // when it is missing.
    GwString DescriptionFile(const GwString& file) const;
    // A new private temporary file for the settings; empty when none could be made.
    static GwString NewSettingsFile();
    void DeleteSettingsFile();
    // The device parameters of every code type that the parameter repository holds.
    std::vector<GwString> CodeTypeParameterNames() const;

private:
    std::unique_ptr<CDevRepoIf> m_pDevIf;                     // 1
    GwString m_sId;                                           // 2
    std::unique_ptr<EwExtraCommands> m_pExtraCommands;        // 3
    std::unique_ptr<EwRepository> m_pParaRepo;                // 4
    std::unique_ptr<EwRepository> m_pOpDtRepo;                // 5
    // What the script-file manager asks for the two above at every use: the model itself, so the
    // manager always sees the repositories InitRepository built last.
    std::unique_ptr<RepositorySource> m_pRepositories;
    std::unique_ptr<FileRepositoryInterface> m_pFileRepo;     // 6
    GwCore* m_pCore = nullptr;                                // 7, not owned
    GwString m_sSettingsFile;                                 // 8
    bool m_bRepositoryReady = false;                          // 9
    bool m_bNeedsRestore = true;                              // 10
    bool m_bOutputChosen = false;                             // 11
    bool m_bOutputToDevice = false;
    bool m_bOutputToFile = false;
    bool m_bOutputToPrinter = false;
    GwString m_sOutputFile;                                   // 12
    std::map<GwString, std::unique_ptr<DXPCodeTypeInfo>> m_aCodeTypesById;  // 13, owning
    std::map<GwString, DXPCodeTypeInfo*> m_aCodeTypesByName;                // 14
    std::map<GwString, std::vector<GwString>> m_aConfigurations;            // 15
    bool m_bDisplayLoadingFactoryDefaults = true;             // 16
    GwString m_aSavedCommValues[7];                           // 17: ETI ETG ETM ETP ETA ETE FTI
    // The last value SetScannerValue could not set or send, for the messages of its callers.
    GwString m_sLastFailedName;
    GwString m_sLastFailedValue;
    // The settings file could not be written back to the device: it stays for the user.
    bool m_bKeepSettingsFile = false;
    // The plug-in library that made this model, counted while the model lives so the library is
    // not unloaded under it (set by the creator, given back when the model goes).
    DXPModelHold m_oLibraryHold;
    std::vector<GwString> m_aProfileMessages;
};
