// Every callback name of our resource files, registered as the program registers them, reaches a
// function: none is unknown, and none waits on PendingCallback unless it is listed below with the
// work that binds it. Then the string editor, reached from a page field, takes OK and Cancel.

#include "AppFixture.h"

#include "pages/CDlgHandler.h"
#include "pages/PageFuncDesc.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <set>

using namespace apptest;

namespace {

const char* const kNetworkWizards =
    "Device-function wizards II: network detection, analysis and initialisation, parameter copy, and the remaining page commands";

// The rows still on PendingCallback, and the work that binds each.
const std::map<std::string, std::string> kStillPending = {
    {"CQztIniDlg::Delete_CB", kNetworkWizards},
    {"CQztIniDlg::Replace_CB", kNetworkWizards},
    {"CQztIniDlg::Insert_CB", kNetworkWizards},
    {"CQztIniDlg::LoadNtiFile_CB", kNetworkWizards},
    {"CQztIniDlg::SaveNtiFile_CB", kNetworkWizards},
    {"CQztIniDlg::Key_CB", kNetworkWizards},
};

// The objects a resource file defines at its top level: dialogs, frames and pop-up menus.
std::vector<GwString> objectsOf(const QString& path)
{
    return topLevelObjects(path, {"dialog", "frame", "mainframe", "popup"});
}

class WiringTest : public AppTest {
protected:
    // What is wrong with the callbacks of every object of the file, one line each.
    std::vector<std::string> faults(const QString& file, std::set<std::string>& pendingSeen, int& bound)
    {
        std::vector<std::string> found;
        const std::string fileName = QFileInfo(file).fileName().toStdString();
        for (const GwString& name : objectsOf(file)) {
            GwCore* object = gw_def_mgr()->load(name);
            if (!object) {
                found.push_back(fileName + ": " + name.str() + " does not load");
                continue;
            }
            auto check = [&](GwCore* w) {
                for (int reason = GwCB_ACTIVATE; reason <= GwCB_TEXT_CHANGE; ++reason)
                    for (const GwCallback& cb : w->callbacks(static_cast<GwReason>(reason))) {
                        if (cb.name.isEmpty())
                            continue;
                        ++bound;
                        const std::string where =
                            fileName + ": " + name.str() + "/" + w->id().str() + ": " + cb.name.str();
                        if (!cb.func)
                            found.push_back(where + " is unknown");
                        else if (cb.func == &PendingCallback && !kStillPending.count(cb.name.str()))
                            found.push_back(where + " is pending");
                        else if (cb.func == &PendingCallback)
                            pendingSeen.insert(cb.name.str());
                    }
            };
            check(object);
            object->walk_through_children(check);
            gw_def_mgr()->free(name);
        }
        return found;
    }
};

}  // namespace

TEST_F(WiringTest, EveryCallbackOfEveryResourceFileIsBoundOrListedAsPending)
{
    RegisterResourceFiles(kDataDir);
    const QDir data(QString::fromStdString(kDataDir.str()));
    std::vector<std::string> found;
    std::set<std::string> pendingSeen;
    int bound = 0;
    for (const char* file : {"dxpdll.cgw", "dxpmain.cgw"}) {
        const auto more = faults(data.filePath(file), pendingSeen, bound);
        found.insert(found.end(), more.begin(), more.end());
    }
    // Each family's file as the document registers it: with the page table, one at a time.
    for (const QString& family : QDir(data.filePath("DevDescr")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString file = data.filePath("DevDescr/" + family + "/" + family + ".cgw");
        if (!QFileInfo::exists(file))
            continue;
        ASSERT_TRUE(gw_def_mgr()->use(GwString(file.toStdString())));
        ASSERT_TRUE(gw_def_mgr()->use_func_desc(g_PageFuncDesc));
        const auto more = faults(file, pendingSeen, bound);
        found.insert(found.end(), more.begin(), more.end());
        gw_def_mgr()->unuse(GwString(file.toStdString()));
    }
    EXPECT_GT(bound, 300);
    EXPECT_EQ(found, std::vector<std::string>{});

    // The tables themselves: a pending row is listed, a listed row is pending.
    for (const GwFuncDesc* table : {g_MainFuncDesc, g_DllFuncDesc})
        for (const GwFuncDesc* row = table; row->name; ++row)
            EXPECT_EQ(row->func == &PendingCallback, kStillPending.count(row->name) == 1) << row->name;
}

// The editor dialogs' rows used to be shadowed by pending rows of the library's table: the dialog
// opened, and neither OK nor Cancel answered.
TEST_F(WiringTest, StringEditorFromAPageFieldTakesOkAndCancel)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    CDlgHandler* root = doc()->GetPageRoot();
    ASSERT_NE(root, nullptr);
    root->ShowDialog("Edit Data Conf");
    CDlgHandler* page = root->FindPageByName("Edit Data Conf");
    ASSERT_NE(page, nullptr);
    GwCore* field = page->child("TFT");
    ASSERT_NE(field, nullptr);
    const GwString before = doc()->GetRepository()->value("TFT", false);

    auto edit = [&](const char* button) {
        bool shown = false;
        GwTest::script_dialog("EditStr", [&](GwCore* d) {
            shown = true;
            GwTest::type(d->child("Edit"), "Z");
            GwTest::click(d->child(button));
        });
        GwTest::key(field, 'A');
        EXPECT_TRUE(shown) << button;
        EXPECT_EQ(GwTest::pending_scripts("EditStr"), 0) << button;
    };
    edit("ID_CANCEL");
    EXPECT_EQ(doc()->GetRepository()->value("TFT", false), before);
    edit("ID_OK");
    const GwString after = doc()->GetRepository()->value("TFT", false);
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.contains("Z")) << after.str();
    EXPECT_EQ(field->text(), after);
    EXPECT_EQ(PendingCallbackNames(), std::vector<GwString>{});
}
