/*
 * Owns one device type's working set: the interface made from the device name, the parameter
 * repository built from the family's profile, the operating data, and the file and print helpers
 * bound to them. BuildRepositories creates those helpers only when it succeeds. ReleasePageRoot
 * moves the held page root out.
 */
#include "app/DeviceSession.h"

#include "app/ProfileErrors.h"
#include "core/EwRepository.h"
#include "core/MessageCollector.h"
#include "core/OpDtRepo.h"
#include "core/ScanRepoBuilder.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CIfCreator.h"
#include "pages/CDlgHandler.h"
#include "views/FileRepositoryInterface.h"
#include "views/ScriptPrintMgr.h"

DeviceSession::DeviceSession(const GwString& deviceName) : m_pcoDevIf(CIfCreator().NewInterface(nullptr, deviceName))
{
}

DeviceSession::~DeviceSession() = default;

GwString DeviceSession::DeviceFile(const GwString& name) const
{
    const GwString folder = m_pcoDevIf->GetDeviceDir();
    // An empty device folder gives an empty path, not the bare name.
    return folder.isEmpty() ? GwString() : folder + name;
}

bool DeviceSession::BuildRepositories(GwCore* frame)
{
    const GwString family = m_pcoDevIf->GetFamilyName();
    const GwString profile = DeviceFile(family + ".prf");
    MessageCollector messages;
    ScanRepoBuilder builder;
    builder.SetMessageSink(messages.sink());
    std::unique_ptr<EwRepository> repository(builder.build_repo(profile));
    app::ShowProfileErrors(profile, messages);
    // On failure the session keeps its earlier repository and helpers; the profile's messages are
    // shown either way.
    if (!repository || repository->size() == 0)
        return false;
    repository->ResetChanged();
    m_pcoRepository = std::move(repository);
    RenewOperatingData(family);
    m_pcoFileIf = std::make_unique<FileRepositoryInterface>(m_pcoDevIf.get(), this, frame);
    m_pcoPrintMgr = std::make_unique<ScriptPrintMgr>(m_pcoDevIf.get(), this);
    return true;
}

void DeviceSession::RenewOperatingData(const GwString& familyOrType)
{
    // Freeing the old operating data before creating the new one means the two never exist at
    // once.
    m_pcoOpDataRepo.reset();
    m_pcoOpDataRepo.reset(NewOpDtRepo(familyOrType));
}

void DeviceSession::AdoptParameters(std::unique_ptr<EwRepository> repository)
{
    m_pcoRepository = std::move(repository);
}

void DeviceSession::AdoptPageRoot(std::unique_ptr<CDlgHandler> root)
{
    m_pcoPageRoot = std::move(root);
}

std::unique_ptr<CDlgHandler> DeviceSession::ReleasePageRoot()
{
    // Leaves the session without a page root.
    return std::move(m_pcoPageRoot);
}
