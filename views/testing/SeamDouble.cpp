/*
 * Records each document request by name through note() and answers with the outcome the test
 * chose; CloseFile always answers true, QuerySave answers m_querySave, and SetCurrentCtrlVw only
 * stores the control view.
 */
#include "views/testing/SeamDouble.h"

SeamDouble::SeamDouble(CDevRepoIf* device, EwRepository* repository) : m_device(device), m_repository(repository) {}

bool SeamDouble::note(const char* request)
{
    // The request is recorded before the answer, so a refused request still appears in Requests();
    // by default m_succeed is false.
    m_requests.emplace_back(request);
    return m_succeed;
}

void SeamDouble::SetCurrentCtrlVw(EwCtrlVw* ctrlVw)
{
    m_current = ctrlVw;
}

bool SeamDouble::CloseFile()
{
    // Closing the device view is never refused here: no script file is open.
    note("CloseFile");
    return true;
}

bool SeamDouble::Upload()
{
    return note("Upload");
}

bool SeamDouble::UploadView()
{
    return note("UploadView");
}

bool SeamDouble::DownloadOneParameter()
{
    return note("DownloadOneParameter");
}

bool SeamDouble::StartPictureDrop()
{
    return note("StartPictureDrop");
}

bool SeamDouble::DownloadView()
{
    return note("DownloadView");
}

int SeamDouble::QuerySave(bool)
{
    note("QuerySave");
    return m_querySave;
}

bool SeamDouble::ReadViews()
{
    return note("ReadViews");
}

void SeamDouble::StartAssistantFromFrame()
{
    note("StartAssistantFromFrame");
}
