#pragma once
// Small window-side helpers of PictureDrop: texts, list column sizing, tool tips from the string table,
// icon strips, transparent drawing, the program's version text, a wait that keeps the window alive,
// the folder picker and the read-only text viewer.

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QLabel;
class QPainter;
class QPlainTextEdit;
class QTreeWidget;
class QWidget;

// A text of the server's (UTF-8 in a std::string) as the window shows it.
inline QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Each column to the larger of its content and its header, at least 10 pixels.
void AutoSizeListColumns(QTreeWidget* list);
// The red notice a page or dialog shows above its controls while its settings file is damaged;
// hidden until it gets a text.
QLabel* MakeDamageNotice(QWidget* parent, const QString& objectName);
// The tool tip of a control: its string after the first line feed, at most 79 characters.
QString GetToolTipText(const std::map<int, QString>& strings, int controlId);
// A strip of 28 × 28 tiles; the exact grey 192,192,192 becomes the button colour.
std::vector<QPixmap> CreateImageListFromBitmap(const QImage& strip, const QColor& buttonColor);
// Draws at the top-left corner; white pixels let the target show through.
void DrawTransparentBitmap(QPainter& target, const QImage& bitmap);
// The "FileVersion" of a program's version block; empty when it has none.
std::string GetFileVersionString(const std::string& path);
// Runs the event loop until done() holds; false when an interval passes without any event and done()
// still does not hold. Every event starts the interval again.
bool WaitForObjectPumping(const std::function<bool()>& done, int intervalMs = 5000);

// The folder picker: 1 (OK) with the chosen folder, 0 (Cancel), -1 when the choice has no path.
class CFolderDialog {
public:
    CFolderDialog(QWidget* owner, const QString& prompt, const QString& initialFolder);
    int DoModal();
    const QString& GetFolderPath() const { return m_sFolder; }
    // Tests answer the dialog through this hook instead of a person.
    static std::function<int(QString& folder)> s_answer;

private:
    QWidget* m_pOwner;
    QString m_sPrompt;
    QString m_sFolder;
};

// PictureDrop's own read-only text window (logs, a reading's XML): a camera-written file is shown,
// never handed to a program that might run something from it.
class CTextViewDialog : public QDialog {
    Q_OBJECT
public:
    // A larger file shows its last this many bytes.
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

    explicit CTextViewDialog(QWidget* parent = nullptr);
    // Reads the file into the window with its path as the title; false when it cannot be opened,
    // with the reason in error when one is given.
    bool LoadFile(const QString& path, QString* error = nullptr);
    QString Text() const;

private:
    QPlainTextEdit* m_pText;
};
