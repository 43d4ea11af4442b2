/*
 * Helpers for PictureDrop's windows: list column sizing, tool tips taken from the string table,
 * icon strips, transparent drawing, reading the program's version, a wait that keeps the event
 * loop running, a folder picker and a read-only text viewer. They keep no state of their own,
 * apart from the folder picker's static test hook, which replaces the real dialog whenever it is
 * set.
 */
#include "imagetransfer/gui/WindowUtils.h"

#include "platform/ElfVersion.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

std::function<int(QString&)> CFolderDialog::s_answer;

namespace {

constexpr int kMinListColumnWidth = 10;
constexpr int kToolTipLength = 79;
constexpr int kTile = 28;
constexpr unsigned long kPollMs = 5;

}  // namespace

void AutoSizeListColumns(QTreeWidget* list)
{
    // Updates are turned off while the columns are sized, so the list repaints once at the end and
    // not once for each column.
    list->setUpdatesEnabled(false);
    for (int i = 0; i < list->columnCount(); ++i) {
        // The view's own sizing takes the larger of the items and the header.
        list->resizeColumnToContents(i);
        list->header()->resizeSection(i, std::max(list->columnWidth(i), kMinListColumnWidth));
    }
    list->setUpdatesEnabled(true);
}

QLabel* MakeDamageNotice(QWidget* parent, const QString& objectName)
{
    auto* notice = new QLabel(parent);
    notice->setObjectName(objectName);
    notice->setWordWrap(true);
    notice->setStyleSheet(QStringLiteral("color: #b00000;"));
    notice->hide();
    return notice;
}

QString GetToolTipText(const std::map<int, QString>& strings, int controlId)
{
    const auto it = strings.find(controlId);
    if (it == strings.end())
        return {};
    // The string is cut to 255 characters before the search for the line feed. For "Start\nStarts
    // the server" the tip is "Starts the server". A string with no line feed gives no tip.
    const QString text = it->second.left(255);
    const auto lineFeed = text.indexOf('\n');
    return lineFeed < 0 ? QString() : text.mid(lineFeed + 1).left(kToolTipLength);
}

std::vector<QPixmap> CreateImageListFromBitmap(const QImage& strip, const QColor& buttonColor)
{
    // Masking the alpha byte makes the grey match whatever alpha the source carried.
    QImage image = strip.convertToFormat(QImage::Format_RGB32);
    const QRgb grey = qRgb(192, 192, 192);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (grey & 0xFFFFFF))
                line[x] = buttonColor.rgb();
    }
    std::vector<QPixmap> tiles;
    // Only whole tiles are cut: a strip 100 pixels wide gives 3 tiles, and its last 16 columns are
    // dropped. A tile is never taller than 28 pixels.
    for (int x = 0; x + kTile <= image.width(); x += kTile)
        tiles.push_back(QPixmap::fromImage(image.copy(x, 0, kTile, std::min(kTile, image.height()))));
    return tiles;
}

void DrawTransparentBitmap(QPainter& target, const QImage& bitmap)
{
    // White becomes fully transparent (the value 0) in ARGB32, so the painter blends it away.
    QImage masked = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                line[x] = 0;
    }
    target.drawImage(0, 0, masked);
}

std::string GetFileVersionString(const std::string& path)
{
    // The reader follows no link (it also judges plug-ins); the program names its own file here,
    // often through the link /proc/self/exe.
    std::error_code error;
    // When the path cannot be resolved, the reader is given the path as it came.
    const auto target = std::filesystem::canonical(path, error);
    const auto block = platform::ReadElfVersionBlock(error ? path : target.string());
    const auto it = block.find("FileVersion");
    return it == block.end() ? std::string() : it->second;
}

bool WaitForObjectPumping(const std::function<bool()>& done, int intervalMs)
{
    QElapsedTimer quiet;
    quiet.start();
    while (!done()) {
        if (quiet.elapsed() >= intervalMs)
            return false;
        // Whatever the loop handles counts as a message: it starts the interval again.
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        // processEvents returns true when it handled something. Otherwise a 5 ms sleep keeps the
        // loop from spinning while it waits for done().
        if (dispatcher && dispatcher->processEvents(QEventLoop::AllEvents))
            quiet.restart();
        else
            QThread::msleep(kPollMs);
    }
    return true;
}

CFolderDialog::CFolderDialog(QWidget* owner, const QString& prompt, const QString& initialFolder)
    : m_pOwner(owner), m_sPrompt(prompt), m_sFolder(initialFolder)
{
}

int CFolderDialog::DoModal()
{
    // A set hook answers instead of the dialog and may change the folder through its reference.
    if (s_answer)
        return s_answer(m_sFolder);
    QFileDialog dialog(m_pOwner, m_sPrompt, m_sFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return -1;
    // The chosen path is cut to 259 characters.
    m_sFolder = chosen.front().left(259);
    return 1;
}

CTextViewDialog::CTextViewDialog(QWidget* parent) : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_pText = new QPlainTextEdit(this);
    m_pText->setReadOnly(true);
    layout->addWidget(m_pText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(700, 500);
}

bool CTextViewDialog::LoadFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // A larger file is read from its last kMaxBytes bytes, so the end of a growing log is what is
    // shown.
    if (file.size() > kMaxBytes)
        file.seek(file.size() - kMaxBytes);
    setWindowTitle(path);
    m_pText->setPlainText(QString::fromUtf8(file.read(kMaxBytes)));
    return true;
}

QString CTextViewDialog::Text() const
{
    return m_pText->toPlainText();
}
