#pragma once
// A document whose only parts are its device interface and, where a page reads one, a repository:
// the pages that adapt to the model, built without a device document around them.

#include "views/CDocumentSeam.h"

class InterfaceOnlyDocument : public CDocumentSeam {
public:
    explicit InterfaceOnlyDocument(CDevRepoIf* device, EwRepository* repository = nullptr)
        : m_device(device), m_repository(repository)
    {
    }
    CDevRepoIf* GetInterface() const override { return m_device; }
    EwRepository* GetRepository() const override { return m_repository; }
    CDlgHandler* GetPageRoot() const override { return nullptr; }
    GwTreeEntry* GetDeviceEntry() const override { return nullptr; }
    void SetCurrentCtrlVw(EwCtrlVw*) override {}
    bool CloseFile() override { return true; }
    bool Upload() override { return false; }
    bool UploadView() override { return false; }
    bool DownloadOneParameter() override { return false; }
    bool StartPictureDrop() override { return false; }
    GwCore* GetFrameWindow() const override { return nullptr; }
    // The PC side of the page commands: nothing stored, nothing to ask, no script file.
    bool DownloadView() override { return false; }
    int QuerySave(bool) override { return 0; }
    bool ReadViews() override { return false; }
    FileRepositoryInterface* GetFileInterface() const override { return nullptr; }
    void StartAssistantFromFrame() override {}

private:
    CDevRepoIf* m_device;
    EwRepository* m_repository;
};
