#pragma once
// The "Test Pattern Analysis" window: the grades and values of the chart last shown, the kept
// results of the last analysis (a click on a chart shows it again), the outlines the Image View draws
// over the image, and the text report with the copy of the image beside it. Modeless; the Image View
// creates it hidden, and "Close" only hides it.

#include "imagetransfer/viewer/GridcheckGrades.h"
#include "imagetransfer/viewer/ImageThread.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class CViewerHost;
class QLabel;
class QPushButton;

namespace gridcheckdialog {
inline constexpr int kTemplateId = 318;
inline constexpr int kSave = 1102;
inline constexpr int kRightMargin = 50;  // pixels between the dialog and the work area's right edge
// Grade pictures by grade: red, amber, green; any other grade grey.
inline constexpr int kGradeBitmaps[4] = {328, 325, 326, 327};
}  // namespace gridcheckdialog

class CGridcheckDialog : public QDialog {
    Q_OBJECT
public:
    CGridcheckDialog(CViewerHost& host, QWidget* parent);

    // The analysed image: its path and size, for the report.
    void SetImage(const std::string& path, int width, int height);
    // Grades and shows one result; keeps it when its status is 1. Returns the overall grade 1..3.
    int ShowResult(const CGridcheckResult& result);
    // Shows the first kept result whose chart holds the point (image pixels), keeping it once more.
    void ShowResultAt(int x, int y);
    // Start of an analysis: no results, no outlines, every value "-", grades 0, "Save" off.
    void Reset();
    // The analysis of the image found no chart: the window says so and which chart it looks for.
    void ShowNoChart(const std::string& imageName);
    QString NoChartText() const;
    // The image went: hide and drop the outlines (the kept results stay until the next analysis).
    void DropMarks();
    void AddMark(const CPatternMark& mark) { m_marks.push_back(mark); }
    const std::vector<CPatternMark>& Marks() const { return m_marks; }
    // "Save": the report, then the image and its XML beside it on Yes.
    void OnSave();

    // The analysed image ("-" before the first analysis); the window names it.
    const std::string& ImagePath() const { return m_sImagePath; }
    QString ImageText() const;

    // What the tests read.
    const std::vector<CGridcheckResult>& KeptResults() const { return m_results; }
    const gridgrade::Texts& Texts() const { return m_texts; }
    int DistortionGrade() const { return m_nDistortionGrade; }
    int IlluminationGrade() const { return m_nIlluminationGrade; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void PlaceOnScreen();
    void TransferTexts();
    void FitToContents();
    void UpdateGradePictures();
    int OverallGrade() const;

    CViewerHost& m_host;
    std::string m_sImagePath = gridgrade::kNoValue;
    int m_nWidth = 0, m_nHeight = 0;
    std::vector<CGridcheckResult> m_results;
    std::vector<CPatternMark> m_marks;
    int m_nDistortionGrade = gridgrade::kNotGraded, m_nIlluminationGrade = gridgrade::kNotGraded;
    gridgrade::Texts m_texts = gridgrade::EmptyTexts();
    std::string m_sRotationMessage;
    bool m_bPlaced = false;

    std::array<QLabel*, gridgrade::kTextCount> m_values{};
    QLabel* m_pImage = nullptr;
    QLabel* m_pNoChart = nullptr;
    QLabel* m_pMessageH = nullptr;
    QLabel* m_pMessageV = nullptr;
    QLabel* m_pDistortionPicture = nullptr;
    QLabel* m_pIlluminationPicture = nullptr;
    QPushButton* m_pSave = nullptr;
};
