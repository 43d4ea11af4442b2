#pragma once
// An FTP account: its password (as a hash for the login, and the camera-side password that the pull
// client needs), its directories with their rights, and the settings of the camera behind it.

#include <string>
#include <vector>

class CUserDirectory {
public:
    std::string m_sPath;        // physical folder, no trailing separator
    std::string m_sAlias;       // name under which the folder appears at "/"; empty for the home
    // New directories get least privilege: a camera needs to store files and make folders only.
    int m_bAllowDownload = 0;
    int m_bAllowUpload = 1;
    int m_bAllowRename = 0;
    int m_bAllowDelete = 0;
    int m_bAllowCreateDir = 1;
    int m_bIsHome = 0;
};

class CUser {
public:
    static constexpr const char* kFactoryCameraAddress = "192.168.100.100";

    std::string m_sName;
    std::string m_sPassword;       // camera-side password in memory; empty when unknown
    std::string m_sPasswordHash;   // what a login is checked against; empty accepts any password
    std::vector<CUserDirectory> m_directories;
    int m_nMaxHistory = 0;
    std::string m_sPosition = "-";
    std::string m_sCameraAddress = kFactoryCameraAddress;
    int m_nCameraPort = 2021;
    int m_bPassiveMode = 0;
    int m_bDeleteFiles = 0;
    int m_nLoopTime = 100;
    int m_nFileTime = 100;
    int m_nBufferSize = 64;

    // Sets both the login hash and the camera-side password.
    void SetPassword(const std::string& plain);
    bool CheckPassword(const std::string& given) const;
    std::string GetHomeDirectory() const;
};
