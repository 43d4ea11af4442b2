#pragma once
// CProject: an open project of devices behind one connection (a scanner network or a controller
// with its members). What the transfers of the document need of it lives here: its kind, and the
// channel to its current member. The project files, members and dialogs come with the projects.

#include "kit/GwString.h"

class CDevRepoIf;
class CDeviceDoc;

class CProject {
public:
    // The kinds GetType answers: a scanner network, and the two controller projects that are
    // told before and after a transfer ("O3"/"O1").
    static constexpr int kNetworkProject = 16;
    static constexpr int kControllerProject = 17;
    static constexpr int kControllerNetworkProject = 18;

    CProject() = default;
    virtual ~CProject() = default;
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    virtual int GetType() const = 0;

    // The member whose channel opens next (its key is the gateway channel).
    void SetCurrentMember(const GwString& key) { m_sCurrentMember = key; }
    const GwString& CurrentMember() const { return m_sCurrentMember; }

    // Opens (closes) the gateway to the current member; the device interface counts as connected
    // exactly when that worked.
    virtual bool OpenMemberChannel(CDevRepoIf* device);
    virtual bool CloseMemberChannel(CDevRepoIf* device);

    // The project transfers of the document: every member up, and the members found on the bus.
    // They come with the projects; until then nothing is transferred.
    virtual bool UploadMembers(CDeviceDoc& document);
    virtual bool DetectMembers(CDeviceDoc& document);

private:
    GwString m_sCurrentMember;
};
