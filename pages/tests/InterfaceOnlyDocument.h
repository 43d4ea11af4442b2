#pragma once
// A document whose only part is its device interface: pages that adapt to the model read it.

#include "views/CDocumentSeam.h"

class InterfaceOnlyDocument : public CDocumentSeam {
public:
    explicit InterfaceOnlyDocument(CDevRepoIf* device) : m_device(device) {}
    CDevRepoIf* GetInterface() const override { return m_device; }
    EwRepository* GetRepository() const override { return nullptr; }
    CDlgHandler* GetPageRoot() const override { return nullptr; }
    GwTreeEntry* GetDeviceEntry() const override { return nullptr; }
    void SetCurrentCtrlVw(EwCtrlVw*) override {}
    bool CloseFile() override { return true; }
    bool Upload() override { return false; }
    bool UploadView() override { return false; }
    bool DownloadOneParameter() override { return false; }
    bool StartPictureDrop() override { return false; }
    GwCore* GetFrameWindow() const override { return nullptr; }

private:
    CDevRepoIf* m_device;
};
