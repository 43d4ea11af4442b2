// The Image View's side of the test-pattern analysis: the command on the shown image, the results as
// the analyser hands them over, the outlines over the image and the click on a chart.

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/viewer/gridcheck/DecoGridcheck.h"
#include "imagetransfer/viewer/gui/GridcheckDialog.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/ViewerHost.h"

namespace {

bool IsEightBitGrey(const QImage& image)
{
    // Indexed images are taken as they stand: the index is the grey level, whatever the palette.
    return image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Indexed8;
}

}  // namespace

void CImageViewPage::CreateGridcheckDialog()
{
    if (!m_pGridcheck)
        m_pGridcheck = new CGridcheckDialog(m_host, this);
}

bool CImageViewPage::OnUpdateAnalyzePattern() const
{
    return isVisible() && m_image.m_bValid && !m_sImagePath.empty() && !m_bSlideForward && !m_bSlideBackward;
}

void CImageViewPage::OnAnalyzePattern()
{
    if (!m_pGridcheck)
        return;
    m_pGridcheck->Reset();
    if (m_decoded.isNull())
        return;
    const QString name = QString::fromStdString(GetFileNameWithExt(m_sImagePath));
    if (m_format.fileBitsPerPixel <= 0) {
        m_host.SetStatusText(QStringLiteral("Gridcheck Analysis: Cannot read ") + name);
        return;
    }
    if (m_format.fileBitsPerPixel != 8 || !IsEightBitGrey(m_decoded)) {
        m_host.SetStatusText(QStringLiteral("Gridcheck Analysis supports only 8 Bit grayscale images."));
        return;
    }
    const QImage locked = m_decoded;  // a shared reference: the pixels stay while the analysis runs
    if (!locked.constBits())
        return;
    m_pGridcheck->SetImage(m_sImagePath, m_geometry.m_nImageWidth, m_geometry.m_nImageHeight);
    CImageGrey image;
    image.m_pFirstRow = locked.constBits();
    image.m_nWidth = locked.width();
    image.m_nHeight = locked.height();
    image.m_nStride = locked.bytesPerLine();
    CDecoGridcheck analyser;
    analyser.SetEventTarget(this);
    analyser.SetImage(image);
    analyser.ProcessImage();
    if (m_pGridcheck->KeptResults().empty())
        m_pGridcheck->ShowNoChart(GetFileNameWithExt(m_sImagePath));
    m_pGridcheck->show();
    Redraw();
}

void CImageViewPage::OnGridcheckResult(const CGridcheckResult& r)
{
    const int grade = m_pGridcheck->ShowResult(r);
    if (r.m_nStatus != 1)
        return;
    m_host.SetStatusText(QStringLiteral("Gridcheck Analysis: Processed ") +
                         QString::fromStdString(GetFileNameWithExt(m_sImagePath)));
    // The results lie in the shown (maybe cropped) image; the marks in the full image.
    const CViewPoint origin = m_bCropApplied ? CViewPoint{m_crop[0], m_crop[1]} : CViewPoint{};
    CPatternMark outline;
    outline.argb = gridgrade::OutlineColour(grade);
    for (std::size_t i = 0; i < 4; ++i)
        outline.points[i] = {r.m_corners[i].x + origin.x, r.m_corners[i].y + origin.y};
    m_pGridcheck->AddMark(outline);
    CPatternMark turned;
    turned.argb = outline.argb;
    turned.points = CViewGeometry::MarkCorners(r.m_nCentreX, r.m_nCentreY, r.m_nExtentX, r.m_nExtentY, r.m_nRotation, origin);
    m_pGridcheck->AddMark(turned);
}

void CImageViewPage::ShowGridcheckResultAt(CViewPoint pixel)
{
    // The kept results belong to the analysed image: a click on another image has no chart there.
    if (!m_pGridcheck || m_pGridcheck->ImagePath() != m_sImagePath)
        return;
    if (m_bCropApplied)
        m_pGridcheck->ShowResultAt(pixel.x - m_crop[0], pixel.y - m_crop[1]);
    else
        m_pGridcheck->ShowResultAt(pixel.x, pixel.y);
}

void CImageViewPage::DropGridcheckMarks()
{
    // Marks of one image drawn over another would be a wrong picture: they go with their image.
    if (m_pGridcheck)
        m_pGridcheck->DropMarks();
}

std::vector<CPatternMark> CImageViewPage::PatternMarks() const
{
    return m_pGridcheck ? m_pGridcheck->Marks() : std::vector<CPatternMark>{};
}
