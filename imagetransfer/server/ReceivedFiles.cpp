/*
 * Turns server upload events into history entries, image-page hand-offs and statistics counts,
 * through hooks the owner fills before events arrive; an unset hook is skipped. A received file
 * goes to the pages at once unless it is a JPEG being streamed, which reaches the pages and enters
 * the history as an image only when it is renamed.
 */
#include "imagetransfer/server/ReceivedFiles.h"

#include "imagetransfer/base/FileUtils.h"

#include <ctime>

namespace {
// Extensions are compared with case: cameras write lower case, anything else is not theirs.
bool IsHistoryImage(const std::string& extension)
{
    return extension == ".jpg" || extension == ".bmp" || extension == ".tif";
}
}  // namespace

std::int64_t CReceivedFiles::Now() const
{
    return m_now ? m_now() : static_cast<std::int64_t>(std::time(nullptr));
}

void CReceivedFiles::HandToPages(const CImageFile& file) const
{
    for (const auto& page : m_imagePages)
        if (page)
            page(file);
}

void CReceivedFiles::OnFileReceived(const CServerEvent& event)
{
    const CImageFile file = CImageFile::FromFileReceived(event);
    const std::string path = file.GetFullPath();
    const std::string& user = file.m_sUser;

    // Asked only when scaling is on and a TIFF arrived; when the request is accepted the copy's
    // name is entered, e.g. folder "/in/", name "a", ".tif" gives "/in/a_2.tif".
    if (m_bTiffScaling && file.m_sExtension == ".tif" && m_requestHalfTiff && m_requestHalfTiff(path, Now()))
        m_history.AddFile(user, file.m_sFolder + file.m_sName + "_2" + file.m_sExtension);

    if (m_bJpegStreaming && file.m_sExtension == ".jpg") {
        // Shown once it has its final name (record 136).
        if (m_patchJpegHeight)
            m_patchJpegHeight(path);
        // Listed as a plain file for now; OnFileRenamed replaces it with an image entry under the
        // final name.
        m_history.AddFile(user, path);
    } else {
        HandToPages(file);
        if (IsHistoryImage(file.m_sExtension))
            m_history.AddImage(user, path);
        else
            m_history.AddFile(user, path);
    }
    // Every received file is counted, streamed or not.
    if (m_countFile)
        m_countFile(event);
}

void CReceivedFiles::OnFileRenamed(const CServerEvent& event)
{
    CImageFile image;
    image.m_sUser = event.userName;
    if (!image.ReadFileInfo(event.newPath))
        return;
    if (!m_bJpegStreaming || image.m_sExtension != ".jpg")
        return;
    std::string xmlPath;
    if (FindXmlFile(event.newPath, xmlPath)) {
        CImageFile xml;
        xml.m_sUser = event.userName;
        if (xml.ReadFileInfo(xmlPath))
            HandToPages(xml);
    }
    HandToPages(image);
    m_history.RemoveFile(event.userName, event.oldPath);
    m_history.AddImage(event.userName, event.newPath);
}
