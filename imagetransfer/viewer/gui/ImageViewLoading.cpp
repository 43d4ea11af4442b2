// The Image View's loading of an image and its XML file: directly while live, through temporary
// copies while paused, with the crop from the parcels.

#include "imagetransfer/viewer/gui/ImageViewPage.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/viewer/ImageVariants.h"
#include "imagetransfer/viewer/gui/ViewerHost.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cstdlib>

using namespace imageview;

namespace {

// Formats a time in seconds since the epoch as the Received text, for example "3 Mar 2021 -
// 14:05:09" in local time.
QString ReceivedText(std::int64_t time)
{
    // Zero stands for a file with no known time.
    if (time == 0)
        return QStringLiteral("-");
    return QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("d MMM yyyy - HH:mm:ss"));
}

}  // namespace

// The host deletes the files, not the page; the names are cleared either way, so a second call
// queues nothing.
void CImageViewPage::DeleteTempCopies()
{
    for (std::string* copy : {&m_sTempImage, &m_sTempXml}) {
        if (!copy->empty())
            m_host.QueueDeleteFile(*copy);
        copy->clear();
    }
}

// On success, copy names a complete copy of path that the caller owns and must delete. On failure,
// copy is empty and no file is left behind.
bool CImageViewPage::MakeTempCopy(const std::string& path, std::string& copy)
{
    copy = GetTempCopyPath(path);
    if (copy.empty())
        return false;
    // The helper made the private file; the copy goes into it, never to a name another could take.
    QFile source(Text(path));
    QFile target(Text(copy));
    bool ok = source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Reads go in pieces of 1,048,576 bytes, so a large image is never held in memory whole.
    constexpr qint64 kChunk = qint64{1} << 20;
    while (ok && !source.atEnd()) {
        const QByteArray chunk = source.read(kChunk);
        // An empty read before the end counts as a read error, and a short write counts as a write
        // error; either one ends the loop with ok false.
        ok = !chunk.isEmpty() && target.write(chunk) == chunk.size();
    }
    ok = ok && target.flush();
    target.close();
    if (ok)
        return true;
    // A partial copy is removed here because, with copy cleared, DeleteTempCopies would never see
    // it.
    QFile::remove(Text(copy));
    copy.clear();
    return false;
}

// Puts the page back to having no image, without redrawing.
void CImageViewPage::ClearImage()
{
    m_decoded = QImage();
    // A new picture number makes OnDrawFinished drop any frame still being drawn for the old
    // picture.
    ++m_nPicture;
    DropDecodeUnderWay();
    DeleteTempCopies();
    m_image.m_bValid = 0;
    m_xml.m_bValid = 0;
    m_sImagePath.clear();
    m_sXmlPath.clear();
    m_bXmlLoaded = false;
    m_pXmlFile.reset();
    m_bInvalidFile = false;
    m_bCopyFailed = false;
    m_overlay.Clear();
    if (m_setInfoPanes) {
        std::vector<std::unique_ptr<CDiagSymbol>> symbols;
        std::vector<std::unique_ptr<CDiagParcel>> parcels;
        // Empty lists clear the information panes.
        m_setInfoPanes(symbols, parcels);
    }
    // These are the starting values that ComputeCropFromParcels grows from; MakeCurrent crops only
    // when m_crop[0] differs from kNoCrop.
    m_crop[0] = m_crop[1] = CDrawRequest::kNoCrop;
    m_crop[2] = m_crop[3] = 0;
    m_bCropApplied = false;
    m_geometry.m_bCropApplied = false;
    m_geometry.SetImageSize(0, 0);
    DropGridcheckMarks();
    // What the pipette read belongs to the image that goes.
    ShowPipette(QString(), QString());
}

void CImageViewPage::LoadImage(const std::string& path, int mode)
{
    ClearImage();
    // kLoadDirect applies only while live and kLoadCopy only while paused. For example, paused
    // with kLoadCopy gives (false == false), so the file loads. A mode that does not match leaves
    // the page cleared.
    const bool modeApplies = (mode == kLoadDirect) == !m_bPaused;
    if (modeApplies) {
        std::string xmlPath;
        // The XML goes first, so that MakeCurrent can check that it belongs to the image and can
        // crop from its parcels before the picture is shown.
        if (FindXmlFile(path, xmlPath)) {
            CImageFile xml;
            xml.ReadFileInfo(xmlPath);
            LoadXml(xml, mode);
        }
        CImageFile descriptor;
        descriptor.ReadFileInfo(path);
        MakeCurrent(descriptor, mode);
    }
    Redraw();
}

// Lets the decoding thread read and parse the XML alongside the image, with the overlay settings
// that LoadXml later compares before it reuses the result.
void CImageViewPage::AddXmlRead(CDecodeRequest& request, const CImageFile& xml) const
{
    request.xmlPath = xml.GetFullPath();
    request.visibility = m_overlay.m_visibility;
    request.fontScale = m_overlay.m_nFontScale;
    // Without the thread or with the overlay off, no callback is set, and the parsed document is
    // not posted for preparation.
    if (CImageThread* thread = m_pThread.get(); thread && m_bXmlOverlay)
        // The thread lives as long as the page, which stops the decoding first.
        request.xmlRead = [thread](std::shared_ptr<const diagxml::CXmlObject> document) { thread->PostPrepare(std::move(document)); };
}

void CImageViewPage::LoadXml(const CImageFile& descriptor, int mode, CDecodeResult* read)
{
    // The same mode rule as in LoadImage: an XML in the wrong mode is ignored.
    if ((mode == kLoadDirect) == m_bPaused)
        return;
    m_xml = descriptor;
    m_bXmlLoaded = false;
    m_sXmlPath = descriptor.GetFullPath();
    m_overlay.Clear();
    // The decoding thread's parse is reused only if it read this very path.
    const bool wasRead = read && read->xmlFile && read->xmlPath == m_sXmlPath;
    if (wasRead) {
        m_pXmlFile = std::move(read->xmlFile);
    } else {
        m_pXmlFile = std::make_shared<diagxml::CXmlFile>();
        m_pXmlFile->m_sPath = m_sXmlPath;
        // A parse that fails, or one that reports an error text, leaves no XML loaded and no XML
        // path.
        if (!m_pXmlFile->ReadAndParse() || !m_pXmlFile->GetLastError().empty()) {
            m_pXmlFile.reset();
            m_sXmlPath.clear();
            return;
        }
    }
    m_bXmlLoaded = true;
    // Built alongside the decoding, unless the settings changed since.
    if (wasRead && read->overlay && read->builtWith.Entries() == m_overlay.m_visibility.Entries() &&
        read->builtFontScale == m_overlay.m_nFontScale) {
        m_overlay.TakeDrawing(std::move(*read->overlay));
        read->overlay.reset();
    } else {
        m_overlay.ReadElementTree(m_pXmlFile->m_document.GetRoot(), nullptr);
    }
    m_overlay.m_pXmlFile = m_pXmlFile.get();
    // The camera fields and the crop come only from files with the ".xml" extension. atoi gives 0
    // for a tray index that is not a number.
    if (EqualNoCase(m_xml.m_sExtension, ".xml")) {
        m_xml.m_nIndex = std::atoi(m_overlay.m_camera.m_data.m_sTrayIndex.c_str());
        m_xml.m_sCameraName = m_overlay.m_camera.m_sCameraName;
        m_xml.m_sCameraDevice = m_overlay.m_camera.m_sDevice;
        if (m_setInfoPanes) {
            std::vector<std::unique_ptr<CDiagSymbol>> symbols;
            std::vector<std::unique_ptr<CDiagParcel>> parcels;
            m_overlay.CollectSymbols(symbols);
            m_overlay.CopyParcels(parcels);
            m_setInfoPanes(symbols, parcels);
        }
        ComputeCropFromParcels();
    }
    // When the copy fails, its message takes the status line, and the incomplete-file warning is
    // not given.
    if (mode == kLoadCopy && !MakeTempCopy(m_sXmlPath, m_sTempXml))
        m_host.SetStatusText(QStringLiteral("Couldn't create temporary copy of %1.").arg(Text(m_sXmlPath)));
    else
        ReportIncompleteXml();
}

void CImageViewPage::ReportIncompleteXml()
{
    // The overlay shows what the file holds; the operator must know that it may not be all. The
    // message belongs to the image shown: an XML read before its image is reported once the image
    // is current, else the window would take it for a message of the image before.
    if (m_sImagePath.empty() || !m_bXmlLoaded || !m_pXmlFile)
        return;
    // The warning is given only after the early return has made sure that the image is current.
    if (m_pXmlFile->IsIncomplete() || m_pXmlFile->IsTruncated())
        m_host.SetStatusText(
            QStringLiteral("Incomplete XML file: %1 (the overlay shows only its first part).").arg(Text(m_sXmlPath)));
}

// Sets m_crop to the box around every corner of every parcel. Each m_pos holds four corners as x,
// y pairs.
void CImageViewPage::ComputeCropFromParcels()
{
    std::vector<std::unique_ptr<CDiagParcel>> parcels;
    m_overlay.CopyParcels(parcels);
    std::int32_t crop[4] = {CDrawRequest::kNoCrop, CDrawRequest::kNoCrop, 0, 0};
    for (const auto& parcel : parcels)
        for (int i = 0; i < 4; ++i) {
            const std::int32_t x = parcel->m_pos[2 * i], y = parcel->m_pos[2 * i + 1];
            crop[0] = std::min(crop[0], x);
            crop[1] = std::min(crop[1], y);
            crop[2] = std::max(crop[2], x);
            crop[3] = std::max(crop[3], y);
        }
    // With no parcels, m_crop[0] stays kNoCrop, which MakeCurrent takes to mean no crop.
    std::copy(crop, crop + 4, m_crop);
}

bool CImageViewPage::DecodeCurrent(const std::string& path)
{
    // Decodes on the calling thread, with serial 0, and takes the result.
    return TakeDecoded(DecodeForView({0, path, m_limits}));
}

bool CImageViewPage::TakeDecoded(CDecodeResult result)
{
    // No flag is set here: UpdateStatusTexts shows " Missing File: " from the image being invalid
    // while its path is still set.
    if (result.missing)
        return false;  // " Missing File: "
    if (!result.decoded.IsValid()) {
        // It opened but didn't decode (damaged, truncated, over the size limit): " Invalid File: ".
        m_bInvalidFile = true;
        m_host.SetStatusText(Text(result.decoded.error));
        return false;
    }
    m_decoded = std::move(result.decoded.image);
    // The new picture number drops frames still being drawn from the previous decode.
    ++m_nPicture;
    m_format = result.decoded.format;
    return true;
}

// Makes descriptor the shown image. done is a result already decoded on the decoding thread, and
// it is used only for kLoadDirect.
void CImageViewPage::MakeCurrent(const CImageFile& descriptor, int mode, CDecodeResult* done)
{
    m_image = descriptor;
    m_sImagePath = descriptor.GetFullPath();
    if (mode == kLoadCopy)
        ShowDistance(QStringLiteral(" Loading ") + Text(descriptor.m_sName + descriptor.m_sExtension) + QStringLiteral("..."));
    // An XML loaded for another image is dropped, so that its overlay and crop are not laid over
    // this one.
    if (m_bXmlLoaded && !IsXmlTitleOfImage(m_xml.m_sName, descriptor.m_sName)) {
        m_bXmlLoaded = false;
        m_sXmlPath.clear();
        m_overlay.Clear();
    }
    if (!m_bXmlLoaded)
        m_sXmlPath.clear();
    m_sReceived = ReceivedText(descriptor.m_nTime).toStdString();
    bool decoded = false;
    if (mode == kLoadDirect) {
        decoded = done ? TakeDecoded(std::move(*done)) : DecodeCurrent(m_sImagePath);
    } else {
        // The copy and the decode both run on this thread, so the wait cursor covers them.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (MakeTempCopy(m_sImagePath, m_sTempImage)) {
            decoded = DecodeCurrent(m_sTempImage);
        } else if (FileExists(m_sImagePath)) {
            // The file is there: the file line says that the copy failed, not that the file is missing.
            m_bCopyFailed = true;
            m_host.SetStatusText(QStringLiteral("Couldn't create temporary copy of %1.").arg(Text(m_sImagePath)));
        }
        QApplication::restoreOverrideCursor();
    }
    // A failed decode leaves the image invalid, and the status labels show why.
    if (!decoded) {
        m_image.m_bValid = 0;
        UpdateStatusTexts();
        return;
    }
    // The crop comes before SetImageSize, so that the geometry gets the cropped size.
    if (m_bDoCropping && m_crop[0] != CDrawRequest::kNoCrop)
        ApplyCrop();
    m_geometry.SetImageSize(m_decoded.width(), m_decoded.height());
    // An image is valid only if it has a width and a height above zero.
    m_image.m_bValid = m_decoded.width() > 0 && m_decoded.height() > 0;
    if (m_bXmlLoaded)
        m_overlay.SetImageFormat(&m_format);
    ReportIncompleteXml();
    UpdateStatusTexts();
    // Each new image starts at the default zoom.
    m_geometry.ResetZoom();
    RecomputeView();
    m_bNoImage = false;
}

// Turns the crop from parcel coordinates into pixels of this image and cuts m_decoded to it. For
// example, crop {200, 100, 1000, 600} at scale 2 gives {100, 50, 500, 300}, which is then kept
// inside the image and copied as a 400 x 250 area.
void CImageViewPage::ApplyCrop()
{
    SetOverlayVariantScale(m_overlay, m_sImagePath);
    const float scale = m_overlay.m_fF;
    const auto none = [this] {
        m_crop[0] = m_crop[1] = CDrawRequest::kNoCrop;
        m_crop[2] = m_crop[3] = 0;
    };
    if (!(scale > 0)) {
        none();  // no crop rather than a division by zero
        return;
    }
    std::int32_t c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = TruncToInt32(m_crop[i] / static_cast<double>(scale));
    c[0] = std::max(c[0], 0);
    c[1] = std::max(c[1], 0);
    c[2] = std::min(c[2], m_decoded.width() - 1);
    c[3] = std::min(c[3], m_decoded.height() - 1);
    // The area needs a positive width and height; otherwise the copy stays null and the case below
    // handles it.
    const QImage copy = c[2] > c[0] && c[3] > c[1] ? m_decoded.copy(QRect(c[0], c[1], c[2] - c[0], c[3] - c[1])) : QImage();
    if (copy.isNull()) {
        none();  // an empty area counts as a failed copy: the image stays whole
        return;
    }
    m_decoded = copy;
    ++m_nPicture;
    // From here on, m_crop holds pixel values, and m_bCropApplied tells the drawing that the image
    // is already cut.
    std::copy(c, c + 4, m_crop);
    m_bCropApplied = true;
    m_geometry.m_bCropApplied = true;
    std::copy(c, c + 4, m_geometry.m_crop);
}

