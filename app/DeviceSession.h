#pragma once
// DeviceSession: what the document holds for one device type - its device interface, the parameter
// and operating-data repositories, the script-file and report managers and the page root. A session
// is built whole when a device type is set and replaced whole when it changes, so nothing of it can
// outlive what it refers to: the managers and pages ask this session for the repositories and never
// keep a reference into a member that a later type replaces.
//
// The connection is not part of it: it outlives every device type and belongs to the frame; the
// document hands it to the interface of the moment.

#include "kit/GwString.h"
#include "views/RepositorySource.h"

#include <memory>

class CDevRepoIf;
class CDlgHandler;
class EwRepository;
class FileRepositoryInterface;
class GwCore;
class ScriptPrintMgr;

class DeviceSession : public RepositorySource {
public:
    // The interface of the named device type (the unrecognised devices' one for a name no family
    // knows, and for ""); no repositories, managers or pages yet.
    explicit DeviceSession(const GwString& deviceName);
    ~DeviceSession() override;

    CDevRepoIf* Interface() const { return m_pcoDevIf.get(); }
    EwRepository* Parameters() const override { return m_pcoRepository.get(); }
    EwRepository* OperatingData() const override { return m_pcoOpDataRepo.get(); }
    FileRepositoryInterface* Files() const { return m_pcoFileIf.get(); }
    ScriptPrintMgr* Printing() const { return m_pcoPrintMgr.get(); }
    CDlgHandler* PageRoot() const { return m_pcoPageRoot.get(); }

    // The parameter repository from the family's profile (its messages shown), the family's
    // operating data and the managers on both. False, with nothing built, when the profile gives
    // no parameter group: such a profile describes no device.
    bool BuildRepositories(GwCore* frame);
    // The operating-data repository of the family or device type replaces the one there (null when
    // none is known); the managers see the new one at their next use.
    void RenewOperatingData(const GwString& familyOrType);
    // A parameter repository made elsewhere (the document's first, before any device type).
    void AdoptParameters(std::unique_ptr<EwRepository> repository);
    // The page root: built by the document, or carried over from the session before when the
    // pages serve the new device type as they stand.
    void AdoptPageRoot(std::unique_ptr<CDlgHandler> root);
    std::unique_ptr<CDlgHandler> ReleasePageRoot();

    // The path of a file in the device type's folder; "" when the type has no folder.
    GwString DeviceFile(const GwString& name) const;

private:
    // Declared in the order of dependence and so destroyed in reverse: the pages bind to the
    // repositories and reach the managers; the managers use the interface and ask this session for
    // the repositories; the interface depends on nothing here. Whatever refers to a member goes
    // before it.
    std::unique_ptr<CDevRepoIf> m_pcoDevIf;
    std::unique_ptr<EwRepository> m_pcoRepository;
    std::unique_ptr<EwRepository> m_pcoOpDataRepo;
    std::unique_ptr<FileRepositoryInterface> m_pcoFileIf;
    std::unique_ptr<ScriptPrintMgr> m_pcoPrintMgr;
    std::unique_ptr<CDlgHandler> m_pcoPageRoot;
};
