#include "imagetransfer/server/Configuration.h"

#include "imagetransfer/base/AppPaths.h"
#include "imagetransfer/base/IniDamage.h"
#include "imagetransfer/base/IniFile.h"

#include <cstdio>

namespace {
constexpr const char* kServer = "FTP Server Settings";
constexpr const char* kCamera = "Camera";
constexpr const char* kUpload = "Upload Settings";
constexpr const char* kApplication = "Application Settings";
constexpr const char* kLog = "Log Settings";
constexpr int kNoCameraType = 2147483647;
constexpr unsigned kMaxUsersLimit = 25;
}  // namespace

bool CConfiguration::ReadWriteConfiguration(bool save, const std::string& path)
{
    const std::string file = path.empty() ? apppaths::GetAppDataFile("Configuration.ini", false) : path;
    if (file.empty())
        return false;
    return save ? Save(file) : Load(file);
}

bool CConfiguration::Load(const std::string& path)
{
    m_loadErrors.clear();
    m_loadNotes.clear();
    CIniFile ini(path);
    if (!ini.ReadFile())
        return false;
    m_loadErrors = ini.GetReadErrors();
    m_loadNotes = inidamage::Notes(ini);
    // A section that held a line the reader could not take may hold values cut short: its keys keep
    // their defaults.
    const auto intOf = [&ini](const char* section, const char* key, int def) {
        return ini.IsSectionDamaged(section) ? def : ini.GetIntDefault(section, key, def);
    };
    const auto textOf = [&ini](const char* section, const char* key, const std::string& def) {
        return ini.IsSectionDamaged(section) ? def : ini.GetStringDefault(section, key, def);
    };
    int type = intOf(kCamera, "Type", kNoCameraType);
    if (type != kCameraTypeMpt17x && type != kCameraTypeMpt105)
        type = m_chooseCameraType ? m_chooseCameraType(kCameraTypeMpt105) : kCameraTypeMpt105;
    m_nCameraType = type;
    if (type == kCameraTypeMpt17x) {
        m_nConnectionTimeout = intOf(kServer, "ConnectionTimeout", 1);
        m_nMinDiskSpace = intOf(kServer, "MinDiskSpace", 0);
    } else {
        m_nConnectionTimeout = intOf(kServer, "ConnectionTimeout", 15);
        m_nMinDiskSpace = intOf(kServer, "MinDiskSpace", 1);
    }
    m_nPathSetBy = intOf(kUpload, "PathSetBy", 1);
    if (!m_bPortFromCommandLine)
        m_nPort = intOf(kServer, "Port", 21);
    m_nRcvBufferSize = intOf(kServer, "RcvBufferSize", 64);
    m_nMaxUsers = static_cast<unsigned>(intOf(kServer, "MaxUsers", 25));
    if (m_nMaxUsers > kMaxUsersLimit - 1)
        m_nMaxUsers = kMaxUsersLimit;
    m_bJpegStreaming = intOf(kUpload, "JPEG-Streaming", 0);
    m_bAlignRight = intOf(kApplication, "AlignRight", 0);
    m_bAlwaysOnTop = intOf(kApplication, "AlwaysOnTop", 0);
    m_bPwdProtection = intOf(kApplication, "PwdProtection", 0);
    m_bStartWithWindows = intOf(kApplication, "StartWithWindows", 0);
    m_nLogLevel = intOf(kLog, "LogLevel", 3);
    if (m_nLogLevel < 2 || m_nLogLevel > 5)
        m_nLogLevel = 3;
    m_sLogFolder = textOf(kLog, "LogFolder", "");
    return true;
}

bool CConfiguration::Save(const std::string& path) const
{
    CIniFile ini(path);
    ini.SetInt(kServer, "Port", m_nPort, true);
    ini.SetInt(kServer, "MaxUsers", static_cast<int>(m_nMaxUsers), true);
    ini.SetInt(kServer, "ConnectionTimeout", m_nConnectionTimeout, true);
    ini.SetInt(kServer, "RcvBufferSize", m_nRcvBufferSize, true);
    ini.SetInt(kServer, "MinDiskSpace", m_nMinDiskSpace, true);
    ini.SetInt(kCamera, "Type", m_nCameraType, true);
    ini.SetInt(kUpload, "PathSetBy", m_nPathSetBy, true);
    ini.SetInt(kUpload, "JPEG-Streaming", m_bJpegStreaming, true);
    ini.SetInt(kApplication, "AlignRight", m_bAlignRight, true);
    ini.SetInt(kApplication, "AlwaysOnTop", m_bAlwaysOnTop, true);
    ini.SetInt(kApplication, "PwdProtection", m_bPwdProtection, true);
    ini.SetInt(kApplication, "StartWithWindows", m_bStartWithWindows, true);
    ini.SetInt(kLog, "LogLevel", m_nLogLevel, true);
    ini.SetValue(kLog, "LogFolder", m_sLogFolder, true);
    return ini.WriteFile();
}

CConfigurationDiff DiffConfiguration(const CConfiguration& inForce, const CConfiguration& edited, bool bindAddressChanged)
{
    CConfigurationDiff diff;
    const CConfiguration& a = inForce;
    const CConfiguration& b = edited;
    diff.restartNeeded = bindAddressChanged || a.m_nPort != b.m_nPort || a.m_nMaxUsers != b.m_nMaxUsers ||
                         a.m_nConnectionTimeout != b.m_nConnectionTimeout || a.m_nPathSetBy != b.m_nPathSetBy ||
                         a.m_nRcvBufferSize != b.m_nRcvBufferSize;
    diff.warnClientPath = b.m_nMinDiskSpace > 0 && b.m_nPathSetBy == 0 && a.m_nPathSetBy != 0;
    const auto change = [&diff](const char* format, long before, long after) {
        if (before == after)
            return;
        char text[128];
        std::snprintf(text, sizeof text, format, before, after);
        diff.traces.emplace_back(text);
    };
    change("Changed FTP server port from %li to %li.", a.m_nPort, b.m_nPort);
    change("Changed max. user count from %li to %li.", a.m_nMaxUsers, b.m_nMaxUsers);
    change("Changed timeout from %li to %li.", a.m_nConnectionTimeout, b.m_nConnectionTimeout);
    if (a.m_nPathSetBy != b.m_nPathSetBy)
        diff.traces.emplace_back(b.m_nPathSetBy != 0 ? "Changed path level to server." : "Changed path level to client.");
    change("Changed receive buffer size from %li to %li.", a.m_nRcvBufferSize, b.m_nRcvBufferSize);
    change("Changed min. free disk space from %li to %li.", a.m_nMinDiskSpace, b.m_nMinDiskSpace);
    if ((a.m_bJpegStreaming != 0) != (b.m_bJpegStreaming != 0))
        diff.traces.emplace_back(b.m_bJpegStreaming ? "Activated JPEG streaming." : "Deactivated JPEG streaming.");
    return diff;
}
