#pragma once
// CProject: the devices of one installation that the user reaches through one device (a network
// master with the devices on its bus, or a controller with the scanners on its channels). Each
// member has a key (its bus address or channel, "01".."63", or a controller's name), a device type
// and a script of its own; the project file lists them (CProjectFile.cpp). The kinds differ in
// their candidate keys, their file extension, how the device lists its members, how a member's
// channel opens and which parameters stay locked while a member's script is edited.
//
// Member lists may hold empty entries (a member dropped in the dialog or on opening): every walk
// skips them. Project files and their member paths come from anywhere: a path that does not name
// an ".scl" file on this system counts as a missing script.

#include "kit/GwString.h"

#include <memory>
#include <vector>

class CDevRepoIf;
class CDeviceDoc;
class GwCore;

class CProject {
public:
    // The kinds GetType answers: a scanner network, and the two controller projects that are
    // told before and after a transfer ("O3"/"O1").
    static constexpr int kNetworkProject = 16;
    static constexpr int kControllerProject = 17;
    static constexpr int kControllerNetworkProject = 18;

    CProject() = default;
    // Asks nothing: whoever may keep the project closes it first (Close).
    virtual ~CProject() = default;
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    // ---- the kind's operations
    // The member keys the device reports, each followed by a line feed; empty when it gave no
    // usable answer.
    virtual GwString DetectMembers(CDevRepoIf* device) = 0;
    virtual const std::vector<GwString>& GetDeviceList() const { return m_aCandidateKeys; }
    virtual const std::vector<GwString>& GetFileList() const { return m_aCandidateLabels; }
    // Opens (closes) the gateway to the current member; the device interface counts as connected
    // exactly when that worked.
    virtual bool OpenMemberChannel(CDevRepoIf* device);
    virtual bool CloseMemberChannel(CDevRepoIf* device);
    virtual GwString GetFileFilter() const = 0;
    virtual int GetType() const = 0;
    // The parameters locked while a member's script is edited, separated by blanks.
    virtual GwString GetDeviceFilter(CDevRepoIf* device) const = 0;
    // The dialog that picks the members one parameter is stored into.
    virtual GwString GetMemberDialogName() const = 0;
    // A new project of the members the device reports; false when it reported none.
    virtual bool Detect(const GwString& path, CDeviceDoc& document, bool showDialog);
    // The member's network address into its script (the network-ID key of the script's family).
    virtual bool WriteMemberType(CDeviceDoc& document, const GwString& script, const GwString& key);

    // ---- life of a project (the factories give none when cancelled or failed)
    static std::unique_ptr<CProject> NewProject(CDeviceDoc& document);
    static std::unique_ptr<CProject> OpenProject(CDeviceDoc& document, const GwString& path);
    static std::unique_ptr<CProject> DetectProject(CDeviceDoc& document);
    static std::unique_ptr<CProject> CreateNew(CDeviceDoc& document);
    // The kind the user picks and the file to create it in; none when either is cancelled.
    static std::unique_ptr<CProject> CreateNewWithFile(CDeviceDoc& document, GwString* file);
    // The kind of a project file by its extension (any case); none for another extension.
    static std::unique_ptr<CProject> KindOfFile(const GwString& path);
    bool New(const GwString& path, CDeviceDoc& document);
    bool Open(const GwString& path, CDeviceDoc& document);
    // False when the user cancels the save question; the project stays open then.
    bool Close();
    // False (reported, the modified flag kept) when the project file could not be written.
    bool Save();
    // False when a script could not be copied or a new script name was not confirmed.
    bool SaveAs(const GwString& path);
    bool EditMembers(bool forced, CDeviceDoc& document);

    // ---- transfers and members
    bool ShowResult(bool upload, CDeviceDoc& document, int mode);
    bool CreateMemberScript(bool upload, CDeviceDoc& document, int index, int mode);
    bool StoreParameterInAll(CDeviceDoc& document, const GwString& name);
    bool StoreParameterInSelected(CDeviceDoc& document, const GwString& name);
    // The absolute path of the member's script; empty for a key that is no member or a script path
    // that is not usable here.
    GwString GetMemberFile(const GwString& key) const;
    // One toggle entry per member, the current one on.
    void FillMemberMenu(GwCore* menu) const;

    // ---- accessors
    const GwString& GetFileName() const { return m_sFilePath; }
    GwString GetProjectName() const;
    const GwString& GetCurrentMember() const { return m_sCurrentMember; }
    void SetCurrentMember(const GwString& key) { m_sCurrentMember = key; }
    GwString GetCurrentLabel() const { return GetLabelOfKey(m_sCurrentMember); }
    GwString GetLabelOfKey(const GwString& key) const;
    GwString GetKeyOfLabel(const GwString& label) const;
    bool IsOpen() const { return m_bOpen; }
    bool IsModified() const { return m_bModified; }
    int MemberCount() const { return m_nCount; }
    const std::vector<GwString>& Keys() const { return m_aKeys; }
    const std::vector<GwString>& Files() const { return m_aFiles; }
    const std::vector<GwString>& Types() const { return m_aTypes; }

    // ---- paths and files
    void SetPath(const GwString& path);
    GwString GetAbsolutePath(const GwString& relative) const;
    // The relative name of a new member script; empty when the user declined every name.
    GwString MakeMemberFileName(const GwString& key);
    void CheckMemberFiles(CDeviceDoc& document);
    bool ReadProjectFile();
    bool WriteProjectFile();

    // The members of a network master's reply to "O?AD", each followed by a line feed.
    static GwString ParseNetworkMembers(const GwString& reply);

protected:
    void AddCandidate(const GwString& key, const GwString& label);
    // The channels or addresses "01" up to the count, each labelled "Member " and its key.
    void AddNumberedCandidates(int count);
    // A controller of the project as a member of its own, read into its new script (after the
    // scanners, with the gateway closed).
    void AppendControllerMember(CDeviceDoc& document, const GwString& key);
    // Appends a member and counts it.
    void AppendMember(const GwString& key, const GwString& file, const GwString& type);
    // The detection's two halves, so that a kind adds its controller members in between: the
    // members the device reports (false when it reports none), and the end (the members a
    // cancelled detection left out named in one box, the member dialog, the project open).
    bool DetectChannels(const GwString& path, CDeviceDoc& document);
    bool FinishDetection(CDeviceDoc& document, bool showDialog);

private:
    // A key the kind does not offer but a device reports ("00", a channel above the kind's range)
    // becomes a candidate of its own, so that its member can be shown, picked and removed; false
    // for a key that is no channel.
    bool AdmitKey(const GwString& key);
    // The member's script name, or the detection cancelled: then the member is left out and named.
    bool DetectionGoesOn(const GwString& key, GwString& file);
    void ClearMembers();
    void DropMember(size_t index);
    // The relative form of a path as the project file stores it.
    GwString RelativeToFolder(const GwString& absolute) const;
    // Writes the parameter into the scripts of the members whose flag is set; one box names the
    // scripts that could not be written.
    bool StoreParameter(CDeviceDoc& document, const GwString& name, const std::vector<bool>& chosen);

    GwString m_sFilePath;
    GwString m_sFolder;
    GwString m_sCurrentMember;
    std::vector<GwString> m_aKeys;
    std::vector<GwString> m_aFiles;
    std::vector<GwString> m_aTypes;
    bool m_bOpen = false;
    int m_nCount = 0;
    bool m_bModified = false;
    std::vector<GwString> m_aCandidateKeys;
    std::vector<GwString> m_aCandidateLabels;
    bool m_bDetectionCancelled = false;
    std::vector<GwString> m_aNotAdded;  // the members a cancelled detection left out
};
