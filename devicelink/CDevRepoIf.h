#pragma once
// CDevRepoIf: the device interface. Every telegram of the rest of the system goes through one of
// these objects and the one shared connection m_pcoDriver: link control (modes, identity, gateway,
// free commands), parameter transfer (group reads and writes, whole repositories, single
// parameters and views, permanent storage) and the receive path (callbacks, system messages,
// binary image lines). The family classes (CIfCreator.h) answer the constant questions.
//
// Replies from the device are untrusted: they are cut only through Parser::GetArrayOfValues.
// Telegrams built from outside text (commands, values) are refused when they contain a framing
// byte, NUL, CR or LF (IsSafeTelegramText), so that no text can smuggle in a telegram of its own.

#include "devicelink/Parser.h"

#include <cstdint>
#include <vector>

class CDevConnection;
class EwExtraCommands;
class EwRepository;
class GwCore;

// What the transfer needs of one bound control of a view: the parameter name (the control's id)
// and the help id (the controller family names its channels' parameters there, ";"-separated).
// The view layer fills one per control adaptor, in the view's order.
struct ControlParam {
    GwString id;
    GwString helpId;
};

// Result of a download that is stored permanently only when the device confirmed it.
enum class StoreResult { Stored = 0, TemporaryOnly = 1 };

class CDevRepoIf : public Parser {
public:
    CDevRepoIf();
    ~CDevRepoIf() override;

    // ---- link control
    bool Initialize(CDevConnection* connection, const GwString& mode);
    GwString GetConnectionParam() const;
    bool Synchronize(bool testInvalid);
    bool change_scanner_mode(const GwString& mode);
    void set_query_string(const GwString& prefix) { m_sQueryString = prefix; }
    GwString query_string() const { return m_sQueryString; }
    static void set_connection_status(bool connected);
    static void display_connection(bool connected);
    int ConnectionState() const;
    void DefaultMode(int on);
    static GwString GetConnectedID() { return m_sConnectedID; }
    static GwString GetConnectedDeviceName() { return m_sConnectedDeviceName; }
    GwString ConnectedSWVersion() const { return m_sConnectedSWVersion; }
    GwString Mode() const { return m_sMode; }
    GwString Generation() const { return m_sGeneration; }
    GwString CmdGroups() const { return m_sCmdGroups; }
    static GwString ShortNameToLongName(const GwString& name);
    bool CheckValidBitAndGetCmdGroups();
    static CDevConnection* Driver() { return m_pcoDriver; }
    // Forgets the connection (before its owner deletes it).
    static void ReleaseDriver(CDevConnection* connection);

    // True when the text holds none of the four framing bytes of the connection (the defaults
    // without one), NUL, CR or LF.
    static bool IsSafeTelegramText(const GwString& text);
    // The text without any STX (0x02) or ETX (0x03): a raw read compared as a telegram.
    static GwString WithoutStxEtx(const GwString& text);

    // ---- receive path
    static int ReceivedData_CB(const GwString& telegram);
    static int SendData_CB(const GwString& telegram);
    static int ReceivedError_CB(const GwString& text);
    static bool SysMsgTrigger(const GwString& telegram);
    // The log of system messages, in the user's data folder.
    static GwString SysMsgLogPath();

    // ---- virtual operations, in slot order (after Parser's)
    virtual int CheckOnExternalEEPROM();
    virtual int AskForSaveInExtEEPROM();
    virtual void DownloadExtras2Device(EwRepository* repository, DynGwStringPtrArray* lines);
    virtual GwString GetParamGroupsOfDevice();
    virtual bool Download(EwRepository* repository, EwExtraCommands* extras, int mode);
    virtual bool Upload(EwRepository* repository, EwRepository* opData, EwExtraCommands* extras);
    virtual bool DownloadOneParameter(EwRepository* repository, const ControlParam& control);
    virtual bool DownloadOneParameter(EwRepository* repository, const GwString& name);
    virtual bool DownloadView(EwRepository* repository, const std::vector<ControlParam>& controls);
    virtual bool UploadView(EwRepository* repository, const std::vector<ControlParam>& controls);
    virtual GwString UploadOneParameter(EwRepository* repository, const ControlParam& control);
    virtual GwString UploadOneParameter(EwRepository* repository, const GwString& name);
    virtual GwString UploadGroupFromDevice(const GwString& groupId);
    virtual GwString DownloadGroupToDevice(const GwString& telegram);
    virtual GwString Command(const GwString& telegram, bool wait);
    virtual GwString ReceiveFramed();
    virtual GwString Receive();
    virtual int ReceiveBinary(std::uint8_t* buffer, int count);
    virtual int WaitImageLineStartBytes(std::uint8_t* buffer);
    virtual int ReceiveImageLine(std::uint8_t* buffer, int size);
    // Stores the replies (in the order of the repository's groups); false when a value was refused
    // or a reply did not fit its group. Every valid value is stored either way.
    virtual bool StoreInRepo(EwExtraCommands* extras, EwRepository* repository, DynGwStringPtrArray* replies,
                             int asProfile);
    virtual bool UploadEntireParameterSet2Repo(EwExtraCommands* extras, EwRepository* repository, int asProfile);
    virtual bool UploadEntireParameterSetWithQuery2Repo(EwExtraCommands* extras, EwRepository* repository,
                                                        const GwString& query, int asProfile);
    virtual bool DownloadParameterSet2Device(EwExtraCommands* extras, EwRepository* repository, int source);
    virtual GwString send_one_parameter(const GwString& telegram);
    virtual int StoreParameterPermanent(EwRepository* repository);
    virtual GwString AskConnectedID();
    virtual bool compare_scanner();
    virtual bool valid_bit_set() { return m_bValidBit; }
    virtual GwString GetChannel();
    virtual std::unique_ptr<DynGwStringPtrArray> ListOfScannerExtraGroups(EwRepository* repository);
    virtual int handle_extra_groups(EwExtraCommands* extras, EwRepository* repository);
    virtual void CheckSWVersion();
    virtual bool OpenGateway(const GwString& channel, bool askIdentity);
    virtual bool CloseGateway(bool askIdentity);
    virtual bool DeviceIntoParametrization(const GwString& mode);
    virtual bool DeviceIntoOperation();
    virtual GwString UploadBGString(const GwString& telegram);
    virtual bool IsProfileEnable() { return false; }
    virtual bool IsProjectEnable() { return true; }
    virtual bool IsCANSwitchingEnable() { return true; }
    virtual bool IsNetworkDetectEnable() { return false; }
    virtual bool IsDefaultTmpOnEnable() { return false; }
    virtual GwString GetFactoryDefaultCmd() { return "3DF"; }
    virtual GwString GetHelpSubdir() { return "Help"; }
    virtual GwString GetValidSoftwareVersion() { return "0.0"; }
    virtual GwString GetDefaultCmdFile() { return "3PRF1"; }
    virtual GwString GetNetworkIDKey() { return {}; }
    virtual GwString GetEnabledOPModes() = 0;
    virtual GwString GetDeviceID() = 0;
    virtual GwString GetTerminalBaudrate() = 0;
    virtual GwString GetDeviceName() = 0;
    virtual GwString GetShortDeviceName() = 0;
    virtual GwString GetAltShortDeviceName() { return GetShortDeviceName(); }
    virtual GwString GetFamilyName() { return GetDeviceName(); }
    virtual int ConnectionType();
    virtual GwString GetDeviceDir();
    virtual unsigned long SetTimeout(unsigned long ms);

    // The outcome of the last permanent storage (a download in mode 2 or 4).
    StoreResult LastStoreResult() const { return m_eLastStore; }
    // The text of the last search for offending parameters (empty when none was found).
    GwString LastOffendingParameters() const { return m_sLastOffending; }
    // The extra command lines the last download kept back: they are no write telegrams.
    const DynGwStringPtrArray& ExtraLinesNotSent() const { return m_aExtrasNotSent; }

protected:
    GwString find_offending_parameters(EwRepository* repository);
    void extras_show_data(const GwString& text);
    // One notice listing the extra lines the download kept back.
    void ShowExtrasNotSent();
    // Reads further replies until one holds `wanted` (or, with `stopOnEmpty`, one is empty); at most
    // protocol::kMaxExtraReplies reads.
    bool read_until_contains(const GwString& wanted, bool stopOnEmpty);
    // A request with a refusal of unsafe text: an empty reply without sending.
    GwString write_read(const GwString& telegram);
    void write_framed(const GwString& telegram);
    GwString read_framed();
    bool timeout_reached() const;
    // The telegram of one parameter ("3" + code + value; "NONAME" names keep their group ID only).
    static GwString single_parameter_telegram(EwRepository* repository, const GwString& name);
    // The connection, or null when none is bound or it has gone (a newer connection replaced it,
    // or it was destroyed while a request waited).
    static CDevConnection* driver();
    static GwString empty_group_reply(const GwString& groupId);
    // Sends the query of `group` and reads its reply, passing over up to protocol::kMaxExtraReplies
    // replies of other requests: the reply that fits the group or holds "ERR", else the last one
    // read (empty when none came).
    GwString query_group(const GwString& telegram, const GwString& group);
    // Reads every group of the repository (the query prefix in front); false at the first empty
    // reply or a reply of another group. "ERR" gives an empty reply of the group.
    bool read_group_replies(EwRepository* repository, DynGwStringPtrArray& replies);
    // The replies of the groups only the device knows, and their hand-over as extra lines.
    void read_extra_groups(EwRepository* repository, DynGwStringPtrArray& lines);
    void add_extra_groups(EwExtraCommands* extras, const DynGwStringPtrArray& lines);

    static CDevConnection* m_pcoDriver;
    static GwString m_sConnectedID;
    static GwString m_sConnectedDeviceName;
    static bool m_bDeviceConnected;

    int m_bShowExtras = 1;
    int m_bOKForAll = 0;
    bool m_bValidBit = false;
    GwString m_sMode;
    GwString m_sChannel;
    GwString m_sConnectedSWVersion;
    GwString m_sQueryString = "3?";
    GwString m_sCmdGroups;
    GwString m_sHSGroup;
    GwString m_sGeneration = "undef";
    StoreResult m_eLastStore = StoreResult::Stored;
    GwString m_sLastOffending;
    DynGwStringPtrArray m_aFailedGroups;
    DynGwStringPtrArray m_aExtrasNotSent;
};
