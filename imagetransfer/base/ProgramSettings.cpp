/*
 * Loads and saves the program's settings as one INI group through QSettings, with the members'
 * initial values as defaults and the secrets kept as salted hashes checked through passwordhash.
 * Read and Write cover the main keys, while the viewer, preview, tunnel and sub-group writers each
 * open the file on their own and touch only their keys. Every reader and writer does nothing when
 * the path is empty. EnsureAnonymousAccount applies the configured anonymous hash to the user
 * list.
 */
#include "imagetransfer/base/ProgramSettings.h"

#include "imagetransfer/base/AppPaths.h"
#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/PasswordHash.h"

#include <QFile>
#include <QSettings>
#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// Every key lives under this group, the sub-group keys that SubKey builds included.
constexpr const char* kSection = "PictureDropSettings";
// Salted hashes of the factory values; the values themselves are not kept anywhere.
constexpr const char* kDefaultServiceUserHash = "$y$j9T$XLo4VyZlnfYwN/q3anuyn1$grtjpLFTstMW9H61atJLb9TxB5rFxpu424AE3ntOAjC";
constexpr const char* kDefaultServicePasswordHash =
    "$y$j9T$CcPBt4ss4TyjouxBx9VQN/$xFBE4/O1ggCF5OEAaMO7PuxdI5zPozuld1vuwfn17T/";
constexpr const char* kDefaultAnonymousPasswordHash =
    "$y$j9T$D3u7BK/hqSaRQeyalWtFX.$U1ztMkjqUCGL/ViB3dVhrbVHJmJ8YJ/XDvFSc8ynp.3";
constexpr const char* kDefaultAccessPasswordHash =
    "$y$j9T$ZT3n7hMpR8lm6DYjyLdlx0$4heyc7ypj.W/OUXo7jtJzQAhLYgOL/9FVAAqbdmBTx8";

// Access passwords are lowered byte by byte with std::tolower both before hashing and before
// checking, so both sides see the same text.
std::string LowerPassword(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A value of the wrong type reads as the default rather than as garbage.
int ReadInt(const QSettings& s, const char* name, int def)
{
    const QVariant v = s.value(name);
    if (!v.isValid())
        return def;
    bool ok = false;
    // Values come back as text: " 42 " reads as 42, while "abc" or an empty value fails toInt and
    // yields def.
    const int value = v.toString().trimmed().toInt(&ok);
    return ok ? value : def;
}

std::string ReadString(const QSettings& s, const char* name, const std::string& def)
{
    const QVariant v = s.value(name);
    return v.isValid() ? v.toString().toStdString() : def;
}

std::string DefaultFtpRoot()
{
    const char* home = std::getenv("HOME");
    // With HOME unset or empty the root is "/FTP_Root/".
    return std::string(home && *home ? home : "") + "/FTP_Root/";
}

}  // namespace

// The hash members start at the factory hashes, so a store without these keys keeps them through
// Read.
CProgramSettings::CProgramSettings(std::string path)
    : m_sFtpRoot(DefaultFtpRoot()), m_sServiceUserHash(kDefaultServiceUserHash),
      m_sServicePasswordHash(kDefaultServicePasswordHash), m_sAnonymousPasswordHash(kDefaultAnonymousPasswordHash),
      m_sAccessPasswordHash(kDefaultAccessPasswordHash),
      m_sPath(path.empty() ? apppaths::GetSettingsStorePath() : std::move(path))
{
}

void CProgramSettings::Read()
{
    if (m_sPath.empty())
        return;
    QSettings s(QString::fromStdString(m_sPath), QSettings::IniFormat);
    s.sync();
    s.beginGroup(kSection);
    // Each key is read with the member's present value as its default, so a missing key leaves the
    // member unchanged.
    m_sCurUser = ReadString(s, "CurUser", m_sCurUser);
    m_sFtpRoot = ReadString(s, "FtpRoot", m_sFtpRoot);
    m_bAllowMultInst = ReadInt(s, "AllowMultInst", m_bAllowMultInst);
    m_nTraceLevel = ReadInt(s, "TraceLevel", m_nTraceLevel);
    // Only 2, 3, 4 and 6 are kept; 5 or 0 becomes 3.
    if (m_nTraceLevel != 2 && m_nTraceLevel != 3 && m_nTraceLevel != 4 && m_nTraceLevel != 6)
        m_nTraceLevel = 3;
    m_sCurrentPath = ReadString(s, "CurrentPath", m_sCurrentPath);
    // An empty path stays empty instead of going through GetFolderPath.
    if (!m_sCurrentPath.empty())
        m_sCurrentPath = GetFolderPath(m_sCurrentPath);
    m_bShowDiagnostics = ReadInt(s, "ShowDiagnostics", m_bShowDiagnostics);
    m_bTiffScaling = ReadInt(s, "TiffScaling", m_bTiffScaling);
    m_nMaxImageMegabytes = ReadInt(s, "MaxImageMegabytes", m_nMaxImageMegabytes);
    m_nStartPage = ReadInt(s, "StartPage", m_nStartPage);
    m_nFrameStatus = ReadInt(s, "FrameStatus", m_nFrameStatus);
    m_nFrameTop = ReadInt(s, "FrameTop", m_nFrameTop);
    m_nFrameLeft = ReadInt(s, "FrameLeft", m_nFrameLeft);
    m_nFrameBottom = ReadInt(s, "FrameBottom", m_nFrameBottom);
    m_nFrameRight = ReadInt(s, "FrameRight", m_nFrameRight);
    m_bDoCropping = ReadInt(s, "DoCropping", m_bDoCropping);
    m_nShowParcelInfo = ReadInt(s, "ShowParcelInfo", m_nShowParcelInfo);
    // A stored 500 becomes 100 and 0 becomes 2; a thumbnail size of 50 becomes 100 and 999 becomes
    // 300.
    m_nPreviewMaxCount = std::clamp(ReadInt(s, "PreviewMaxCount", m_nPreviewMaxCount), 2, 100);
    m_nPreviewThumbnailSize = std::clamp(ReadInt(s, "PreviewThumbnailSize", m_nPreviewThumbnailSize), 100, 300);
    // Any nonzero value, such as 5, is stored as 1.
    m_nPreviewShowDiagnosis = ReadInt(s, "PreviewShowDiagnosis", m_nPreviewShowDiagnosis) != 0;
    m_sCurrentProject = ReadString(s, "CurrentProject", m_sCurrentProject);
    m_bSynchronized = ReadInt(s, "Synchronized", m_bSynchronized);
    m_sBindAddress = ReadString(s, "BindAddress", m_sBindAddress);
    m_nPasvPortMin = ReadInt(s, "PasvPortMin", m_nPasvPortMin);
    m_nPasvPortMax = ReadInt(s, "PasvPortMax", m_nPasvPortMax);
    m_bServiceLogin = ReadInt(s, "ServiceLogin", m_bServiceLogin);
    // A present but empty hash value is taken as is, and Verify then refuses every entry against
    // it.
    m_sServiceUserHash = ReadString(s, "ServiceUserHash", m_sServiceUserHash);
    m_sServicePasswordHash = ReadString(s, "ServicePasswordHash", m_sServicePasswordHash);
    m_sAnonymousPasswordHash = ReadString(s, "AnonymousPasswordHash", m_sAnonymousPasswordHash);
    m_sAccessPasswordHash = ReadString(s, "AccessPasswordHash", m_sAccessPasswordHash);
    s.endGroup();
}

void CProgramSettings::Write() const
{
    if (m_sPath.empty())
        return;
    {
        // Scoped so that the QSettings object is destroyed, its changes written, before the file's
        // permissions are changed.
        QSettings s(QString::fromStdString(m_sPath), QSettings::IniFormat);
        s.sync();
        s.beginGroup(kSection);
        auto str = [&](const char* name, const std::string& value) { s.setValue(name, QString::fromStdString(value)); };
        // DoCropping, ShowParcelInfo and the preview and tunnel keys are not written here; their
        // own writers store them.
        s.setValue("FrameStatus", m_nFrameStatus);
        s.setValue("FrameTop", m_nFrameTop);
        s.setValue("FrameLeft", m_nFrameLeft);
        s.setValue("FrameBottom", m_nFrameBottom);
        s.setValue("FrameRight", m_nFrameRight);
        s.setValue("ShowDiagnostics", m_bShowDiagnostics);
        s.setValue("StartPage", m_nStartPage);
        s.setValue("AllowMultInst", m_bAllowMultInst);
        s.setValue("TraceLevel", m_nTraceLevel);
        s.setValue("TiffScaling", m_bTiffScaling);
        s.setValue("MaxImageMegabytes", m_nMaxImageMegabytes);
        str("CurrentPath", m_sCurrentPath);
        str("CurUser", m_sCurUser);
        str("FtpRoot", m_sFtpRoot);
        str("BindAddress", m_sBindAddress);
        s.setValue("PasvPortMin", m_nPasvPortMin);
        s.setValue("PasvPortMax", m_nPasvPortMax);
        s.setValue("ServiceLogin", m_bServiceLogin);
        str("ServiceUserHash", m_sServiceUserHash);
        str("ServicePasswordHash", m_sServicePasswordHash);
        str("AnonymousPasswordHash", m_sAnonymousPasswordHash);
        str("AccessPasswordHash", m_sAccessPasswordHash);
        s.endGroup();
        s.sync();
    }
    // The store holds password hashes: only the user may read it.
    QFile::setPermissions(QString::fromStdString(m_sPath), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void CProgramSettings::WriteViewerOptions() const
{
    if (m_sPath.empty())
        return;
    QSettings s(QString::fromStdString(m_sPath), QSettings::IniFormat);
    s.sync();
    s.beginGroup(kSection);
    s.setValue("DoCropping", m_bDoCropping);
    // At -1 nothing is written, so a store without the key keeps following the camera-type default
    // of ShowParcelInfo.
    if (m_nShowParcelInfo >= 0)
        s.setValue("ShowParcelInfo", m_nShowParcelInfo);
    s.endGroup();
    s.sync();
}

// Stores the arguments, not the members; the m_nPreview members change only at the next Read.
void CProgramSettings::WritePreviewOptions(int maxCount, int thumbnailSize, int showDiagnosis) const
{
    if (m_sPath.empty())
        return;
    QSettings s(QString::fromStdString(m_sPath), QSettings::IniFormat);
    s.sync();
    s.beginGroup(kSection);
    s.setValue("PreviewMaxCount", maxCount);
    s.setValue("PreviewThumbnailSize", thumbnailSize);
    s.setValue("PreviewShowDiagnosis", showDiagnosis);
    s.endGroup();
    s.sync();
}

// Like the preview writer, this saves its arguments and leaves the members unchanged.
void CProgramSettings::WriteTunnelOptions(const std::string& currentProject, int synchronized) const
{
    if (m_sPath.empty())
        return;
    QSettings s(QString::fromStdString(m_sPath), QSettings::IniFormat);
    s.sync();
    s.beginGroup(kSection);
    s.setValue("CurrentProject", QString::fromStdString(currentProject));
    s.setValue("Synchronized", synchronized);
    s.endGroup();
    s.sync();
}

namespace {

// Absolute keys, not under beginGroup: group "G" and name "N" give "PictureDropSettings/G/N".
QString SubKey(const std::string& group, const std::string& name)
{
    return QString::fromStdString(std::string(kSection) + "/" + group + "/" + name);
}

}  // namespace

int CProgramSettings::ReadSubInt(const std::string& group, const std::string& name, int def) const
{
    if (m_sPath.empty())
        return def;
    QSettings s(QString::fromStdString(m_sPath), QSettings::IniFormat);
    s.sync();
    bool ok = false;
    // A missing or non-numeric value returns def, as ReadInt does.
    const int value = s.value(SubKey(group, name)).toString().trimmed().toInt(&ok);
    return ok ? value : def;
}

void CProgramSettings::WriteSubInt(const std::string& group, const std::string& name, int value) const
{
    if (m_sPath.empty())
        return;
    QSettings s(QString::fromStdString(m_sPath), QSettings::IniFormat);
    s.sync();
    s.setValue(SubKey(group, name), value);
    s.sync();
}

bool CProgramSettings::ReadSubBlock(const std::string& group, const std::string& name, std::string& bytes) const
{
    if (m_sPath.empty())
        return false;
    QSettings s(QString::fromStdString(m_sPath), QSettings::IniFormat);
    s.sync();
    const QVariant v = s.value(SubKey(group, name));
    // A missing key returns false and leaves bytes as the caller had it.
    if (!v.isValid())
        return false;
    const QByteArray data = v.toByteArray();
    bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
    return true;
}

void CProgramSettings::WriteSubBlock(const std::string& group, const std::string& name, const std::string& bytes) const
{
    if (m_sPath.empty())
        return;
    QSettings s(QString::fromStdString(m_sPath), QSettings::IniFormat);
    s.sync();
    // Stored as a QByteArray, the type that ReadSubBlock reads back with toByteArray.
    s.setValue(SubKey(group, name), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    s.sync();
}

CServiceCredentials CProgramSettings::GetServiceCredentials() const
{
    CServiceCredentials c;
    // Any nonzero ServiceLogin enables the service account; the hashes are handed out as stored,
    // never as plain text.
    c.enabled = m_bServiceLogin != 0;
    c.userHash = m_sServiceUserHash;
    c.passwordHash = m_sServicePasswordHash;
    return c;
}

bool CProgramSettings::CheckAccessPassword(const std::string& entry) const
{
    // Lowering here and in SetAccessPassword makes "Secret" and "SECRET" the same password.
    return passwordhash::Verify(LowerPassword(entry), m_sAccessPasswordHash);
}

void CProgramSettings::SetAccessPassword(const std::string& plain)
{
    // If Hash fails it returns empty, and the empty hash then matches no entry.
    m_sAccessPasswordHash = passwordhash::Hash(LowerPassword(plain));
}

bool CProgramSettings::CheckAnonymousPassword(const std::string& entry) const
{
    // Unlike the access password, this one is compared as typed, case included.
    return passwordhash::Verify(entry, m_sAnonymousPasswordHash);
}

bool EnsureAnonymousAccount(CUserManager& users, const std::string& passwordHash, const std::string& home)
{
    constexpr const char* kAnonymous = "anonymous";
    CUser user;
    const bool exists = users.GetUser(kAnonymous, user);
    // Nothing is written when the account exists with this hash and at least one directory.
    if (exists && user.m_sPasswordHash == passwordHash && !user.m_directories.empty())
        return false;
    // A new account gets its home folder created and set as home; an existing one keeps its
    // directories and other fields, and only its hash is replaced.
    if (!exists) {
        user = CUser();
        user.m_sName = kAnonymous;
        apppaths::MakePrivateFolder(home);
        CUserDirectory dir;
        dir.m_sPath = home;
        dir.m_bIsHome = 1;
        user.m_directories.push_back(dir);
    }
    user.m_sPasswordHash = passwordHash;
    users.AddOrReplaceUser(user);
    return true;
}
