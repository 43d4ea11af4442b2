/*
 * Reads and writes the settings of CConfiguration in an INI file, and compares two configurations.
 * Load reads the file through CIniFile and gathers the reader's errors, its notes and the lines
 * NamesNotTaken finds, sorted by line. It then takes each key, keeping the default when the key is
 * missing or its section is damaged. The camera type is read first because the time-out and
 * disk-space defaults follow it. Save writes every field back, and DiffConfiguration decides
 * whether edited settings need a restart and builds one trace line for each change.
 */
#include "imagetransfer/server/Configuration.h"

#include "imagetransfer/base/AppPaths.h"
#include "imagetransfer/base/IniDamage.h"
#include "imagetransfer/base/IniFile.h"
#include "imagetransfer/base/IniKeyForms.h"

#include <array>
#include <cstdio>
#include <utility>

namespace {
constexpr const char* kServer = "FTP Server Settings";
constexpr const char* kCamera = "Camera";
constexpr const char* kUpload = "Upload Settings";
constexpr const char* kApplication = "Application Settings";
constexpr const char* kLog = "Log Settings";
// Matches neither camera type, so a file without a Type key always reaches the chooser in Load.
constexpr int kNoCameraType = 2147483647;
// Load caps MaxUsers at this value.
constexpr unsigned kMaxUsersLimit = 25;

// Every section and key of the file as the program writes them.
struct FileSection {
    const char* name;
    // Five slots, the key count of the longest section; shorter sections leave the rest null, and
    // HoldsKey and KeyNamed skip null slots.
    std::array<const char*, 5> keys;
};
constexpr FileSection kFileSections[] = {
    {kServer, {"Port", "MaxUsers", "ConnectionTimeout", "RcvBufferSize", "MinDiskSpace"}},
    {kCamera, {"Type"}},
    {kUpload, {"PathSetBy", "JPEG-Streaming"}},
    {kApplication, {"AlignRight", "AlwaysOnTop", "PwdProtection", "StartWithWindows"}},
    {kLog, {"LogLevel", "LogFolder"}},
};

// With otherForm false only the exact name matches; with it true inikeyforms::IsOtherForm decides,
// so NamesNotTaken tests the same line both ways.
const FileSection* SectionNamed(const std::string& name, bool otherForm)
{
    for (const FileSection& section : kFileSections)
        if (otherForm ? inikeyforms::IsOtherForm(name, section.name) : name == section.name)
            return &section;
    return nullptr;
}

// False for a null section, so a value line under a section the table does not know never counts
// as holding one of its keys.
bool HoldsKey(const FileSection* section, const std::string& name)
{
    if (section)
        for (const char* key : section->keys)
            if (key && name == key)
                return true;
    return false;
}

// The key a value line names once blanks and case are set aside, and the section it is read in.
const char* KeyNamed(const std::string& written, const FileSection*& home)
{
    // Searches the sections in table order and stops at the first match, so home is set only when
    // a key is returned and is left untouched otherwise.
    for (const FileSection& section : kFileSections)
        for (const char* key : section.keys)
            if (key && inikeyforms::IsSameName(written, key)) {
                home = &section;
                return key;
            }
    return nullptr;
}

// The lines of the file that name one of its sections or keys in another form, or a key outside its
// section: the reader does not take them, and a rewrite would lose what the person meant by them.
std::vector<CIniFileError> NamesNotTaken(CIniFile& ini)
{
    std::vector<CIniFileError> notes;
    // Both loops stop once kMaxNamed notes are gathered: the first looks at section headers, the
    // second at value lines.
    for (int k = 0; k < ini.GetKeyCount() && notes.size() < inikeyforms::kMaxNamed; ++k)
        if (const FileSection* meant = SectionNamed(ini.GetKeyName(k), true))
            notes.push_back({ini.GetKeyLine(k),
                             std::string("ignored, the section [") + meant->name +
                                 "] written in another form: its lines are not read"});
    for (const CIniLine& line : ini.GetLines()) {
        if (notes.size() >= inikeyforms::kMaxNamed)
            break;
        const FileSection* section = SectionNamed(line.section, false);
        // Skipped: lines that are not values, lines under a header written in another form (that
        // header's note covers them), and keys written exactly as their own section expects.
        if (line.kind != CIniLine::Kind::Value || SectionNamed(line.section, true) || HoldsKey(section, line.name))
            continue;
        const FileSection* home = nullptr;
        const char* key = KeyNamed(line.name, home);
        if (!key)
            continue;
        // For example, "port = 2121" under [FTP Server Settings] gets the first note, while
        // "Port=" under [Camera] or under an unknown section gets the second, naming [FTP Server
        // Settings].
        if (home == section)
            notes.push_back(
                {line.line, std::string("ignored, ") + key + " written in another form than \"" + key + "=\""});
        else
            notes.push_back({line.line, std::string("ignored, ") + key + " is read in [" + home->name + "] only"});
    }
    return notes;
}
}  // namespace

bool CConfiguration::ReadWriteConfiguration(bool save, const std::string& path)
{
    // An empty result means no file path could be made, and the call fails before loading or
    // saving anything.
    const std::string file = path.empty() ? apppaths::GetAppDataFile("Configuration.ini", false) : path;
    if (file.empty())
        return false;
    return save ? Save(file) : Load(file);
}

bool CConfiguration::LoadWithCameraType(const std::string& path, int type)
{
    // Swaps in a chooser that ignores the preselected entry and returns type, then restores the
    // caller's chooser after the load, so only this one load is affected.
    auto chooser = std::exchange(m_chooseCameraType, [type](int) { return type; });
    const bool read = ReadWriteConfiguration(false, path);
    m_chooseCameraType = std::move(chooser);
    return read;
}

bool CConfiguration::Load(const std::string& path)
{
    // Both lists are emptied even when the read then fails; every setting keeps the value it had.
    m_loadErrors.clear();
    m_loadNotes.clear();
    CIniFile ini(path);
    if (!ini.ReadFile())
        return false;
    m_loadErrors = ini.GetReadErrors();
    m_loadNotes = inidamage::Notes(ini);
    for (auto& note : NamesNotTaken(ini))
        m_loadNotes.push_back(std::move(note));
    // Reader notes and the unread names come as separate lists, and sorting merges them into file
    // order.
    inidamage::SortByLine(m_loadNotes);
    // A section that held a line the reader could not take may hold values cut short: its keys keep
    // their defaults.
    const auto intOf = [&ini](const char* section, const char* key, int def) {
        return ini.IsSectionDamaged(section) ? def : ini.GetIntDefault(section, key, def);
    };
    const auto textOf = [&ini](const char* section, const char* key, const std::string& def) {
        return ini.IsSectionDamaged(section) ? def : ini.GetStringDefault(section, key, def);
    };
    // A missing key, a damaged [Camera] section or any value other than the two known types goes
    // to the chooser; with no chooser set, the second type is used.
    int type = intOf(kCamera, "Type", kNoCameraType);
    if (type != kCameraTypeMpt17x && type != kCameraTypeMpt105)
        type = m_chooseCameraType ? m_chooseCameraType(kCameraTypeMpt105) : kCameraTypeMpt105;
    m_nCameraType = type;
    // For example, type 0 with no ConnectionTimeout or MinDiskSpace keys gives a time-out of 1 and
    // a minimum disk space of 0, while type 1 gives 15 and 1.
    if (type == kCameraTypeMpt17x) {
        m_nConnectionTimeout = intOf(kServer, "ConnectionTimeout", 1);
        m_nMinDiskSpace = intOf(kServer, "MinDiskSpace", 0);
    } else {
        m_nConnectionTimeout = intOf(kServer, "ConnectionTimeout", 15);
        m_nMinDiskSpace = intOf(kServer, "MinDiskSpace", 1);
    }
    m_nPathSetBy = intOf(kUpload, "PathSetBy", 1);
    // A port given on the command line survives the reload.
    if (!m_bPortFromCommandLine)
        m_nPort = intOf(kServer, "Port", 21);
    m_nRcvBufferSize = intOf(kServer, "RcvBufferSize", 64);
    m_nMaxUsers = static_cast<unsigned>(intOf(kServer, "MaxUsers", 25));
    // Values of 25 and above become 25. A negative value turned unsigned by the cast above is huge
    // and also becomes 25, while 0 stays 0.
    if (m_nMaxUsers > kMaxUsersLimit - 1)
        m_nMaxUsers = kMaxUsersLimit;
    // The flags stay ints as read: any nonzero number counts as on, and Save writes back the
    // number itself.
    m_bJpegStreaming = intOf(kUpload, "JPEG-Streaming", 0);
    m_bAlignRight = intOf(kApplication, "AlignRight", 0);
    m_bAlwaysOnTop = intOf(kApplication, "AlwaysOnTop", 0);
    m_bPwdProtection = intOf(kApplication, "PwdProtection", 0);
    m_bStartWithWindows = intOf(kApplication, "StartWithWindows", 0);
    m_nLogLevel = intOf(kLog, "LogLevel", 3);
    // Only 2 to 5 is kept; for example, 7 or 0 becomes 3.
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
    // Only these fields set restartNeeded; changes to disk space, streaming, camera, application
    // or log settings never do.
    diff.restartNeeded = bindAddressChanged || a.m_nPort != b.m_nPort || a.m_nMaxUsers != b.m_nMaxUsers ||
                         a.m_nConnectionTimeout != b.m_nConnectionTimeout || a.m_nPathSetBy != b.m_nPathSetBy ||
                         a.m_nRcvBufferSize != b.m_nRcvBufferSize;
    // Set when the edited disk space is positive and the edited configuration lets the client
    // choose the folder while the one in force has the server do it.
    diff.warnClientPath = b.m_nMinDiskSpace > 0 && b.m_nPathSetBy == 0 && a.m_nPathSetBy != 0;
    // Adds a trace only when the values differ, and snprintf cuts the text at 127 characters. For
    // example, port 21 to 2121 gives "Changed FTP server port from 21 to 2121."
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
    // Compared as on or off, so a change from 1 to 2 traces nothing.
    if ((a.m_bJpegStreaming != 0) != (b.m_bJpegStreaming != 0))
        diff.traces.emplace_back(b.m_bJpegStreaming ? "Activated JPEG streaming." : "Deactivated JPEG streaming.");
    return diff;
}
