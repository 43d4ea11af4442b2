/*
 * Loads and saves the suite's settings: the key=value lines of the ini file, the recent-file and
 * recent-project lists, and named values in a settings store. ReadInitFile first clears the lists
 * and refusals, then applies each line through ApplyIniLine. After that it fills the static
 * repository and both recent lists from the store. WriteInitFile runs in the same order but
 * writes. Each store accessor opens the store afresh for every call and caches nothing. Flags and
 * time-outs survive Reset, so a key missing from the file keeps its earlier value.
 */
#include "core/InitMgr.h"

#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "core/StaticRepo.h"
#include "core/TextFunctions.h"
#include "platform/PlatformPath.h"
#include "platform/SafePath.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#ifndef DXP_DEFAULT_DATA_DIR
// Used when the build gives no data folder and neither SetDataDir nor $DXP_DATA_DIR supplies one.
#define DXP_DEFAULT_DATA_DIR "data"
#endif

// The single instance. gb_InitMgr points at it for code that reaches it through a pointer.
InitMgr g_InitMgr;
InitMgr* gb_InitMgr = &g_InitMgr;

namespace {

// The boolean keys of the ini file, in file order.
constexpr const char* kImmediateConnect = "ImmediateConnect";
constexpr const char* kConnectOnScannerSelect = "ConnectOnScannerSelect";
constexpr const char* kConnectOnTerminal = "ConnectOnTerminal";
constexpr const char* kWelcomeScreen = "WelcomeScreen";
constexpr const char* kSendDFTMPON = "SendDFTMPON_7X5";
constexpr const char* kLogOnlyReceive = "LogOnlyReceive";
constexpr const char* kAskForSave = "AskForSave";
constexpr const char* kSerialDump = "SerialDump";
constexpr const char* kTool = "Tool";
constexpr const char* kTimeoutStandard = "TimeoutStandard";
// A key matches only when '=' follows it at once, so "TimeoutStandardPlus=5" does not match
// "TimeoutStandard", because 'P' stands where '=' would have to be.
constexpr const char* kTimeoutStandardPlus = "TimeoutStandardPlus";
constexpr const char* kTimeoutLong = "TimeoutLong";
constexpr const char* kTimeoutLongPlus = "TimeoutLongPlus";
constexpr const char* kTimeoutNetwork = "TimeoutNetwork";

// Converts to the std::string that the platform path and store functions take.
std::string str(const GwString& text)
{
    return text.str();
}

// Missing values (and a missing file) are normal and stay silent; anything else is reported.
bool isQuietStatus(platform::SettingsStatus status)
{
    return status == platform::SettingsStatus::Ok || status == platform::SettingsStatus::Missing;
}

// A file name in the system's bytes (the command line, the environment) as the kit's Latin-1
// text, which is what every file operation of the suite converts back.
GwString fromSystemName(const char* bytes)
{
    // QFile::decodeName reads the bytes in the local file-name encoding.
    return GwString::fromQString(QFile::decodeName(bytes));
}

// The time-out a value gives: the kit's leading decimal digits (none give 0). False for a
// negative number and for one beyond core::kTimeoutMaxMs, however many digits it has.
bool readTimeout(const GwString& value, unsigned* ms)
{
    // Only a leading '-' is refused; text without leading digits, such as "abc", reads as 0 and is
    // accepted.
    if (value.startsWith("-"))
        return false;
    unsigned long long number = 0;
    // Reading stops at the first non-digit, so "1500ms" gives 1500.
    for (int i = 0; i < value.length() && value[i] >= '0' && value[i] <= '9'; ++i) {
        number = number * 10 + static_cast<unsigned>(value[i] - '0');
        // The limit is tested after each digit, so number stays far below the overflow of unsigned
        // long long however long the run of digits.
        if (number > core::kTimeoutMaxMs)
            return false;
    }
    *ms = static_cast<unsigned>(number);
    return true;
}

}  // namespace

InitMgr::InitMgr()
    : m_sIniFile(core::kDefaultIniFile),
      m_uTimeoutStandard(core::kTimeoutStandardMs),
      m_uTimeoutStandardPlus(core::kTimeoutStandardPlusMs),
      m_uTimeoutLong(core::kTimeoutLongMs),
      m_uTimeoutLongPlus(core::kTimeoutLongPlusMs),
      m_uTimeoutNetwork(core::kTimeoutNetworkMs)
{
}

InitMgr::~InitMgr() = default;

bool InitMgr::Init(const GwString& name)
{
    // An empty name keeps the file set before, which from the constructor is
    // core::kDefaultIniFile.
    if (!name.isEmpty())
        m_sIniFile = name;
    return ReadInitFile();
}

GwString InitMgr::IniNameFromArguments(int argc, const char* const* argv)
{
    GwString name;
    // i + 1 < argc guarantees that a value follows "/INI". The ++i skips that value, and the last
    // "/INI" wins: "/INI a.ini /INI b.ini" gives b.ini.
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] && GwString(argv[i]) == "/INI")
            name = fromSystemName(argv[++i]);
    return name;
}

GwString InitMgr::version_number() const
{
    return core::kVersion;
}

GwString InitMgr::data_dir() const
{
    // A folder set by SetDataDir wins, then a non-empty $DXP_DATA_DIR, then the built-in folder.
    if (!m_sDataDir.isEmpty())
        return m_sDataDir;
    const char* fromEnvironment = std::getenv("DXP_DATA_DIR");
    if (fromEnvironment && *fromEnvironment)
        return fromSystemName(fromEnvironment);
    return fromSystemName(DXP_DEFAULT_DATA_DIR);
}

GwString InitMgr::data_file(const GwString& name) const
{
    return platform::joinPlainNames(str(data_dir()), {str(name)});
}

GwString InitMgr::device_description_file(const GwString& family, const GwString& file) const
{
    return platform::joinPlainNames(str(data_dir()), {core::kDeviceDescriptionFolder, str(family), str(file)});
}

GwString InitMgr::settings_file() const
{
    return m_sSettingsFile.isEmpty() ? GwString(platform::SettingsStore::defaultFilePath()) : m_sSettingsFile;
}

// ---------------------------------------------------------------------------------------------
// dxpmain.ini

bool InitMgr::LineHasKey(const GwString& line, const GwString& key)
{
    // No blank is allowed between key and '='.
    return line.startsWith(key) && line.at(key.length()) == '=';
}

GwString InitMgr::GetIniValue(const GwString& line, const GwString& key)
{
    // Trimming comes before the ";" is cut. "  3000; " becomes "3000", while "3000 ;" becomes
    // "3000 " with its blank kept.
    GwString value = EraseTrailingWhitespace(EraseLeadingWhitespace(line.mid(key.length() + 1)));
    if (value.endsWith(";"))
        value.truncate(value.length() - 1);
    return value;
}

GwString InitMgr::TranslateBoolean(bool flag)
{
    // Reading treats every text except "NO", in any case, as true, so "yes", "1" and an empty
    // value all switch a flag on.
    return flag ? "YES" : "NO";
}

void InitMgr::ApplyIniLine(const GwString& line)
{
    struct BoolKey {
        const char* key;
        bool InitMgr::*flag;
    };
    // Member pointers let one loop set whichever field the key names. The static tables are built
    // once.
    static const BoolKey boolKeys[] = {
        {kImmediateConnect, &InitMgr::m_bImmediateConnect},
        {kConnectOnScannerSelect, &InitMgr::m_bConnectOnScannerSelect},
        {kConnectOnTerminal, &InitMgr::m_bConnectOnTerminal},
        {kWelcomeScreen, &InitMgr::m_bWelcomeScreen},
        {kSendDFTMPON, &InitMgr::m_bSendDFTMPON},
        {kLogOnlyReceive, &InitMgr::m_bLogOnlyReceive},
        {kAskForSave, &InitMgr::m_bAskForSave},
        {kSerialDump, &InitMgr::m_bSerialDump},
    };
    struct TimeoutKey {
        const char* key;
        unsigned InitMgr::*timeout;
    };
    static const TimeoutKey timeoutKeys[] = {
        {kTimeoutStandard, &InitMgr::m_uTimeoutStandard},
        {kTimeoutStandardPlus, &InitMgr::m_uTimeoutStandardPlus},
        {kTimeoutLong, &InitMgr::m_uTimeoutLong},
        {kTimeoutLongPlus, &InitMgr::m_uTimeoutLongPlus},
        {kTimeoutNetwork, &InitMgr::m_uTimeoutNetwork},
    };

    // The first matching key wins; a line with no known key is ignored without notice.
    for (const BoolKey& k : boolKeys) {
        if (LineHasKey(line, k.key)) {
            this->*k.flag = GetIniValue(line, k.key).upper() != "NO";
            return;
        }
    }
    // Each Tool line appends one more tool, in file order.
    if (LineHasKey(line, kTool)) {
        AppendTool(GetIniValue(line, kTool));
        return;
    }
    for (const TimeoutKey& k : timeoutKeys) {
        if (LineHasKey(line, k.key)) {
            ApplyTimeout(line, k.key, k.timeout);
            return;
        }
    }
}

void InitMgr::ApplyTimeout(const GwString& line, const char* key, unsigned InitMgr::*timeout)
{
    unsigned ms = 0;
    // A refused value leaves the time-out as it was before the read, and the line is collected for
    // the caller.
    if (readTimeout(GetIniValue(line, key), &ms)) {
        this->*timeout = ms;
        return;
    }
    // The line is shown as the user wrote it, cut where a long run of digits would fill the box.
    m_oRefused.add(line.length() > core::kTimeoutShownMax ? line.left(core::kTimeoutShownMax) + "..." : line);
}

void InitMgr::AppendTool(const GwString& tool)
{
    // Empty tools and tools beyond core::kToolsMax are dropped without notice.
    if (tool.isEmpty() || m_nTools >= core::kToolsMax)
        return;
    m_aTools[static_cast<size_t>(m_nTools++)] = tool;
}

void InitMgr::Reset()
{
    // Only refusals, counts and the file and tool texts are cleared; flags and time-outs keep
    // their values.
    m_oRefused = MessageCollector();
    m_nFiles = 0;
    m_nTools = 0;
    m_nProjects = 0;
    m_aFiles.fill(GwString());
    m_aTools.fill(GwString());
}

bool InitMgr::ReadInitFile()
{
    Reset();
    bool result = false;
    if (!m_sIniFile.isEmpty()) {
        QFile file(m_sIniFile.toQString());
        if (file.open(QIODevice::ReadOnly)) {
            // Lines are read in bounded pieces; a line longer than the limit is skipped whole so
            // that its tail can never be taken for an entry of its own.
            // A piece has room for the longest line, CR LF, and the terminating zero that
            // readLine keeps out of its size.
            constexpr qint64 pieceSize = core::kIniLineMax + 3;
            bool skipping = false;
            while (!file.atEnd()) {
                const QByteArray piece = file.readLine(pieceSize);
                // A piece is a whole line when it ends in LF or is the last piece of the file.
                const bool complete = piece.endsWith('\n') || file.atEnd();
                // skipping, set by the piece before, marks the tail of an overlong line. A line
                // three pieces long has two incomplete pieces and then a complete one, and all
                // three are dropped.
                if (!skipping && complete) {
                    QByteArray line = piece;
                    // Every trailing CR and LF is removed, so CR LF endings read the same as LF.
                    while (line.endsWith('\n') || line.endsWith('\r'))
                        line.chop(1);
                    if (line.size() <= core::kIniLineMax)
                        ApplyIniLine(GwString(line.constData(), static_cast<int>(line.size())));
                }
                skipping = !complete;
            }
            // An opened file counts as read even if no line matched a key.
            result = true;
        }
    }
    // These run even when the ini file was missing, so the recent lists are always loaded.
    if (gb_StaticRepo)
        StaticRepoFromStore(*this);
    ReadProjects();
    ReadFilenames();
    return result;
}

GwString InitMgr::IniText() const
{
    GwString text;
    auto line = [&text](const GwString& key, const GwString& value) { text += key + "=" + value + "\n"; };
    line(kImmediateConnect, TranslateBoolean(m_bImmediateConnect));
    line(kConnectOnScannerSelect, TranslateBoolean(m_bConnectOnScannerSelect));
    line(kConnectOnTerminal, TranslateBoolean(m_bConnectOnTerminal));
    line(kWelcomeScreen, TranslateBoolean(m_bWelcomeScreen));
    line(kSendDFTMPON, TranslateBoolean(m_bSendDFTMPON));
    line(kLogOnlyReceive, TranslateBoolean(m_bLogOnlyReceive));
    line(kAskForSave, TranslateBoolean(m_bAskForSave));
    line(kSerialDump, TranslateBoolean(m_bSerialDump));
    // A tool is written as it is; only one whose end reading would take off gets a ";" after it:
    // reading takes one ";" off the end, blanks and tabs before it, and a CR at the line's end.
    for (int i = 0; i < m_nTools; ++i) {
        const GwString& tool = m_aTools[static_cast<size_t>(i)];
        // AppendTool refuses empty text, so each stored tool has a last character to look at.
        const char last = tool.at(tool.length() - 1);
        // "run.sh;" is written as "run.sh;;", and reading cuts one ";" back to "run.sh;". "x " is
        // written as "x ;" and reads back as "x ".
        const bool guarded = last == ';' || last == ' ' || last == '\t' || last == '\r';
        line(kTool, guarded ? tool + ";" : tool);
    }
    // The ";" written here is the one that GetIniValue removes on reading.
    line(kTimeoutStandard, GwString::number(m_uTimeoutStandard) + ";");
    line(kTimeoutStandardPlus, GwString::number(m_uTimeoutStandardPlus) + ";");
    line(kTimeoutLong, GwString::number(m_uTimeoutLong) + ";");
    line(kTimeoutLongPlus, GwString::number(m_uTimeoutLongPlus) + ";");
    line(kTimeoutNetwork, GwString::number(m_uTimeoutNetwork) + ";");
    return text;
}

bool InitMgr::WriteInitFile()
{
    bool result = false;
    if (!m_sIniFile.isEmpty()) {
        // The old file stays in place until the new one is complete: a full disk or a crash while
        // writing cannot leave a truncated settings file behind.
        QSaveFile file(m_sIniFile.toQString());
        if (file.open(QIODevice::WriteOnly)) {
            const GwString text = IniText();
            const qint64 written = file.write(text.c_str(), text.length());
            // commit runs only after a full write. An uncommitted QSaveFile discards its temporary
            // file, leaving the old file untouched.
            result = written == text.length() && file.commit();
        }
    }
    // The store is written whether or not the ini file could be written.
    if (gb_StaticRepo)
        StaticRepoToStore(*this);
    WriteFilenames();
    WriteProjects();
    return result;
}

// ---------------------------------------------------------------------------------------------
// Recent lists

GwString InitMgr::ReadRecent(const GwString& name, bool* found) const
{
    const platform::SettingsStore store(str(settings_file()), core::kRecentKey);
    const auto read = store.readString(str(name), core::kRegPathBuffer);
    *found = read.ok();
    // Ok, Missing and MoreData stay silent; any other status shows a system error naming the
    // value.
    if (!isQuietStatus(read.status) && read.status != platform::SettingsStatus::MoreData)
        ReportStoreError(name, static_cast<int>(read.status));
    return read.value;
}

void InitMgr::WriteRecent(const GwString& name, const GwString& value) const
{
    const platform::SettingsStore store(str(settings_file()), core::kRecentKey);
    const auto status = store.writeString(str(name), str(value));
    if (status != platform::SettingsStatus::Ok)
        ReportStoreError(name, static_cast<int>(status));
}

void InitMgr::ReadList(const char* prefix, Slots& entries, int& count)
{
    // A found value lands in the slot of its own number, and count is the number of values found.
    // Slots whose value is not found keep their earlier text.
    count = 0;
    for (int i = 0; i < core::kRecentSlots; ++i) {
        bool found = false;
        const GwString value = ReadRecent(GwString(prefix) + GwString::number(i), &found);
        if (found) {
            entries[static_cast<size_t>(i)] = value;
            ++count;
        }
    }
}

void InitMgr::WriteList(const char* prefix, const Slots& entries, int count) const
{
    // Only names 0 to count - 1 are written; higher names already in the store are left as they
    // are.
    for (int i = 0; i < count; ++i)
        WriteRecent(GwString(prefix) + GwString::number(i), entries[static_cast<size_t>(i)]);
}

void InitMgr::ReadFilenames()
{
    // The values are named "File0", "File1" and so on; projects use "Project0" onward.
    ReadList("File", m_aFiles, m_nFiles);
}

void InitMgr::WriteFilenames() const
{
    WriteList("File", m_aFiles, m_nFiles);
}

void InitMgr::ReadProjects()
{
    ReadList("Project", m_aProjects, m_nProjects);
}

void InitMgr::WriteProjects() const
{
    WriteList("Project", m_aProjects, m_nProjects);
}

void InitMgr::SelectInList(const GwString& path, Slots& entries, int& count)
{
    int found = -1;
    for (int i = 0; i <= count && i < core::kRecentSlots; ++i) {
        if (entries[static_cast<size_t>(i)] == path) {
            found = i;
            break;
        }
    }
    int last = found;
    // For a new path, count grows up to core::kRecentMax and everything shifts down one place.
    // With count 3, the path makes count 4, slots 3..1 take 2..0, and slot 0 takes the path. A
    // path already in slot 2 moves to slot 0 after slots 1 and 0 shift down, and count stays the
    // same.
    if (found < 0) {
        if (count < core::kRecentMax)
            ++count;
        last = count;
    }
    for (int i = last; i >= 1; --i)
        entries[static_cast<size_t>(i)] = entries[static_cast<size_t>(i - 1)];
    entries[0] = path;
}

void InitMgr::select_file(const GwString& path)
{
    SelectInList(path, m_aFiles, m_nFiles);
    // Selecting a file also saves its folder as DataPath in the store.
    SetDataPath(platform::pathRemoveFileName(str(path)));
}

GwString InitMgr::get_filename(int index) const
{
    return index >= 0 && index <= m_nFiles ? m_aFiles[static_cast<size_t>(index)] : GwString();
}

void InitMgr::SelectProject(const GwString& path)
{
    SelectInList(path, m_aProjects, m_nProjects);
}

GwString InitMgr::GetProject(int index) const
{
    return index >= 0 && index <= m_nProjects ? m_aProjects[static_cast<size_t>(index)] : GwString();
}

GwString InitMgr::GetTool(int index) const
{
    return index >= 0 && index <= m_nTools ? m_aTools[static_cast<size_t>(index)] : GwString();
}

// ---------------------------------------------------------------------------------------------
// Settings store

void InitMgr::ReportStoreError(const GwString& name, int code)
{
    // The store status code is shown as decimal text, together with the value's name.
    ErrorHandler::show_system(GwString::number(code), name);
}

GwString InitMgr::ReadReg(const GwString& name, const GwString& defaultValue) const
{
    // Every call opens the store on the current settings file, so a changed SetSettingsFile takes
    // effect at the next read.
    const platform::SettingsStore store(str(settings_file()), core::kSettingsKey);
    const auto read = store.readString(str(name), core::kRegStringBuffer);
    if (read.ok())
        return read.value;
    if (!isQuietStatus(read.status))
        ReportStoreError(name, static_cast<int>(read.status));
    return defaultValue;
}

int InitMgr::ReadReg(const GwString& name, int defaultValue) const
{
    const platform::SettingsStore store(str(settings_file()), core::kSettingsKey);
    const auto read = store.readDword(str(name));
    if (read.ok())
        return static_cast<int>(read.value);
    if (!isQuietStatus(read.status))
        ReportStoreError(name, static_cast<int>(read.status));
    return defaultValue;
}

void InitMgr::WriteReg(const GwString& name, const GwString& value) const
{
    const platform::SettingsStore store(str(settings_file()), core::kSettingsKey);
    const auto status = store.writeString(str(name), str(value));
    if (status != platform::SettingsStatus::Ok)
        ReportStoreError(name, static_cast<int>(status));
}

void InitMgr::WriteReg(const GwString& name, int value) const
{
    const platform::SettingsStore store(str(settings_file()), core::kSettingsKey);
    // A negative int is stored as its 32-bit two's complement pattern; ReadReg casts it back to
    // int.
    const auto status = store.writeDword(str(name), static_cast<uint32_t>(value));
    if (status != platform::SettingsStatus::Ok)
        ReportStoreError(name, static_cast<int>(status));
}

int InitMgr::PromptOverwrite() const { return ReadReg("PromptOverwrite", 1); }
void InitMgr::SetPromptOverwrite(int value) const { WriteReg("PromptOverwrite", value); }
GwString InitMgr::LastDeviceType() const { return ReadReg("LastDeviceType", ""); }
void InitMgr::SetLastDeviceType(const GwString& value) const { WriteReg("LastDeviceType", value); }
GwString InitMgr::GetUser() const { return ReadReg("User", ""); }
void InitMgr::SetUser(const GwString& value) const { WriteReg("User", value); }
GwString InitMgr::GetCompany() const { return ReadReg("Company", ""); }
void InitMgr::SetCompany(const GwString& value) const { WriteReg("Company", value); }
GwString InitMgr::GetPicturePath() const { return ReadReg("PicturePath", ""); }
void InitMgr::SetPicturePath(const GwString& value) const { WriteReg("PicturePath", value); }
GwString InitMgr::GetProjectPath() const { return ReadReg("ProjectPath", ""); }
void InitMgr::SetProjectPath(const GwString& value) const { WriteReg("ProjectPath", value); }
GwString InitMgr::GetLogFilePath() const { return ReadReg("LogFilePath", ""); }
void InitMgr::SetLogFilePath(const GwString& value) const { WriteReg("LogFilePath", value); }
GwString InitMgr::GetNetworkIniFilePath() const { return ReadReg("NetworkIniFilePath", ""); }
void InitMgr::SetNetworkIniFilePath(const GwString& value) const { WriteReg("NetworkIniFilePath", value); }
GwString InitMgr::GetRTFFilePath() const { return ReadReg("RTFFilePath", ""); }
void InitMgr::SetRTFFilePath(const GwString& value) const { WriteReg("RTFFilePath", value); }
GwString InitMgr::GetBaseFileScanner() const { return ReadReg("BaseFileScanner", ""); }
void InitMgr::SetBaseFileScanner(const GwString& value) const { WriteReg("BaseFileScanner", value); }
GwString InitMgr::GetBaseFileController() const { return ReadReg("BaseFileController", ""); }
void InitMgr::SetBaseFileController(const GwString& value) const { WriteReg("BaseFileController", value); }
GwString InitMgr::GetDataPath() const { return ReadReg("DataPath", ""); }
void InitMgr::SetDataPath(const GwString& value) const { WriteReg("DataPath", value); }

GwRectangle InitMgr::AppFrmRect() const
{
    // Each of the four values is read separately, so a missing one falls back to 0 on its own.
    return {ReadReg("AppFrmXPos", 0), ReadReg("AppFrmYPos", 0), ReadReg("AppFrmWidth", 0), ReadReg("AppFrmHeight", 0)};
}

void InitMgr::SetAppFrmRect(const GwRectangle& rect) const
{
    WriteReg("AppFrmXPos", rect.x);
    WriteReg("AppFrmYPos", rect.y);
    WriteReg("AppFrmWidth", rect.width);
    WriteReg("AppFrmHeight", rect.height);
}

int InitMgr::DockTreeWidth() const { return ReadReg("DockTreeWidth", 200); }
void InitMgr::SetDockTreeWidth(int width) const { WriteReg("DockTreeWidth", width); }

GwRectangle InitMgr::ObsMonRect() const
{
    // A missing size gives a 200 by 300 window.
    return {ReadReg("ObsMonXPos", 0), ReadReg("ObsMonYPos", 0), ReadReg("ObsMonWidth", 200), ReadReg("ObsMonHeight", 300)};
}

void InitMgr::SetObsMonRect(const GwRectangle& rect) const
{
    WriteReg("ObsMonXPos", rect.x);
    WriteReg("ObsMonYPos", rect.y);
    WriteReg("ObsMonWidth", rect.width);
    WriteReg("ObsMonHeight", rect.height);
}

int InitMgr::ShowObserver() const { return ReadReg("ShowObserver", 0); }
void InitMgr::SetShowObserver(int value) const { WriteReg("ShowObserver", value); }
GwString InitMgr::get_unit() const { return ReadReg("Unit", "METRIC"); }
void InitMgr::set_unit(const GwString& unit) const { WriteReg("Unit", unit); }
GwString InitMgr::get_browser() const { return ReadReg("Browser", ""); }
void InitMgr::set_browser(const GwString& command) const { WriteReg("Browser", command); }
GwString InitMgr::get_language() const { return ReadReg("Lang", "000"); }

void InitMgr::set_language(const GwString& code) const
{
    // A short code is padded with zeros: "7" is stored as "007". A code of three or more
    // characters is stored unchanged.
    WriteReg("Lang", fill_up_string_front(code, "0", 3));
}

GwString InitMgr::fill_up_string_front(const GwString& text, const GwString& fill, int length)
{
    // With text "7", fill "0" and length 3, two fills give "007". With fill "ab" and three
    // characters missing, 3 % 2 is not 0, so the text comes back unchanged.
    const int missing = length - text.length();
    if (missing <= 0 || fill.isEmpty() || missing % fill.length() != 0)
        return text;
    GwString result;
    for (int i = 0; i < missing / fill.length(); ++i)
        result += fill;
    return result + text;
}
