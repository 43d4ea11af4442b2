#pragma once
// SeamDouble: a document for tests of pages and device functions that need only what the seam
// offers. It hands out the parts a test gives it (device interface, repository, page root, script
// file manager, frame window) and notes every request a caller makes of the document, so that a
// test can tell what a page or a command asked for without a main program around it. Requests
// that would transfer or store answer "not done" unless the test says otherwise.

#include "views/CDocumentSeam.h"

#include <string>
#include <vector>

class SeamDouble : public CDocumentSeam {
public:
    explicit SeamDouble(CDevRepoIf* device = nullptr, EwRepository* repository = nullptr);

    void SetPageRoot(CDlgHandler* root) { m_pageRoot = root; }
    void SetFileInterface(FileRepositoryInterface* files) { m_files = files; }
    void SetFrameWindow(GwCore* frame) { m_frame = frame; }
    void SetExtraCommands(EwExtraCommands* extras) { m_extras = extras; }
    // What the transfers and reads answer (false: nothing happened), and what QuerySave answers.
    void SetRequestsSucceed(bool succeed) { m_succeed = succeed; }
    void SetQuerySaveAnswer(int answer) { m_querySave = answer; }

    // The requests so far, by the member's name ("Upload", "DownloadView", ...), in order.
    const std::vector<std::string>& Requests() const { return m_requests; }
    EwCtrlVw* CurrentCtrlVw() const { return m_current; }

    CDevRepoIf* GetInterface() const override { return m_device; }
    EwRepository* GetRepository() const override { return m_repository; }
    EwExtraCommands* GetExtraCommands() const override { return m_extras; }
    CDlgHandler* GetPageRoot() const override { return m_pageRoot; }
    GwTreeEntry* GetDeviceEntry() const override { return nullptr; }
    GwCore* GetFrameWindow() const override { return m_frame; }
    FileRepositoryInterface* GetFileInterface() const override { return m_files; }

    void SetCurrentCtrlVw(EwCtrlVw* ctrlVw) override;
    bool CloseFile() override;
    bool Upload() override;
    bool UploadView() override;
    bool DownloadOneParameter() override;
    bool StartPictureDrop() override;
    bool DownloadView() override;
    int QuerySave(bool silent) override;
    bool ReadViews() override;
    void StartAssistantFromFrame() override;

private:
    bool note(const char* request);

    CDevRepoIf* m_device;
    EwRepository* m_repository;
    CDlgHandler* m_pageRoot = nullptr;
    FileRepositoryInterface* m_files = nullptr;
    EwExtraCommands* m_extras = nullptr;
    GwCore* m_frame = nullptr;
    EwCtrlVw* m_current = nullptr;
    bool m_succeed = false;
    int m_querySave = 0;
    std::vector<std::string> m_requests;
};
