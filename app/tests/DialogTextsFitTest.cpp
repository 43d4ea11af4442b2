// Every dialog of our resource files, the main program's, the library's and the demo families',
// loaded as the program loads them: each label, button and check box shows its whole text in the
// font the kit uses. Measured with the font's metrics; a failure names file, dialog and widget.

#include "AppFixture.h"
#include "TextFit.h"

#include "kit/GwQt.h"
#include "pages/PageFuncDesc.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

using namespace apptest;

namespace {

// The names of the dialogs and frames a resource file defines at its top level.
std::vector<GwString> dialogsOf(const QString& path)
{
    return topLevelObjects(path, {"dialog", "frame", "mainframe"});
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
