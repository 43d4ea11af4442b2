#pragma once
// The program's own settings store (in place of its registry section "PictureDropSettings"): window
// state, viewer options and the secrets, which are kept only as salted hashes.

#include "imagetransfer/base/UserManager.h"

#include <string>

class CProgramSettings {
public:
    // An empty path takes the per-user store.
    explicit CProgramSettings(std::string path = {});

    void Read();
    void Write() const;

    // Values of the section, with their defaults.
    std::string m_sCurUser;
    std::string m_sFtpRoot;
    int m_bAllowMultInst = 0;
    int m_nTraceLevel = 3;
    std::string m_sCurrentPath;
    int m_bShowDiagnostics = 1;
    int m_bTiffScaling = 0;
    int m_nMaxImageMegabytes = 512;   // decoded size above which an image file is refused
    int m_nStartPage = 207;
    int m_nFrameStatus = 1;
    int m_nFrameTop = 100;
    int m_nFrameLeft = 100;
    // The first window is large enough for every page at once (the screen may make it smaller).
    int m_nFrameBottom = 100 + 740;
    int m_nFrameRight = 100 + 1024;
    int m_bDoCropping = 0;
    int m_nShowParcelInfo = -1;  // -1: not stored; the default follows the camera type

    // "ShowParcelInfo" with its default: on for every camera type but 0.
    int ShowParcelInfo(int cameraType) const { return m_nShowParcelInfo >= 0 ? m_nShowParcelInfo : cameraType != 0; }
    // Written by the visualisation settings' OK, not at closing.
    void WriteViewerOptions() const;
    // The Preview's ring size, thumbnail side and overlay flag, read clamped to the sliders' ranges
    // (a huge size from a hand-edited file would allocate without bound); written by its "Apply".
    int m_nPreviewMaxCount = 10;
    int m_nPreviewThumbnailSize = 200;
    int m_nPreviewShowDiagnosis = 1;
    void WritePreviewOptions(int maxCount, int thumbnailSize, int showDiagnosis) const;
    // The Tunnel View's current project file and its synchronised stepping; written when the page
    // closes, not by Write (the page owns them).
    std::string m_sCurrentProject;
    int m_bSynchronized = 1;
    void WriteTunnelOptions(const std::string& currentProject, int synchronized) const;

    // Values of a sub-group of the section ("SplitterPos/init_v117", "SymbolListCtrl105"): the list
    // and splitter layouts. A missing value yields the default; blocks are raw bytes.
    int ReadSubInt(const std::string& group, const std::string& name, int def) const;
    void WriteSubInt(const std::string& group, const std::string& name, int value) const;
    bool ReadSubBlock(const std::string& group, const std::string& name, std::string& bytes) const;
    void WriteSubBlock(const std::string& group, const std::string& name, const std::string& bytes) const;

    // Server settings that used to be fixed in the program.
    std::string m_sBindAddress;   // empty: every local address
    int m_nPasvPortMin = 0;
    int m_nPasvPortMax = 0;
    int m_bServiceLogin = 1;
    std::string m_sServiceUserHash;
    std::string m_sServicePasswordHash;
    std::string m_sAnonymousPasswordHash;
    std::string m_sAccessPasswordHash;

    CServiceCredentials GetServiceCredentials() const;
    // The access password of the protected commands; the entry is compared in lower case.
    bool CheckAccessPassword(const std::string& entry) const;
    void SetAccessPassword(const std::string& plain);
    bool CheckAnonymousPassword(const std::string& entry) const;

    const std::string& GetPath() const { return m_sPath; }

private:
    std::string m_sPath;
};

// Keeps the account "anonymous" in the list: its password is the configured one (as a hash), its home a
// private folder of the program's data, and it gets least privilege. Returns true when it changed.
bool EnsureAnonymousAccount(CUserManager& users, const std::string& passwordHash, const std::string& home);
