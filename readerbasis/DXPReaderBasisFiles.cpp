// The model's repositories, its script files, the device's kept settings and the output of a run.
#include "readerbasis/DXPReaderBasis.h"

#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "core/OpDtRepo.h"
#include "core/ScanRepoBuilder.h"
#include "core/TextFunctions.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwCore.h"
#include "kit/GwMessageBox.h"
#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"
#include "readerbasis/ReaderBasisConstants.h"
#include "readerbasis/ReaderBasisSupport.h"
#include "sheets/TeachInProfiles.h"
#include "views/FileRepositoryInterface.h"
#include "views/RepositorySource.h"
#include "views/ScriptFileReader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <vector>

using namespace readerbasis;

namespace {

// The model's two repositories as its script-file manager asks for them: through the model, so a
// repository InitRepository replaces later is the one the manager sees.
class ReaderModelRepositories : public RepositorySource {
public:
    // Keeps only a pointer to the model. The model owns this object through m_pRepositories, so
    // the model always outlives it.
    explicit ReaderModelRepositories(const DXPReaderBasis& model) : m_pModel(&model) {}
    // Each call reads the model's current unique_ptr. After InitRepository swaps in a new
    // repository, the script-file manager gets the new one without being rebuilt.
    EwRepository* Parameters() const override { return m_pModel->GetParaRepository(); }
    EwRepository* OperatingData() const override { return m_pModel->GetOpDataRepository(); }

private:
    const DXPReaderBasis* m_pModel;
};

GwString ErrorText(unsigned number) { return ErrorHandler::error_msg(number, 1); }
GwString WarningText(unsigned number) { return ErrorHandler::warning(number, 1); }

// The folder of the kept device settings: "dxpsetup-<uid>" in the temporary folder, 0700 and ours.
// Anything else found under that name (a link, another user's folder, one others may write to) is
// refused: the device's settings never go where someone else could read or swap them.
bool PrivateSettingsFolder(QByteArray& folder)
{
    // The effective user id in the name gives each user a separate folder, and mkdir creates it
    // with owner-only rights.
    folder = QFile::encodeName(QDir::tempPath()) + "/dxpsetup-" + QByteArray::number(static_cast<qulonglong>(geteuid()));
    // An existing entry is let through only so the checks below can judge it; any other mkdir
    // failure ends the attempt.
    if (::mkdir(folder.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    // lstat, not stat: a symbolic link under the folder's name is seen as a link and fails S_ISDIR
    // instead of being followed.
    if (::lstat(folder.constData(), &info) != 0)
        return false;
    // Example: a folder of ours with mode 0755 has group and other bits set, so it is refused.
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Repositories

GwString DXPReaderBasis::DescriptionFile(const GwString& file) const
{
    const GwString path = gb_InitMgr->device_description_file(GetFamilyID(), file);
    if (!path.isEmpty() && QFile::exists(GwToQString(path)))
        return path;
    // When the init manager gives no path at all, the message names the bare file instead.
    ErrorHandler::show_error(ErrorText(kErrDescriptionMissing) + (path.isEmpty() ? file : path));
    return {};
}

bool DXPReaderBasis::InitRepository()
{
    // The flag stays false on every early return below; only a complete rebuild sets it.
    m_bRepositoryReady = false;
    // Extra commands are emptied or created first. Even a failed rebuild therefore leaves an
    // existing, empty set.
    if (m_pExtraCommands)
        m_pExtraCommands->clear_extras();
    else
        m_pExtraCommands = std::make_unique<EwExtraCommands>(m_pCore);

    // The default command file is only checked for presence here;
    // LoadFactoryDefaultsIntoRepository reads it later.
    if (!m_pDevIf || DescriptionFile(m_pDevIf->GetDefaultCmdFile()).isEmpty())
        return false;
    const GwString profile = DescriptionFile(GetFamilyID() + ".prf");
    if (profile.isEmpty())
        return false;

    // The new repository is built first: a profile that yields nothing leaves the old ones working.
    // Its messages go to the caller, gathered, instead of a box per line.
    m_aProfileMessages.clear();
    ScanRepoBuilder builder;
    // The sink captures this model. It lives only as long as the local builder, so the lambda does
    // not outlive the call.
    builder.SetMessageSink([this](const GwString& message) { m_aProfileMessages.push_back(message); });
    std::unique_ptr<EwRepository> parameters(builder.build_repo(profile));
    // A null or empty repository counts as failure, and the old repositories and file manager are
    // left untouched.
    if (!parameters || parameters->size() == 0)
        return false;

    // The file manager is dropped before either repository is replaced, so it never exists while
    // they change under it.
    m_pFileRepo.reset();
    CreateOpDtRepo(GetFamilyID());
    m_pParaRepo = std::move(parameters);
    // The profile's values start as unchanged, so they are not counted as edits.
    m_pParaRepo->ResetChanged();
    // Made once and reused across rebuilds; because it reads through the model, it never needs
    // replacing.
    if (!m_pRepositories)
        m_pRepositories = std::make_unique<ReaderModelRepositories>(*this);
    // The core's frame is passed only when a core was given; otherwise null.
    m_pFileRepo = std::make_unique<FileRepositoryInterface>(m_pDevIf.get(), m_pRepositories.get(),
                                                            m_pCore ? m_pCore->frame() : nullptr);
    gb_InitMgr->SetLastDeviceType(GetId());
    m_bRepositoryReady = true;
    return true;
}

void DXPReaderBasis::CreateOpDtRepo(const GwString& familyId)
{
    // Replaces and frees any previous operating-data repository.
    m_pOpDtRepo.reset(NewOpDtRepoForModel(familyId));
}

bool DXPReaderBasis::UpdateRepository()
{
    // The box stays up for the whole upload and closes when it goes out of scope.
    protocol::InfoBox box(AssistText(kMsgUpdating));
    return UploadFromDXP();
}

bool DXPReaderBasis::UpdateRepositoryOne(const GwString& name)
{
    if (!m_pDevIf)
        return false;
    // An empty reply is taken as failure.
    const GwString value = m_pDevIf->UploadOneParameter(m_pParaRepo.get(), name);
    // The device goes back to operation mode whether or not the upload gave a value.
    m_pDevIf->change_scanner_mode(kModeOperation);
    return !value.isEmpty();
}

// ---------------------------------------------------------------------------------------------
// Device transfers

bool DXPReaderBasis::UploadFromDXP()
{
    if (!m_pDevIf)
        return false;
    // The connected ID is asked for again before each transfer.
    m_pDevIf->AskConnectedID();
    return m_pDevIf->Upload(m_pParaRepo.get(), m_pOpDtRepo.get(), m_pExtraCommands.get());
}

int DXPReaderBasis::StorePermanentOrTemporary()
{
    // A dialog that cannot be loaded counts as a cancel.
    GwCore* dialog = gw_def_mgr()->load(kDownloadModeDialog, ErrorHandler::AppFrm());
    if (!dialog)
        return kModeCancelled;
    // The defaults-off choice is offered only for the device this ID names. For others its child
    // is hidden and its value is ignored below.
    const bool canSwitchDefaultsOff = CDevRepoIf::GetConnectedID() == kDefaultsOffDeviceId;
    GwCore* defaultsOff = dialog->child(kDefaultsOffChild);
    if (defaultsOff) {
        if (canSwitchDefaultsOff)
            defaultsOff->show();
        else
            defaultsOff->hide();
    }
    const int answer = dialog->go();
    int mode = kModeCancelled;
    // Closing the window counts as cancelling: nothing is stored that the user did not choose.
    if (answer != kAnswerCancel && answer != GwANSWER_NONE) {
        // Any answer other than permanent, cancel or none counts as temporary. The defaults-off
        // offset is added on top: permanent with the box ticked gives kModePermanent +
        // kModeDefaultsOff.
        mode = answer == kAnswerPermanent ? kModePermanent : kModeTemporary;
        if (canSwitchDefaultsOff && defaultsOff && defaultsOff->value() == 1)
            mode += kModeDefaultsOff;
    }
    // Freed only after the checkbox value has been read.
    gw_def_mgr()->free(kDownloadModeDialog);
    return mode;
}

bool DXPReaderBasis::DownloadToDXP(bool ask)
{
    if (!m_pDevIf)
        return false;
    // Without asking, a download is temporary; RestoreSettings uses this path.
    int mode = kModeTemporary;
    if (ask) {
        mode = StorePermanentOrTemporary();
        if (mode == kModeCancelled)
            return false;
    }
    m_pDevIf->AskConnectedID();
    return m_pDevIf->Download(m_pParaRepo.get(), m_pExtraCommands.get(), mode);
}

bool DXPReaderBasis::LoadFactoryDefaultsIntoRepository()
{
    std::unique_ptr<protocol::InfoBox> box;
    if (m_bDisplayLoadingFactoryDefaults)
        box = std::make_unique<protocol::InfoBox>(AssistText(kMsgLoadingDefaults));
    if (!m_pDevIf || !m_pFileRepo)
        return false;
    const GwString path = DescriptionFile(m_pDevIf->GetDefaultCmdFile());
    if (path.isEmpty())
        return false;
    // A negative count means failure. The box is closed first, so the error is not shown under it.
    if (m_pFileRepo->commandfile_to_repository(path, 0) < 0) {
        box.reset();
        ErrorHandler::show_error(ErrorHandler::error_msg(kErrDefaultsNotRead));
        return false;
    }
    // m_pExtraCommands exists here because m_pFileRepo is only set by InitRepository, which made
    // the extras first.
    m_pExtraCommands->clear_extras();
    m_pParaRepo->ResetChanged();
    return true;
}

bool DXPReaderBasis::SetDXPToFactoryDefaults()
{
    protocol::InfoBox box(AssistText(kMsgFactoryReset));
    // Short-circuit order: nothing is sent unless parametrization mode was reached. The device
    // must echo the command exactly before operation mode is requested.
    const bool reset = m_pDevIf && m_pDevIf->change_scanner_mode(kModeParametrization)
                       && DriverWriteReadFramed(kFactoryDefaultsCommand) == kFactoryDefaultsCommand
                       && m_pDevIf->change_scanner_mode(kModeOperation);
    if (reset)
        return true;
    // Closed before the error, so the box is not left on top of it.
    box.close();
    ErrorHandler::show_error(AssistText(kMsgFactoryResetFailed));
    return false;
}

// ---------------------------------------------------------------------------------------------
// Script files

bool DXPReaderBasis::SaveToFile(const GwString& file)
{
    // Only a written file counts: "no template" must not pass for a saved script.
    if (m_pFileRepo && m_pFileRepo->repository_to_scriptfile(m_pExtraCommands.get(), file, 0, GwString()) > 0) {
        // Marked unchanged only when the script was written; a result of 0 or below falls through
        // to the error.
        m_pParaRepo->ResetChanged();
        return true;
    }
    ErrorHandler::show_error(ErrorText(kErrScriptNotWritten) + file);
    return false;
}

bool DXPReaderBasis::RestoreFromFile(const GwString& file, GwMessageBox*& box)
{
    GwString type;
    if (!CheckFileHeader(file, type))
        return false;
    // The comparison ignores case, so a header type that differs only in case is accepted.
    if (type.upper() != GetMostDetailedID().upper()) {
        ErrorHandler::show_error(AssistText(kMsgWrongScriptType, GetFamilyID(), file));
        return false;
    }
    const int result =
        m_pFileRepo ? m_pFileRepo->scriptfile_to_repository(m_pExtraCommands.get(), file, box, GwString()) : -1;
    if (result > 0) {
        // The manager records the file name only after a successful read.
        m_pFileRepo->set_filename(file);
        m_pParaRepo->ResetChanged();
        return true;
    }
    // On failure the reader's box is destroyed and the caller's pointer is nulled, so the caller
    // must not destroy it again.
    if (box)
        ErrorHandler::msgbox_destroy(box);
    box = nullptr;
    // A zero result returns false without a further message here.
    if (result < 0)
        ErrorHandler::show_error(AssistText(kMsgWrongScriptType, GetId(), file));
    return false;
}

bool DXPReaderBasis::CheckFileHeader(const GwString& file, GwString& type)
{
    // An empty name fails without any message.
    if (file.isEmpty())
        return false;
    ScriptFileReader in;
    int status = 0;
    int lineNumber = 0;
    // The script section must be found first; the type section is searched only after it.
    if (!in.open(file) || !ScriptFileReader::goto_section(in, kScriptSection, status, lineNumber, 0)) {
        ErrorHandler::show_error(ErrorText(kErrNoScriptFile) + file);
        return false;
    }
    // The type section comes after the script header; a section of that name before it is no
    // part of the script.
    GwString line;
    bool inTypeSection = false;
    // Stops at the first line the reader reports as the type section heading.
    while (!inTypeSection && in.next_line(line))
        inTypeSection = ScriptFileReader::is_section(line, ScriptFileReader::bracketed(kTypeSection)) != 0;
    if (!inTypeSection) {
        ErrorHandler::show_error(WarningText(kWarnNoTypeSection) + file);
        return false;
    }
    GwString found;
    // Reading stops at the next section heading. Each later type line overwrites found, so the
    // last one wins.
    while (in.next_line(line) && !ScriptFileReader::is_a_section(line)) {
        // A header line is read up to its limit; what lies beyond is skipped, never taken as a line.
        GwString text = EraseLeadingWhitespace(line.left(kScriptLineMax));
        if (!text.startsWith(kTypeKey))
            continue;
        // Everything from the first semicolon on is a remark; it is dropped before trailing blanks
        // are trimmed.
        const int comment = text.find(';');
        if (comment >= 0)
            text.truncate(comment);
        // The key is cut off by its length; blanks between the key and the value are kept.
        found = EraseTrailingWhitespace(text).mid(GwString(kTypeKey).length());
    }
    if (found.isEmpty()) {
        ErrorHandler::show_error(WarningText(kWarnNoType1) + WarningText(kWarnNoType2) + file);
        return false;
    }
    // The short name from the file is converted to the long device name that callers compare
    // against.
    type = CDevRepoIf::ShortNameToLongName(found);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The device's own settings around a run

GwString DXPReaderBasis::NewSettingsFile()
{
    QByteArray folder;
    if (!PrivateSettingsFolder(folder))
        return {};
    // mkstemps replaces the six X characters and leaves the suffix intact, because it is told the
    // suffix's length.
    QByteArray pattern = folder + "/" + kSettingsFilePrefix + "XXXXXX" + kSettingsFileSuffix;
    // mkstemps writes into its buffer, so the pattern is copied into a writable vector with an
    // explicit terminating null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemps(name.data(), static_cast<int>(GwString(kSettingsFileSuffix).length()));
    if (fd < 0)
        return {};
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
    // Only the name is returned. The descriptor is closed, and SaveSettings later writes the file
    // through its path.
    return GwString(name.data());
}

void DXPReaderBasis::DeleteSettingsFile()
{
    // Clearing both the name and the keep flag lets this run also when no file exists.
    if (!m_sSettingsFile.isEmpty())
        QFile::remove(GwToQString(m_sSettingsFile));
    m_sSettingsFile.clear();
    m_bKeepSettingsFile = false;
}

bool DXPReaderBasis::SaveSettings()
{
    protocol::InfoBox box(AssistText(kMsgSavingSettings));
    // Settings kept from an earlier run that could not be put back stay where the user was told.
    if (m_bKeepSettingsFile) {
        // Forgetting the name before DeleteSettingsFile leaves that file on disk.
        m_sSettingsFile.clear();
        m_bKeepSettingsFile = false;
    }
    DeleteSettingsFile();
    const GwString file = NewSettingsFile();
    unsigned failure = 0;
    // The first failing step picks the message, and the later steps are not tried.
    if (file.isEmpty())
        failure = kMsgNoTemporaryFile;
    else if (!UploadFromDXP())
        failure = kMsgSettingsNotUploaded;
    else if (!SaveToFile(file))
        failure = kMsgSettingsNotSaved;
    if (failure == 0) {
        // The file is kept only on full success; on any failure it is removed below.
        m_sSettingsFile = file;
        return true;
    }
    if (!file.isEmpty())
        QFile::remove(GwToQString(file));
    box.close();
    ErrorHandler::show_error(AssistText(failure, file));
    return false;
}

bool DXPReaderBasis::RestoreSettings()
{
    // No saved settings means nothing to restore, which counts as success.
    if (m_sSettingsFile.isEmpty())
        return true;
    protocol::InfoBox box(AssistText(kMsgRestoringSettings));
    GwMessageBox* readBox = nullptr;
    if (!RestoreFromFile(m_sSettingsFile, readBox)) {
        box.close();
        ErrorHandler::show_error(AssistText(kMsgFileNotLoaded, m_sSettingsFile));
        return false;
    }
    // On success the reader's box is still open and is destroyed here; on failure RestoreFromFile
    // has already done so.
    if (readBox)
        ErrorHandler::msgbox_destroy(readBox);
    if (!DownloadToDXP(false)) {
        box.close();
        ErrorHandler::show_error(AssistText(kMsgSettingsNotDownloaded));
        return false;
    }
    return true;
}

void DXPReaderBasis::SaveEssentialCommParameters()
{
    // kEssentialCommParameters must list no more entries than m_aSavedCommValues holds (seven).
    // Each value is stored at its parameter's index.
    for (size_t i = 0; i < std::size(kEssentialCommParameters); ++i)
        m_aSavedCommValues[i] = GetScannerValue(kEssentialCommParameters[i]);
}

bool DXPReaderBasis::RestoreEssentialCommParameters()
{
    // An empty first value is taken to mean nothing was saved.
    if (m_aSavedCommValues[0].isEmpty())
        return true;
    const bool online = IsOnline();
    // Parametrization mode is entered only when the device is online; offline, nothing is sent.
    if (online)
        m_pDevIf->DeviceIntoParametrization(kModeParametrization);
    GwString failed;
    for (size_t i = 0; i < std::size(kEssentialCommParameters); ++i)
        if (!SetScannerValue(kEssentialCommParameters[i], m_aSavedCommValues[i], online, false, true))
            failed += (failed.isEmpty() ? GwString() : GwString(", ")) + kEssentialCommParameters[i];
    // Operation mode is restored whether or not any value failed.
    if (online)
        m_pDevIf->DeviceIntoOperation();
    if (failed.isEmpty())
        return true;
    ErrorHandler::show_error(AssistText(kMsgNotRestored, failed));
    return false;
}

// ---------------------------------------------------------------------------------------------
// Output of a run

// The code sheets of the differences from the closest factory profile; the sheet view reports its
// own failures in boxes, so the printout counts as made once it has run.
bool DXPReaderBasis::PrintBarcode(GwCore* /*core*/)
{
    TeachInProfiles sheet(m_pParaRepo.get(), GwString(), nullptr);
    sheet.OnPrint(m_pExtraCommands.get(), m_pFileRepo.get());
    return true;
}

bool DXPReaderBasis::InitOutputToMedium(bool toDevice, bool toFile, bool toPrinter, const GwString& file)
{
    // Only records the choice; DoOutputToMedium acts on it.
    m_bOutputToDevice = toDevice;
    m_bOutputToFile = toFile;
    m_bOutputToPrinter = toPrinter;
    m_sOutputFile = file;
    m_bOutputChosen = true;
    return true;
}

bool DXPReaderBasis::DoOutputToMedium(GwCore* core)
{
    // An offline device does not stop the printout or the file; it only makes the run end with
    // false.
    const bool deviceMissed = m_bOutputToDevice && !IsOnline();
    if (m_bOutputToDevice && !deviceMissed) {
        bool downloaded = false;
        {
            // The box closes at the end of this block, before any error box appears.
            protocol::InfoBox box(AssistText(kMsgDownloading));
            downloaded = DownloadToDXP(true);
        }
        if (!downloaded) {
            ErrorHandler::show_error(AssistText(kMsgSettingsNotDownloaded));
            return false;
        }
    }
    if (m_bOutputToPrinter && !PrintBarcode(core))
        return false;
    // A file output with an empty name is skipped without a message.
    if (m_bOutputToFile && !m_sOutputFile.isEmpty()) {
        protocol::InfoBox box(AssistText(kMsgWritingFile, m_sOutputFile));
        if (!SaveToFile(m_sOutputFile))
            return false;
    }
    // The printout and the file are made; the device did not get the result, so it still needs
    // its own settings back.
    if (deviceMissed) {
        ErrorHandler::show_error(AssistText(kMsgOfflineNotDownloaded));
        return false;
    }
    // Only a run that reached the device clears the need to put back its own settings.
    ResetNeedsRestore();
    return true;
}
