#pragma once
// DeviceTransfers: the document's transfers with the device - upload, download, one parameter or one
// page from the context menus, the operating data - and the steps of the bracket every transfer runs
// inside (CTransferBracket): a controller project's mark and the channel (CAN gateway or member).
//
// It works on the document's current session and asks for it at every step, never keeping it: an
// upload that first identifies the connected device may set another device type on the way, which
// replaces the session whole.

#include "kit/GwString.h"

#include <functional>
#include <memory>

class CDeviceDoc;
class CTransferBracket;
class CDevRepoIf;
class EwRepository;

class DeviceTransfers {
public:
    explicit DeviceTransfers(CDeviceDoc& document) : m_rDocument(document) {}
    DeviceTransfers(const DeviceTransfers&) = delete;
    DeviceTransfers& operator=(const DeviceTransfers&) = delete;

    // Each runs inside a CTransferBracket.
    // False when nothing was read (reported); true also when the save question was cancelled.
    bool Upload();
    // The connected device's type set, then read.
    bool ConnectAndUpload();
    // False when cancelled or nothing (or not everything) was written.
    bool Download();
    // 0 cancelled, 1 temporary, 2 permanent, 3 and 4 the same with the temporary defaults off.
    int AskDownloadMode();
    // The current control view's value, or its page, written to or read from the device.
    bool DownloadOneParameter();
    bool UploadOneParameter();
    bool DownloadView();
    bool UploadView();
    // The current control view shows its parameter's default (nothing goes to the device).
    void SetDefaultValue();
    // The operating-data dialog, online when the device answers.
    void OperatingData();
    // The connected device's operating data read into a repository of its family.
    bool UploadOperatingData();

    // ---- the bracket's steps
    // Sends "O3" before (after false) or "O1" after a transfer in a controller project; whether it
    // was sent.
    bool SetProjectTransferMode(bool after);
    // Opens (after false) or closes (after true) the CAN gateway or the project member's channel.
    bool SwitchChannel(bool after);
    bool OpenGateway(const GwString& channel);
    bool CloseGateway();

private:
    // The bracket of an upload in operation ("11"); when the device had closed the link, it is
    // opened once more before anything is reported.
    std::unique_ptr<CTransferBracket> OpenBracketConnectingAgain();
    // A step of a one-parameter or one-page transfer inside the bracket with the device in
    // parametrisation; when it fails and nobody said why, the SetupInfos text with the name.
    bool InParametrization(const std::function<bool()>& step, unsigned failureText, const GwString& name);
    // The current session's interface and repositories.
    CDevRepoIf* device() const;
    EwRepository* repository() const;
    EwRepository* opData() const;
    void RefreshFrame() const;

    CDeviceDoc& m_rDocument;
};
