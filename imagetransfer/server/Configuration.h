#pragma once
// The server and application configuration kept in "Configuration.ini".

#include "imagetransfer/base/IniFile.h"

#include <functional>
#include <string>
#include <vector>

class CConfiguration {
public:
    static constexpr int kCameraTypeMpt17x = 0;
    static constexpr int kCameraTypeMpt105 = 1;

    int m_nPort = 21;
    unsigned m_nMaxUsers = 25;
    int m_nConnectionTimeout = 15;
    int m_nRcvBufferSize = 64;
    int m_nMinDiskSpace = 1;
    int m_nCameraType = kCameraTypeMpt105;
    int m_nPathSetBy = 1;  // 0 the client chooses the folder, 1 the server files into hour folders
    int m_bJpegStreaming = 0;
    int m_bAlignRight = 0;
    int m_bAlwaysOnTop = 0;
    int m_bPwdProtection = 0;
    int m_bStartWithWindows = 0;
    int m_nLogLevel = 3;
    std::string m_sLogFolder;

    // True when the port came from the command line; the file's port is then not read.
    bool m_bPortFromCommandLine = false;
    // Asked when the file names no valid camera type; gets the preselected entry, returns the choice.
    std::function<int(int)> m_chooseCameraType;

    // The lines the last load could not take, each with its line; empty for a sound file. The values
    // it read whole are taken, the others keep their defaults.
    std::vector<CIniFileError> m_loadErrors;
    // What the last load passed over or joined, each with its line: lines of a person's own that it
    // ignored alone, and sections named twice (a later value wins). A rewrite would lose them.
    std::vector<CIniFileError> m_loadNotes;

    // Loads or saves the file; an empty path means "Configuration.ini" in the application-data folder.
    // A load of a missing or unreadable file returns false and changes nothing.
    bool ReadWriteConfiguration(bool save, const std::string& path = {});
    // Loads the file as ReadWriteConfiguration does, taking type where it names no valid one: the
    // time-out's and the disk space's defaults follow the type. The chooser stays as it was.
    bool LoadWithCameraType(const std::string& path, int type);

private:
    bool Load(const std::string& path);
    bool Save(const std::string& path) const;
};

// What applying an edited configuration over the one in force means.
struct CConfigurationDiff {
    // Port, max users, time-out, path-set-by, receive buffer (or the bind address) changed.
    bool restartNeeded = false;
    // Automatic deletion is on while the upload path turns from server to client.
    bool warnClientPath = false;
    // "Changed FTP server port from 21 to 2121." ... in the order they are traced.
    std::vector<std::string> traces;
};

CConfigurationDiff DiffConfiguration(const CConfiguration& inForce, const CConfiguration& edited,
                                     bool bindAddressChanged = false);
