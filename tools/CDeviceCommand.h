#pragma once
// CDeviceCommand: the base of the named page commands. A command runs in three steps, Prepare,
// Execute and Finish, on the page whose button fired; it reaches the document, the device
// interface and the repository through that page. The services below are its only way to the
// device; ReportError shows a box and marks the run as reported, so that the handler adds no
// second one.

#include "pages/CCommandHandler.h"

class CDocumentSeam;
class CDevRepoIf;
class EwRepository;

class CDeviceCommand : public CCommandHandler::Command {
public:
    CDeviceCommand(CCommandHandler* handler, const GwString& name, bool needsConnection, bool callsFinish);
    ~CDeviceCommand() override;

    const GwString& Name() const { return m_sName; }
    bool NeedsConnection() const override { return m_bNeedsConnection; }
    bool CallsFinish() const override { return m_bCallsFinish; }
    void SetPage(CDlgHandler* page) override { m_pPage = page; }
    bool Prepare(GwString args) override;
    bool Finish(GwString args) override;
    bool Reported() const override { return m_bReported; }
    void ClearReported() override { m_bReported = false; }

    // Removes every 0x02 and 0x03 of the text.
    static GwString& StripStxEtx(GwString& text);
    // The camera families (auto-setup, the image-transfer program): "17", "12" or "MPT1...".
    static bool IsCameraId(const GwString& deviceId);

protected:
    // The telegram framed and written, one framed reply read ("" when none came in time).
    GwString SendAndReceive(const GwString& telegram);
    void SendOnly(const GwString& telegram);
    // The connection's raw read, framing included.
    GwString Receive();
    void ReportError(const GwString& text);
    // The run said what there was to say (the user chose), so the handler adds no box.
    void MarkReported() { m_bReported = true; }

    CCommandHandler* Handler() const { return m_pHandler; }
    CDlgHandler* Page() const { return m_pPage; }
    CDocumentSeam* Document() const;
    CDevRepoIf* Interface() const;
    EwRepository* Repository() const;
    // The device is a camera family; then the image-transfer program is started.
    bool StartPictureDropForCamera();

private:
    GwString m_sName;
    CCommandHandler* m_pHandler;
    CDlgHandler* m_pPage = nullptr;
    bool m_bNeedsConnection;
    bool m_bCallsFinish;
    bool m_bReported = false;
};
