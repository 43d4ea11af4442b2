/*
 * Shows the grading of test-chart analyses in a modeless window. ShowResult grades a result
 * through GradeResult into m_texts and two grade numbers. TransferTexts copies those texts into
 * the value labels by text index, and UpdateGradePictures sets the grade bitmaps. Results with
 * status 1 are kept, so ShowResultAt can show one again; Reset empties everything at the start of
 * an analysis. OnSave writes the kept results as a report and asks the host to copy the image and
 * its XML beside it. The window is placed on its first showing, and FitToContents fits its height
 * after that.
 */
#include "imagetransfer/viewer/gui/GridcheckDialog.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/gui/AnchorDialog.h"
#include "imagetransfer/viewer/gridcheck/ChartLayout.h"
#include "imagetransfer/viewer/gui/ViewerHost.h"
#include "imagetransfer/viewer/gui/ViewerResources.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <ctime>

using namespace gridgrade;
using namespace gridcheckdialog;

namespace {

QString QtText(const std::string& text)
{
    return QString::fromStdString(text);
}

// One row of the common box: its caption, the text index whose value it shows and the unit shown
// after it.
struct Row {
    const char* label;
    int text;
    const char* unit;
};

// Rows appear in this order. The distortion and illumination rows take a grade picture in column 2
// instead of the unit.
constexpr Row kCommonRows[] = {
    {"Distortion (x/y):", kDistortion, ""},  {"Illumination:", kIllumination, "Gray Level"},
    {"Contrast:", kContrast, "%"},           {"Noise (White):", kNoiseWhite, "Deviation"},
    {"Noise (Black):", kNoiseBlack, "Deviation"}, {"Position (x, y):", kPosition, ""},
    {"Rotation:", kRotation, "\u00b0"},
};

// Each value label starts as kNoValue and is named "gridText" plus its text index.
QLabel* Value(QWidget* parent, int index)
{
    auto* label = new QLabel(QString::fromLatin1(kNoValue), parent);
    label->setObjectName(QStringLiteral("gridText%1").arg(index));
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(60);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A fixed 16x16 label that shows one grade bitmap.
QLabel* Picture(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(16, 16);
    return label;
}

}  // namespace

// InitViewerResources runs before UpdateGradePictures loads bitmaps. BuildControls must come
// before the labels it creates are used.
CGridcheckDialog::CGridcheckDialog(CViewerHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    InitViewerResources();
    setObjectName(QStringLiteral("GridcheckDialog"));
    setWindowTitle(QStringLiteral("Test Pattern Analysis"));
    setModal(false);
    BuildControls();
    m_pImage->setText(ImageText());
    UpdateGradePictures();
    // "Save" stays off until ShowResult keeps a result.
    m_pSave->setEnabled(false);
}

void CGridcheckDialog::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    // Which image the values belong to: they stay until the next analysis, while other images show.
    m_pImage = new QLabel(this);
    m_pImage->setObjectName(QStringLiteral("gridImage"));
    m_pImage->setTextFormat(Qt::PlainText);
    m_pImage->setWordWrap(true);
    layout->addWidget(m_pImage);
    m_pNoChart = new QLabel(this);
    m_pNoChart->setObjectName(QStringLiteral("gridNoChart"));
    m_pNoChart->setWordWrap(true);
    m_pNoChart->setTextFormat(Qt::PlainText);
    m_pNoChart->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0)"));
    m_pNoChart->hide();
    layout->addWidget(m_pNoChart);
    auto* common = new QGroupBox(QStringLiteral("Common Properties"), this);
    auto* grid = new QGridLayout(common);
    int row = 0;
    for (const Row& r : kCommonRows) {
        grid->addWidget(new QLabel(QString::fromUtf8(r.label), common), row, 0);
        // m_values is indexed by text index. TransferTexts fills slot i from m_texts[i].
        m_values[static_cast<std::size_t>(r.text)] = Value(common, r.text);
        grid->addWidget(m_values[static_cast<std::size_t>(r.text)], row, 1);
        // Distortion and illumination put a grade picture in column 2. Illumination's unit moves
        // to column 3, and every other row shows its unit in column 2.
        if (r.text == kDistortion)
            grid->addWidget(m_pDistortionPicture = Picture(common, "gridGradeDistortion"), row, 2);
        else if (r.text == kIllumination)
            grid->addWidget(m_pIlluminationPicture = Picture(common, "gridGradeIllumination"), row, 2);
        else
            grid->addWidget(new QLabel(QString::fromUtf8(r.unit), common), row, 2);
        if (r.text == kIllumination)
            grid->addWidget(new QLabel(QString::fromUtf8(r.unit), common), row, 3);
        ++row;
    }
    layout->addWidget(common);

    // Fills seven consecutive slots from first: the resolution at first, focus values for 10, 8.3
    // and 6.7 mils at first+1..first+3, and module widths at first+4..first+6. message is a
    // reference, so the calls below set m_pMessageH and m_pMessageV.
    const auto direction = [this, layout](const char* title, int first, const char* unit, QLabel*& message) {
        auto* box = new QGroupBox(QLatin1String(title), this);
        auto* g = new QGridLayout(box);
        g->addWidget(new QLabel(QStringLiteral("Resolution:"), box), 0, 0);
        m_values[static_cast<std::size_t>(first)] = Value(box, first);
        g->addWidget(m_values[static_cast<std::size_t>(first)], 0, 1);
        g->addWidget(new QLabel(QLatin1String(unit), box), 0, 2);
        message = new QLabel(box);
        message->setObjectName(first == kResolutionH ? QStringLiteral("gridMessageH") : QStringLiteral("gridMessageV"));
        message->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0)"));
        message->hide();
        // The rotation message spans columns 3 and 4 of the resolution row.
        g->addWidget(message, 0, 3, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("Focus Value"), box), 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Module Width"), box), 1, 3);
        const char* mils[] = {"10 Mils:", "8.3 Mils:", "6.7 Mils:"};
        for (int k = 0; k < 3; ++k) {
            g->addWidget(new QLabel(QLatin1String(mils[k]), box), 2 + k, 0);
            m_values[static_cast<std::size_t>(first + 1 + k)] = Value(box, first + 1 + k);
            g->addWidget(m_values[static_cast<std::size_t>(first + 1 + k)], 2 + k, 1);
            g->addWidget(new QLabel(QStringLiteral("%"), box), 2 + k, 2);
            m_values[static_cast<std::size_t>(first + 4 + k)] = Value(box, first + 4 + k);
            g->addWidget(m_values[static_cast<std::size_t>(first + 4 + k)], 2 + k, 3);
            g->addWidget(new QLabel(QStringLiteral("Pixel"), box), 2 + k, 4);
        }
        layout->addWidget(box);
    };
    direction("Horizontal Properties (Camera)", kResolutionH, "DPI", m_pMessageH);
    direction("Vertical Properties (Belt)", kResolutionV, "LPI", m_pMessageV);

    auto* buttons = new QHBoxLayout;
    m_pSave = new QPushButton(QStringLiteral("Save"), this);
    m_pSave->setObjectName(CAnchorDialog::ControlName(kSave));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("gridClose"));
    buttons->addStretch();
    buttons->addWidget(m_pSave);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_pSave, &QPushButton::clicked, this, &CGridcheckDialog::OnSave);
    // Close only hides the window. Kept results, marks and values stay.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

void CGridcheckDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placement runs on the first showing only; later showings keep wherever the window is.
    // Setting m_bPlaced also lets FitToContents work from then on.
    if (!m_bPlaced) {
        m_bPlaced = true;
        PlaceOnScreen();
    }
}

void CGridcheckDialog::PlaceOnScreen()
{
    // adjustSize comes first, so width() and height() below are the size the contents need.
    adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    // Aligns the right edge kRightMargin pixels inside the work area and never goes left of 0.
    // Example: right 1919 and width 400 give x = 1920 - 50 - 400 = 1470. For height 600 and bottom
    // 1039, y = (1040 - 600) / 2 = 220.
    const int x = std::max(0, work.right() + 1 - kRightMargin - width());
    const int y = (work.bottom() + 1 - height()) / 2;
    move(x, y);
}

// Only the path, the size and the image label change. Shown values and grades stay as they are.
void CGridcheckDialog::SetImage(const std::string& path, int width, int height)
{
    m_sImagePath = path;
    m_nWidth = width;
    m_nHeight = height;
    m_pImage->setText(ImageText());
}

QString CGridcheckDialog::ImageText() const
{
    // kNoValue is shown as it stands. Any other path shows only its file name with extension.
    return QStringLiteral("Image: ")
        + QtText(m_sImagePath == kNoValue ? m_sImagePath : GetFileNameWithExt(m_sImagePath));
}

// Green needs both grades green. Amber needs both at least amber. Anything else, including a grade
// below amber, gives red: distortion green with illumination amber gives amber.
int CGridcheckDialog::OverallGrade() const
{
    if (m_nDistortionGrade == kGreen && m_nIlluminationGrade == kGreen)
        return kGreen;
    if (m_nDistortionGrade >= kAmber && m_nIlluminationGrade >= kAmber)
        return kAmber;
    return kRed;
}

int CGridcheckDialog::ShowResult(const CGridcheckResult& result)
{
    // Only a status-1 result hides the no-chart hint, is graded and kept. Any other status
    // redisplays the previous texts and grades.
    if (result.m_nStatus == 1) {
        m_pNoChart->hide();
        // Results are appended without checking for duplicates, so ShowResultAt adds the found
        // result once more.
        m_results.push_back(result);
        const Grading g = GradeResult(result, m_texts);
        m_nDistortionGrade = g.distortionGrade;
        m_nIlluminationGrade = g.illuminationGrade;
        m_sRotationMessage = g.rotationMessage;
        m_pSave->setEnabled(true);
    }
    TransferTexts();
    UpdateGradePictures();
    show();
    // For a status other than 1 this is the overall grade of the earlier grading.
    return OverallGrade();
}

void CGridcheckDialog::ShowResultAt(int x, int y)
{
    for (const CGridcheckResult& r : m_results) {
        // The test is strict and done in long long. With centre 100 and extent 20, x from 81 to
        // 119 is inside, and 80 and 120 are not.
        const bool insideX = std::abs(static_cast<long long>(x) - r.m_nCentreX) < r.m_nExtentX;
        const bool insideY = std::abs(static_cast<long long>(y) - r.m_nCentreY) < r.m_nExtentY;
        if (insideX && insideY) {
            const CGridcheckResult found = r;  // ShowResult appends to the list being walked
            // Returns at once, so the first kept chart that holds the point is the one shown.
            ShowResult(found);
            return;
        }
    }
}

// Texts and grades are reset before TransferTexts and UpdateGradePictures show them, so every
// label reads "-" and the pictures show the not-graded picture.
void CGridcheckDialog::Reset()
{
    m_results.clear();
    m_marks.clear();
    m_pNoChart->hide();
    m_pSave->setEnabled(false);
    m_texts = EmptyTexts();
    m_sRotationMessage.clear();
    m_sImagePath = kNoValue;
    m_pImage->setText(ImageText());
    m_nWidth = m_nHeight = 0;
    TransferTexts();
    m_nDistortionGrade = m_nIlluminationGrade = kNotGraded;
    UpdateGradePictures();
}

// Values and kept results are left alone. Only the hint appears, naming the image and the chart's
// size and frame width to three decimals.
void CGridcheckDialog::ShowNoChart(const std::string& imageName)
{
    // All values "-" and "Save" off say nothing by themselves: name what was looked for.
    m_pNoChart->setText(
        QStringLiteral("No test chart of the expected layout was found in %1.\n"
                       "Expected: the test chart of data/tools/make_test_chart.py, a square of %2 in with a "
                       "black frame %3 in wide, its black orientation mark in the top-left corner, a white "
                       "and a black patch and two fields of bar groups from 20 to 3.3 mils; in the image its "
                       "sides are at least 20 pixels long, at any rotation.")
            .arg(QtText(imageName))
            .arg(gridcheck::kChartSize, 0, 'f', 3)
            .arg(gridcheck::kFrameWidth, 0, 'f', 3));
    m_pNoChart->show();
    // The hint is long and word-wrapped, so the height is fitted again before showing.
    FitToContents();
    show();
}

QString CGridcheckDialog::NoChartText() const
{
    // isVisibleTo(this) reports the hint even while the window itself is hidden, as long as the
    // label was not hidden.
    return m_pNoChart->isVisibleTo(this) ? m_pNoChart->text() : QString();
}

// Only the outlines go. Results stay until Reset.
void CGridcheckDialog::DropMarks()
{
    hide();
    m_marks.clear();
}

void CGridcheckDialog::TransferTexts()
{
    // Writes every slot of m_values from the entry of m_texts with the same index.
    for (std::size_t i = 0; i < m_values.size(); ++i)
        m_values[i]->setText(QtText(m_texts[i]));
    // Both boxes show the same rotation message, and only while it is not empty.
    for (QLabel* message : {m_pMessageH, m_pMessageV}) {
        message->setText(QtText(m_sRotationMessage));
        message->setVisible(!m_sRotationMessage.empty());
    }
    FitToContents();
}

void CGridcheckDialog::FitToContents()
{
    // The hint and the rotation messages come and go between runs: the window takes the height its
    // rows need at its width, so that none is squeezed or cut and no empty band stays below them.
    // Before the first showing the placement sizes it.
    if (!m_bPlaced)
        return;
    QLayout* rows = layout();
    rows->activate();
    // Word-wrapped labels make height depend on width, so the height-for-width at the current
    // width is used where the layout has one. The minimum size sets the floor.
    const int needed = rows->hasHeightForWidth() ? rows->totalHeightForWidth(width()) : rows->totalSizeHint().height();
    resize(width(), std::max(needed, rows->totalMinimumSize().height()));
}

void CGridcheckDialog::UpdateGradePictures()
{
    const auto picture = [](int grade) {
        // Grades from red to green index the table directly. Any other grade, such as not graded,
        // uses slot 0.
        const int index = grade >= kRed && grade <= kGreen ? grade : 0;
        return QPixmap::fromImage(LoadViewerBitmap(kGradeBitmaps[index]));
    };
    m_pDistortionPicture->setPixmap(picture(m_nDistortionGrade));
    m_pIlluminationPicture->setPixmap(picture(m_nIlluminationGrade));
    update();
}

void CGridcheckDialog::OnSave()
{
    // The proposed name is the image's file title inside the host's current folder, or the bare
    // title when there is none.
    const QString title = QtText(GetFileTitle(m_sImagePath));
    const std::string folder = m_host.CurrentPath();
    const QString proposed = folder.empty() ? title : QDir(QtText(folder)).filePath(title);
    QFileDialog chooser(this, QStringLiteral("Save As"), proposed, QStringLiteral("Analysis Report (*.txt)"));
    chooser.setObjectName(QStringLiteral("GridcheckSaveDialog"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets ".txt".
    chooser.setDefaultSuffix(QStringLiteral("txt"));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const std::string path = chooser.selectedFiles().front().toStdString();

    ReportHeader header;
    header.imagePath = m_sImagePath;
    header.width = m_nWidth;
    header.height = m_nHeight;
    const std::time_t now = std::time(nullptr);
    // localtime_r fills the header's local time, for the report.
    localtime_r(&now, &header.time);
    if (!WriteGridcheckReport(path, header, m_results)) {
        // Asking about copies beside a report that isn't there would tell the user it is.
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Cannot write %1.").arg(QtText(path)));
        return;
    }
    // The question about copies is asked only once the report was written.
    if (QMessageBox::question(this, windowTitle(), QStringLiteral("Copy the image file to the same location?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Copies keep the source file names and are queued through the host. The folder path is joined
    // directly with each name.
    const std::string target = GetFolderPath(path);
    m_host.QueueCopyFile(m_sImagePath, target + GetFileNameWithExt(m_sImagePath));
    std::string xml;
    // The XML is copied only when FindXmlFile finds one for the image.
    if (FindXmlFile(m_sImagePath, xml))
        m_host.QueueCopyFile(xml, target + GetFileNameWithExt(xml));
}
