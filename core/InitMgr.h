#pragma once
// InitMgr: the suite's settings object. It holds the switches and time-outs of "dxpmain.ini", the
// recent-file, recent-project and tool lists, and reads and writes named values in the user's
// settings store (platform::SettingsStore, keys "Settings" and "Recent File List").
// There is one instance, g_InitMgr, reached through gb_InitMgr.

#include "core/MessageCollector.h"
#include "kit/GwConstants.h"
#include "kit/GwString.h"

#include <array>
#include <cstdint>

class InitMgr {
public:
    InitMgr();
    virtual ~InitMgr();
    InitMgr(const InitMgr&) = delete;
    InitMgr& operator=(const InitMgr&) = delete;

    // ---- Life cycle and files ----
    // Replaces the ini file name when name is not empty, then reads the file.
    bool Init(const GwString& name);
    // The ini file named on the command line: the argument after "/INI"; empty when none (Init
    // then keeps "dxpmain.ini").
    static GwString IniNameFromArguments(int argc, const char* const* argv);
    void SetFN(const GwString& name) { m_sIniFile = name; }
    GwString inifn() const { return m_sIniFile; }
    void SetProgramDir(const GwString& dir) { m_sProgramDir = dir; }
    GwString program_dir() const { return m_sProgramDir; }
    GwString version_number() const;

    // The folder of the data files that lie beside the programs ("statrepo.ini", "txts.ngw",
    // "cmdtxt.ngw", the device-description folder). Set by the main program; until then
    // $DXP_DATA_DIR, else the folder the suite was built with.
    void SetDataDir(const GwString& dir) { m_sDataDir = dir; }
    GwString data_dir() const;
    // A file directly in the data folder; empty when the name is not a plain file name.
    GwString data_file(const GwString& name) const;
    // A file of a device family's description folder (data folder/DevDescr/family/file); empty
    // when either name is not a plain name (a family name comes from the device).
    GwString device_description_file(const GwString& family, const GwString& file) const;

    // The settings store's file: the user's ($XDG_CONFIG_HOME/Norv AG/DXPSetup.ini) unless set.
    void SetSettingsFile(const GwString& path) { m_sSettingsFile = path; }
    GwString settings_file() const;

    // False when the name is empty or the file cannot be opened; the values then keep their
    // earlier state. The static repository and the recent lists are filled either way.
    bool ReadInitFile();
    // The lines of the last ReadInitFile whose time-out was refused (negative, not a number of
    // the 32-bit range or longer than core::kTimeoutMaxMs); the time-out kept its value. The
    // caller shows them: the reader has no message file.
    const MessageCollector& RefusedLines() const { return m_oRefused; }
    // Writes the file through a temporary file that replaces it only when complete; false when it
    // could not be written (the old file is then untouched).
    bool WriteInitFile();

    // ---- Flags and time-outs ----
    bool WelcomeScreen() const { return m_bWelcomeScreen; }
    void SetWelcomeScreen(bool flag) { m_bWelcomeScreen = flag; }
    bool ImmediateConnected() const { return m_bImmediateConnect; }
    bool SendDFTMPON() const { return m_bSendDFTMPON; }
    void SetSendDFTMPON(bool on) { m_bSendDFTMPON = on; }
    bool LogOnlyReceive() const { return m_bLogOnlyReceive; }
    void SetLogOnlyReceive(bool on) { m_bLogOnlyReceive = on; }
    bool AskForSave() const { return m_bAskForSave; }
    bool SerialDump() const { return m_bSerialDump; }
    bool ConnectOnScannerSelect() const { return m_bConnectOnScannerSelect; }
    bool ConnectOnTerminal() const { return m_bConnectOnTerminal; }
    void SetConnectOnTerminal(bool on) { m_bConnectOnTerminal = on; }

    unsigned TimeoutStandard() const { return m_uTimeoutStandard; }
    unsigned TimeoutStandardPlus() const { return m_uTimeoutStandardPlus; }
    unsigned TimeoutLong() const { return m_uTimeoutLong; }
    unsigned TimeoutLongPlus() const { return m_uTimeoutLongPlus; }
    unsigned TimeoutNetwork() const { return m_uTimeoutNetwork; }
    void SetTimeoutStandard(unsigned ms) { m_uTimeoutStandard = ms; }
    void SetTimeoutStandardPlus(unsigned ms) { m_uTimeoutStandardPlus = ms; }
    void SetTimeoutLong(unsigned ms) { m_uTimeoutLong = ms; }
    void SetTimeoutLongPlus(unsigned ms) { m_uTimeoutLongPlus = ms; }
    void SetTimeoutNetwork(unsigned ms) { m_uTimeoutNetwork = ms; }

    // ---- Recent lists and tools ----
    void select_file(const GwString& path);
    GwString get_filename(int index) const;
    int file_count() const { return m_nFiles; }
    void SelectProject(const GwString& path);
    GwString GetProject(int index) const;
    int project_count() const { return m_nProjects; }
    GwString GetTool(int index) const;
    int tool_count() const { return m_nTools; }

    // ---- Settings store ("registry") ----
    GwString ReadReg(const GwString& name, const GwString& defaultValue) const;
    GwString ReadReg(const GwString& name, const char* defaultValue) const { return ReadReg(name, GwString(defaultValue)); }
    int ReadReg(const GwString& name, int defaultValue) const;
    void WriteReg(const GwString& name, const GwString& value) const;
    void WriteReg(const GwString& name, const char* value) const { WriteReg(name, GwString(value)); }
    void WriteReg(const GwString& name, int value) const;

    int PromptOverwrite() const;
    void SetPromptOverwrite(int value) const;
    GwString LastDeviceType() const;
    void SetLastDeviceType(const GwString& value) const;
    GwString GetUser() const;
    void SetUser(const GwString& value) const;
    GwString GetCompany() const;
    void SetCompany(const GwString& value) const;
    GwString GetPicturePath() const;
    void SetPicturePath(const GwString& value) const;
    GwString GetProjectPath() const;
    void SetProjectPath(const GwString& value) const;
    GwString GetLogFilePath() const;
    void SetLogFilePath(const GwString& value) const;
    GwString GetNetworkIniFilePath() const;
    void SetNetworkIniFilePath(const GwString& value) const;
    GwString GetRTFFilePath() const;
    void SetRTFFilePath(const GwString& value) const;
    GwString GetBaseFileScanner() const;
    void SetBaseFileScanner(const GwString& value) const;
    GwString GetBaseFileController() const;
    void SetBaseFileController(const GwString& value) const;
    GwString GetDataPath() const;
    void SetDataPath(const GwString& value) const;
    GwRectangle AppFrmRect() const;
    void SetAppFrmRect(const GwRectangle& rect) const;
    int DockTreeWidth() const;
    void SetDockTreeWidth(int width) const;
    GwRectangle ObsMonRect() const;
    void SetObsMonRect(const GwRectangle& rect) const;
    int ShowObserver() const;
    void SetShowObserver(int value) const;
    GwString get_unit() const;
    void set_unit(const GwString& unit) const;
    GwString get_browser() const;
    void set_browser(const GwString& command) const;
    GwString get_language() const;
    void set_language(const GwString& code) const;

    // The fill put in front of the text as often as it takes to reach length; the text unchanged
    // when that is not a whole number of fills (or the fill is empty).
    static GwString fill_up_string_front(const GwString& text, const GwString& fill, int length);

protected:
    static GwString GetIniValue(const GwString& line, const GwString& key);
    static bool LineHasKey(const GwString& line, const GwString& key);
    static GwString TranslateBoolean(bool flag);
    void ApplyIniLine(const GwString& line);
    void ApplyTimeout(const GwString& line, const char* key, unsigned InitMgr::*timeout);
    void AppendTool(const GwString& tool);
    void Reset();
    void ReadFilenames();
    void WriteFilenames() const;
    void ReadProjects();
    void WriteProjects() const;
    GwString IniText() const;

private:
    using Slots = std::array<GwString, 10>;

    GwString ReadRecent(const GwString& name, bool* found) const;
    void WriteRecent(const GwString& name, const GwString& value) const;
    void ReadList(const char* prefix, Slots& entries, int& count);
    void WriteList(const char* prefix, const Slots& entries, int count) const;
    static void SelectInList(const GwString& path, Slots& entries, int& count);
    static void ReportStoreError(const GwString& name, int code);

    bool m_bWelcomeScreen = true;
    bool m_bImmediateConnect = true;
    bool m_bSendDFTMPON = true;
    GwString m_sIniFile;
    GwString m_sProgramDir;
    GwString m_sDataDir;
    GwString m_sSettingsFile;
    int m_nFiles = 0;
    Slots m_aFiles;
    int m_nTools = 0;
    Slots m_aTools;
    int m_nProjects = 0;
    Slots m_aProjects;
    bool m_bLogOnlyReceive = false;
    bool m_bAskForSave = true;
    bool m_bSerialDump = false;
    bool m_bConnectOnScannerSelect = true;
    bool m_bConnectOnTerminal = true;
    unsigned m_uTimeoutStandard;
    unsigned m_uTimeoutStandardPlus;
    unsigned m_uTimeoutLong;
    unsigned m_uTimeoutLongPlus;
    unsigned m_uTimeoutNetwork;
    MessageCollector m_oRefused;
};

extern InitMgr g_InitMgr;
extern InitMgr* gb_InitMgr;
