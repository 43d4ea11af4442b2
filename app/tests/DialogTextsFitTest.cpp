// Every dialog of our resource files, the main program's, the library's and the demo families',
// loaded as the program loads them: each label, button and check box shows its whole text in the
// font the kit uses. Measured with the font's metrics; a failure names file, dialog and widget.

#include "AppFixture.h"

#include "kit/GwQt.h"
#include "pages/PageFuncDesc.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QRadioButton>
#include <QXmlStreamReader>

#include <algorithm>

using namespace apptest;

namespace {

constexpr int kButtonPadding = 12;  // the frame and margins of a push button around its text
constexpr int kSlack = 2;           // a label may touch its border

// The names of the dialogs and frames a resource file defines at its top level.
std::vector<GwString> dialogsOf(const QString& path)
{
    return topLevelObjects(path, {"dialog", "frame", "mainframe"});
}

QString withoutMnemonics(const GwString& text)
{
    QString shown = GwToQString(text);
    shown.replace("&&", "\x01");
    shown.remove('&');
    shown.replace("\x01", "&");
    return shown;
}

// What does not fit in one widget, empty when all does.
std::string misfit(GwCore* c)
{
    QWidget* w = c->widget();
    const GwString text = c->text();
    if (!w || text.isEmpty())
        return {};
    const GwRectangle r = c->rectangle();
    if (r.width == 0 && r.height == 0)
        return {};  // a text holder of the program, never shown
    const QString shown = withoutMnemonics(text);
    const QFontMetrics metrics(w->font());
    const QSize needed = metrics.size(0, shown);
    int width = needed.width();
    int height = needed.height();
    if (auto* label = qobject_cast<QLabel*>(w); label && c->is_a(GwKind::Label)) {
        if (label->wordWrap()) {
            // Broken at word ends: the widest word must fit, and all lines the height.
            width = 0;
            for (const QString& word : shown.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                width = std::max(width, metrics.horizontalAdvance(word));
            height = metrics.boundingRect(QRect(0, 0, r.width, 10000), Qt::TextWordWrap, shown).height();
        }
        width -= kSlack;
        height -= kSlack;
    } else if (c->is_a(GwKind::Button)) {
        width += kButtonPadding;
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
        width = box->sizeHint().width();
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        width = radio->sizeHint().width();
    } else {
        return {};
    }
    if (width <= r.width && (c->is_a(GwKind::Button) || height <= r.height))
        return {};
    return c->id().str() + " needs " + std::to_string(width) + "x" + std::to_string(height) + ", has " +
           std::to_string(r.width) + "x" + std::to_string(r.height) + " (\"" + shown.toStdString() + "\")";
}

class DialogTextsFitTest : public AppTest {};

}  // namespace

TEST_F(DialogTextsFitTest, EveryTextOfEveryDialogFitsItsWidget)
{
    QStringList files;
    const QDir data(QString::fromStdString(kDataDir.str()));
    for (const QString& name : data.entryList({"*.cgw"}, QDir::Files))
        files << data.filePath(name);
    for (const QString& family : QDir(data.filePath("DevDescr")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& name : QDir(data.filePath("DevDescr/" + family)).entryList({"*.cgw"}, QDir::Files))
            files << data.filePath("DevDescr/" + family + "/" + name);
    ASSERT_GE(files.size(), 4);

    for (const GwFuncDesc* table : {g_MainFuncDesc, g_DllFuncDesc, g_PageFuncDesc})
        gw_def_mgr()->use_func_desc(table);
    int widgets = 0;
    std::vector<std::string> misfits;
    for (const QString& file : files) {
        ASSERT_TRUE(gw_def_mgr()->use(GwString(file.toStdString()))) << gw_def_mgr()->last_error();
        for (const GwString& name : dialogsOf(file)) {
            GwCore* dialog = gw_def_mgr()->load(name);
            if (!dialog) {
                misfits.push_back(file.toStdString() + ": " + name.str() + " does not load");
                continue;
            }
            dialog->walk_through_children([&](GwCore* c) {
                for (GwCore* up = c->parent(); up && up != dialog; up = up->parent())
                    if (!up->is_visible())
                        return;  // inside a holder of texts that is never shown
                ++widgets;
                if (const std::string what = misfit(c); !what.empty())
                    misfits.push_back(QFileInfo(file).fileName().toStdString() + ": " + name.str() + ": " + what);
            });
            gw_def_mgr()->free(name);
        }
        gw_def_mgr()->unuse(GwString(file.toStdString()));
    }
    EXPECT_GT(widgets, 500);
    EXPECT_EQ(misfits, std::vector<std::string>{}) << "font " << QApplication::font().family().toStdString();
}
