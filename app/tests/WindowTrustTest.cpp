// What the main window shows after the paths users took: no save question before a change, the
// page tree where View > Device tree says it is, the assistant's script only for the device that
// is connected, the one-field entries on the field the user is in, the settings editor's keys
// whole and its values editable, and the names of the device in front after a project upload.
// Each test that opens pages downloads afterwards and compares the device.

#include "AppFixture.h"

#include "app/AppConstants.h"
#include "app/CNetworkProject.h"
#include "kit/GwTree.h"
#include "pages/CDlgHandler.h"
#include "platform/testing/TestPaths.h"
#include "views/FileRepositoryInterface.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace apptest {
namespace {

class WindowTrustTest : public DeviceAppTest {
protected:
    void TearDown() override
    {
        qunsetenv("DXP_FAMILY");
        DeviceAppTest::TearDown();
    }

    // Every value the device holds, working and permanent, one "name=value" a line.
    std::string deviceState()
    {
        std::string state;
        m_server->withDevice([&](sim::SimDevice& d) { state = d.dump(); });
        // The mode and the channel are the device's state of the moment, not its settings.
        std::string settings;
        for (size_t start = 0; start < state.size();) {
            const size_t end = std::min(state.find('\n', start), state.size());
            const std::string line = state.substr(start, end - start);
            if (line.rfind("W ", 0) == 0 || line.rfind("P ", 0) == 0)
                settings += line + "\n";
            start = end + 1;
        }
        return settings;
    }

    // The download dialog answered with temporary storage.
    void downloadTemporary()
    {
        GwTest::answer_dialog(app::kDownloadModeDialog, app::kAnswerTemporary);
        ASSERT_TRUE(GwTest::click(child("TB_DF")));
    }

    // Empty when the page tree is shown as View > Device tree says: ticked, its docking frame and
    // tree on screen with the device's entry, and no page lying over it.
    std::string treeProblem()
    {
        GwCore* item = child("VIEW_DEVICE_TREE");
        if (!item || item->value() != 1)
            return "View > Device tree is not ticked";
        QWidget* window = m_frame->window()->widget();
        QWidget* dock = m_frame->DockingFrame() ? m_frame->DockingFrame()->widget() : nullptr;
        QWidget* tree = m_frame->Tree() ? m_frame->Tree()->widget() : nullptr;
        if (!dock || !dock->isVisible())
            return "the docking frame is hidden";
        if (!tree || !tree->isVisible() || tree->width() < 20 || tree->height() < 20)
            return "the tree is hidden or has no room";
        if (!m_frame->Tree()->root_count() || !doc()->GetDeviceEntry())
            return "the tree is empty";
        const QRect dockArea(dock->mapTo(window, QPoint(0, 0)), dock->size());
        if (!window->rect().contains(dockArea))
            return "the docking frame lies outside the window";
        QWidget* tabs = child("ID_TAB") ? child("ID_TAB")->widget() : nullptr;
        if (tabs && tabs->isVisible() && QRect(tabs->mapTo(window, QPoint(0, 0)), tabs->size()).intersects(dockArea))
            return "the pages lie over the tree";
        return {};
    }

    // The state without the lines of one parameter.
    static std::string without(const std::string& state, const std::string& name)
    {
        std::string kept;
        for (size_t start = 0; start < state.size();) {
            const size_t end = std::min(state.find('\n', start), state.size());
            const std::string line = state.substr(start, end - start);
            if (line.substr(1, name.size() + 1) != " " + name)  // "W LKX=..."
                kept += line + "\n";
            start = end + 1;
        }
        return kept;
    }

    bool boxShown(const GwString& text) const
    {
        const auto texts = boxTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    CDlgHandler* page(const char* name) { return doc()->GetPageRoot()->FindPageByName(name); }

    // Every page the tree offers, shown once.
    void openEveryPage()
    {
        std::vector<GwString> names;
        doc()->GetDeviceEntry()->walk([&](GwTreeEntry* e) {
            const GwString name = e->user_data().text();
            const CDlgHandler* shown = name.isEmpty() ? nullptr : page(name.c_str());
            if (shown && shown->is_valid() && e->text_colour() != "grey")
                names.push_back(name);
        });
        for (const GwString& name : names)
            doc()->GetPageRoot()->ShowDialog(name);
    }

    // What the user sees of the pages, one line per widget: the tab strip, the tab in front, the
    // tree's entries with their colours, and every widget of every page with its text, value,
    // selection and whether it is enabled and visible.
    std::vector<std::string> pagesAsSeen()
    {
        std::vector<std::string> seen;
        CDlgHandler* root = doc()->GetPageRoot();
        for (const GwString& name : root->ShownPages())
            seen.push_back("tab " + name.str());
        GwCore* front = child("ID_TAB") ? child("ID_TAB")->active_tab() : nullptr;
        seen.push_back("front " + (front ? front->id().str() : std::string("none")));
        doc()->GetDeviceEntry()->walk([&](GwTreeEntry* e) {
            seen.push_back("tree " + e->text().str() + " " + e->text_colour().str() +
                           (e->is_selected() ? " selected" : "") + (e->is_expanded() ? " open" : ""));
        });
        for (GwView* view : *root->GetPageList()) {
            GwCore* dialog = view ? view->dialog() : nullptr;
            if (!dialog)
                continue;
            const std::string prefix = view->GetDialogName().str() + "/";
            dialog->walk_through_children([&](GwCore* c) {
                seen.push_back(prefix + c->id().str() + " \"" + c->text().str() + "\" " + std::to_string(c->value()) +
                               " " + std::to_string(c->selected_item()) + (c->is_enabled() ? " on" : " off") +
                               (c->is_visible() ? " visible" : " hidden"));
            });
        }
        return seen;
    }

    // The lines of one that the other lacks, marked "-" and "+".
    static std::vector<std::string> lineDifferences(const std::vector<std::string>& was,
                                                    const std::vector<std::string>& is)
    {
        std::vector<std::string> diffs;
        for (const std::string& line : was)
            if (std::find(is.begin(), is.end(), line) == is.end())
                diffs.push_back("- " + line);
        for (const std::string& line : is)
            if (std::find(was.begin(), was.end(), line) == was.end())
                diffs.push_back("+ " + line);
        return diffs;
    }

    // The script opened through File > Open.
    void openScript(const GwString& file)
    {
        GwTest::queue_file(file);
        ASSERT_TRUE(GwTest::click(child("OPEN")));
        ASSERT_EQ(doc()->GetFileInterface()->get_filename(), file);
    }
};

// ---- a second start

TEST_F(WindowTrustTest, SecondStartWithThePagesOfTheFirstAsksNothingBeforeAChange)
{
    startDevice();
    writeIni({.immediateConnect = true});
    // The pages the first start ended with (the two pages whose own faults are mended elsewhere
    // left out).
    gb_InitMgr->WriteReg("LastShownDialogs",
                         "Edit Reading Conf;Edit Reading Pulse;Edit OPC;Edit Sensor Inputs;Edit Device Conf;"
                         "Edit Host Conf;Edit Result Outputs;Edit Data Conf;Edit Code Conf;Edit Code128;"
                         "Edit Distance Configurations;Edit Match Codes;Edit Extras;");
    const std::string before = deviceState();
    startProgram();
    ASSERT_NE(doc()->GetRepository(), nullptr);
    m_frame->UpdateTitle();
    EXPECT_EQ(m_frame->window()->title(), "DXPMain - [No File] ");
    EXPECT_EQ(doc()->GetRepository()->HasChanged(), 0);
    ASSERT_TRUE(GwTest::click(child("TB_UF")));
    ASSERT_TRUE(GwTest::click(child("FACTORY_DEFAULTS")));
    ASSERT_TRUE(GwTest::click(child("TB_UF")));
    EXPECT_EQ(boxTexts(), std::vector<GwString>{});
    downloadTemporary();
    EXPECT_EQ(deviceState(), before);
}

TEST_F(WindowTrustTest, SaveQuestionNamesTheScriptAndOnlyAnOpenProjectInWholeWords)
{
    startDevice();
    writeIni({.immediateConnect = true});
    startProgram();
    EwRepository& repository = *doc()->GetRepository();
    const GwString first = ErrorHandler::warning(51, 1) + "\n";
    auto ask = [&] {
        GwTest::reset();
        repository.SetChanged();
        GwTest::queue_answer(app::kAnswerNo);
        EXPECT_EQ(doc()->QuerySave(false), app::kAnswerNo);
        return GwTest::boxes().empty() ? GwString("<no box>") : GwTest::boxes().back().text;
    };
    EXPECT_EQ(ask(), first + "Save the changes in a new script file?");

    GwTest::queue_file(path("demo1.scl"));
    ASSERT_EQ(doc()->SaveAsFile(), 1);
    EXPECT_EQ(ask(), first + "Save the changes to the script " + path("demo1.scl") + "?");

    auto project = std::make_unique<CNetworkProject>();
    project->SetPath(path("plant.opj"));
    doc()->AdoptProject(std::move(project));
    EXPECT_EQ(ask(), first + "Save the changes to the script " + path("demo1.scl") + " of the project " +
                         path("plant.opj") + "?");
    repository.ResetChanged();
}

// ---- the page tree

TEST_F(WindowTrustTest, TreeStaysWhereViewSaysAfterAssistantOpenAndUploadAfterAPowerCycle)
{
    startDevice();
    writeIni({.immediateConnect = true});
    gb_InitMgr->WriteReg("AssistantProgram", DXPASSISTANT_DEMO_PROGRAM);
    startProgram();
    ASSERT_EQ(treeProblem(), "");
    for (int run = 1; run <= 2; ++run) {
        ASSERT_TRUE(GwTest::click(child("START_ASSISTANT")));
        EXPECT_EQ(treeProblem(), "") << "after the assistant, run " << run;
    }
    doc()->GetRepository()->ResetChanged();
    GwTest::queue_file(path("demo1.scl"));
    ASSERT_EQ(doc()->SaveAsFile(), 1);
    for (int run = 1; run <= 3; ++run) {
        GwTest::queue_file(path("demo1.scl"));
        ASSERT_TRUE(GwTest::click(child("OPEN")));
        EXPECT_EQ(treeProblem(), "") << "after File > Open, run " << run;
    }
    m_server->powerCycle();
    ASSERT_TRUE(GwTest::click(child("TB_UF")));
    EXPECT_EQ(treeProblem(), "") << "after the upload that follows a power cycle";
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});

    // Unticked it goes, ticked it comes back.
    ASSERT_TRUE(GwTest::click(child("VIEW_DEVICE_TREE")));
    EXPECT_EQ(child("VIEW_DEVICE_TREE")->value(), 0);
    EXPECT_FALSE(m_frame->DockingFrame()->widget()->isVisible());
    ASSERT_TRUE(GwTest::click(child("VIEW_DEVICE_TREE")));
    EXPECT_EQ(treeProblem(), "");
}

// ---- scripts of the device type in front

// File > Open and the assistant keep the pages of the same device type, tabs and all, and show
// the new values exactly as pages built afresh for the same script do.
TEST_F(WindowTrustTest, OpenAndAssistantWithEveryPageOpenShowWhatFreshPagesShow)
{
    startDevice();
    writeIni({.immediateConnect = true, .askForSave = false});
    gb_InitMgr->WriteReg("AssistantProgram", DXPASSISTANT_DEMO_PROGRAM);
    startProgram();
    ASSERT_NE(doc()->GetPageRoot(), nullptr);
    openEveryPage();
    ASSERT_GT(doc()->GetPageRoot()->ShownPages().size(), 20u);
    GwTest::queue_file(path("device.scl"));
    ASSERT_EQ(doc()->SaveAsFile(), 1);
    CDlgHandler* root = doc()->GetPageRoot();
    root->ShowDialog(root->ShownPages().front());  // where a script opened puts the user
    const std::vector<std::string> before = pagesAsSeen();

    ASSERT_TRUE(GwTest::click(child("START_ASSISTANT")));
    ASSERT_EQ(doc()->GetRepository()->value("LTW", true), "1500");
    EXPECT_EQ(doc()->GetPageRoot(), root) << "the assistant built the pages again";
    const std::vector<std::string> afterAssistant = pagesAsSeen();
    EXPECT_NE(afterAssistant, before) << "the pages do not show the assistant's values";
    GwTest::queue_file(path("assistant.scl"));
    ASSERT_EQ(doc()->SaveAsFile(), 1);

    openScript(path("device.scl"));
    EXPECT_EQ(doc()->GetPageRoot(), root) << "File > Open built the pages again";
    EXPECT_EQ(lineDifferences(before, pagesAsSeen()), std::vector<std::string>{});
    EXPECT_FALSE(doc()->GetRepository()->HasChanged());
    openScript(path("assistant.scl"));
    const std::vector<std::string> kept = pagesAsSeen();
    EXPECT_EQ(kept, afterAssistant);

    // Pages built afresh for the same script, with the tabs of the last run shown again.
    ASSERT_TRUE(doc()->CloseFile());
    openScript(path("assistant.scl"));
    EXPECT_NE(doc()->GetPageRoot(), root);
    EXPECT_EQ(pagesAsSeen(), kept);
    EXPECT_FALSE(doc()->GetRepository()->HasChanged());

    // The values shown are the values that reach the device.
    downloadTemporary();
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});
}

// A script of the type in front whose parameters cannot be read leaves the pages showing what the
// document holds (the factory defaults), not a value of the document before it.
TEST_F(WindowTrustTest, ScriptThatCannotBeReadLeavesPagesShowingTheDefaults)
{
    writeIni({.askForSave = false});
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    openEveryPage();
    CDlgHandler* root = doc()->GetPageRoot();
    root->ShowDialog(root->ShownPages().front());
    const std::vector<std::string> defaults = pagesAsSeen();
    const GwString was = doc()->GetRepository()->value("LKM", true);
    ASSERT_TRUE(doc()->GetRepository()->set_value("LKM", was == "1" ? "2" : "1", true));
    doc()->ReadViews();
    const std::vector<std::string> changed = pagesAsSeen();
    ASSERT_EQ(changed.size(), defaults.size());
    ASSERT_NE(changed, defaults) << "the changed value is on no page";

    QFile script(m_dir.filePath("no-parameters.scl"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("[Norv AG, Script DXP Language]\n[DXP_Type_Target]\nType=73x\n");
    script.close();
    GwTest::queue_file(path("no-parameters.scl"));
    EXPECT_EQ(doc()->ReadFromFile(child("OPEN")), 0);
    EXPECT_EQ(doc()->GetPageRoot(), root);
    const std::vector<std::string> after = pagesAsSeen();
    ASSERT_EQ(after.size(), defaults.size());
    for (size_t i = 0; i < defaults.size(); ++i) {
        if (changed[i] != defaults[i]) {
            EXPECT_EQ(after[i], defaults[i]) << "the page still shows the document before the script";
        }
    }
}

// ---- the assistant on the camera's quick start

TEST_F(WindowTrustTest, ConnectOnTheCameraQuickStartLoadsOnlySettingsOfTheCamera)
{
    startDevice("MPT17x");
    writeIni({.immediateConnect = true});
    gb_InitMgr->WriteReg("AssistantProgram", DXPASSISTANT_DEMO_PROGRAM);
    startProgram();
    ASSERT_EQ(doc()->GetInterface()->GetDeviceName(), "MPT175");
    CDlgHandler* quickstart = page("Edit Quickstart");
    ASSERT_NE(quickstart, nullptr);
    const std::string before = deviceState();
    const GwString lkx = doc()->GetRepository()->value("LKX", true);

    // The demo assistant of a line-scanner run: the user refuses its script, the camera's stays.
    GwTest::queue_answer(app::kAnswerNo);
    ASSERT_TRUE(GwTest::click(quickstart->child("BT_CONNECT")));
    EXPECT_TRUE(boxShown(ErrorHandler::GetStr(108, "Warnings", "DXP73x", "MPT175"))) << ::testing::PrintToString(boxTexts());
    EXPECT_EQ(doc()->GetInterface()->GetDeviceName(), "MPT175");
    EXPECT_EQ(child("DEVICE_SPECIFIC")->text(), GwString("&MPT175"));
    EXPECT_EQ(doc()->GetRepository()->value("LKX", true), lkx);
    EXPECT_EQ(treeProblem(), "");
    downloadTemporary();
    EXPECT_EQ(deviceState(), before);

    // The assistant of a camera run: its values reach the camera exactly.
    GwTest::reset();
    qputenv("DXP_FAMILY", "MPT17x");
    quickstart = page("Edit Quickstart");
    ASSERT_NE(quickstart, nullptr);
    ASSERT_TRUE(GwTest::click(quickstart->child("BT_CONNECT")));
    EXPECT_EQ(boxTexts(), std::vector<GwString>{});
    EXPECT_EQ(doc()->GetInterface()->GetDeviceName(), "MPT175");
    EXPECT_EQ(treeProblem(), "");
    downloadTemporary();
    for (const auto& [name, value] : {std::pair{"LKX", "0150"}, {"LTW", "1500"}, {"SZE", "0"}})
        EXPECT_EQ(simValue(name), value) << name;
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});
}

// ---- the one-field entries

TEST_F(WindowTrustTest, OneFieldEntriesTakeTheFieldInFocusOrSayWhatToDo)
{
    startDevice();
    writeIni({.immediateConnect = true});
    startProgram();
    GwTest::reset();
    const std::string before = deviceState();

    // No field yet: the entry says what to do and sends nothing.
    const size_t quiet = telegrams().size();
    ASSERT_TRUE(GwTest::click(child("ID_DOWNLOAD_ONE_PARAMETER")));
    EXPECT_EQ(boxTexts(), std::vector<GwString>{ErrorHandler::GetStr(150, "SetupInfos", "Download one parameter")});
    EXPECT_EQ(telegrams().size(), quiet);

    doc()->GetPageRoot()->ShowDialog("Edit Reading Conf");
    CDlgHandler* readingConf = page("Edit Reading Conf");
    ASSERT_NE(readingConf, nullptr);
    GwCore* field = readingConf->child("LKX");
    ASSERT_NE(field, nullptr);
    field->set_focus();
    field->set_text(GwString());
    GwTest::type(field, "456");
    GwTest::reset();
    ASSERT_TRUE(GwTest::click(child("ID_DOWNLOAD_ONE_PARAMETER")));
    EXPECT_EQ(boxTexts(), std::vector<GwString>{});
    EXPECT_EQ(simValue("LKX"), "0456");

    m_server->withDevice([](sim::SimDevice& d) { d.setValue("LKX", "0789"); });
    ASSERT_TRUE(GwTest::click(child("ID_UPLOAD_ONE_PARAMETER")));
    EXPECT_EQ(field->text(), "789");

    // Right on the field: the program's pop-up only, never Qt's edit menu behind it.
    bool qtMenu = false;
    QTimer::singleShot(300, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            qtMenu = true;
            popup->close();
        }
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), field->widget()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(field->widget(), &menuEvent);
    EXPECT_FALSE(qtMenu);

    // Nothing but that field changed on the device, and a download sends what the pages show.
    downloadTemporary();
    EXPECT_EQ(simValue("LKX"), "0789");
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});
    EXPECT_EQ(without(deviceState(), "LKX="), without(before, "LKX="));
}

// As the user does it: a click into the field, then the entry chosen with the mouse in the menu
// bar's Device menu: neither the bar nor the window behind it may take the field's focus.
TEST_F(WindowTrustTest, OneFieldEntriesFromTheMenuBarTakeTheFieldClickedInto)
{
    startDevice();
    writeIni({.immediateConnect = true});
    startProgram();
    const std::string before = deviceState();
    doc()->GetPageRoot()->ShowDialog("Edit Reading Conf");
    QWidget* window = m_frame->window()->widget()->window();
    GwCore* field = page("Edit Reading Conf")->child("LKX");
    ASSERT_NE(field, nullptr);
    QMenuBar* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    auto* menu = qobject_cast<QMenu*>(child("ID_DEVICE_MENU")->widget());
    ASSERT_NE(menu, nullptr);
    auto choose = [&](const char* text) {
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(menu->isVisible());
        for (QAction* entry : menu->actions())
            if (entry->text() == text)
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
        menu->close();
    };

    struct Case {
        const char* entry;
        const char* typed;  // into the field first, or nothing
        const char* device;  // the device's value before the entry
        const char* shown;  // the field afterwards
        const char* after;  // the device's value afterwards
    };
    const Case cases[] = {
        {"Upload one parameter", nullptr, "0789", "789", "0789"},
        {"Download one parameter", "456", "0789", "456", "0456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        m_server->withDevice([&](sim::SimDevice& d) { d.setValue("LKX", c.device); });
        QTest::mouseClick(field->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        if (c.typed) {
            field->set_text(GwString());
            GwTest::type(field, c.typed);
        }
        GwTest::reset();
        choose(c.entry);
        EXPECT_EQ(boxTexts(), std::vector<GwString>{});
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_EQ(simValue("LKX"), c.after);
    }

    downloadTemporary();
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});
    EXPECT_EQ(without(deviceState(), "LKX="), without(before, "LKX="));
}

// A value typed into Tools > Extended options (double click or F2, type, Enter) reaches the ini
// file at OK and is what the program takes at its next start.
TEST_F(WindowTrustTest, ExtendedOptionsEditedValuesReachTheIniAndSurviveARestart)
{
    writeIni({});
    startProgram();
    bool whole = false;
    bool doubleClickEdits = false;
    bool f2Edits = false;
    GwTest::script_dialog(app::kEditInitFileDialog, [&](GwCore* dialog) {
        GwCore* list = dialog->child("LIST");
        auto* tree = qobject_cast<QTreeWidget*>(list->widget());
        ASSERT_NE(tree, nullptr);
        const int immediate = list->item_position_column0("ImmediateConnect");
        ASSERT_GE(immediate, 0);
        whole = tree->columnWidth(0) >= tree->fontMetrics().horizontalAdvance("ImmediateConnect");
        // The open editor: a closed one lingers hidden until its deferred deletion.
        auto editor = [&]() -> QLineEdit* {
            for (QLineEdit* e : tree->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible())
                    return e;
            return nullptr;
        };
        // Enter commits through the event loop, as it does for the user.
        auto typeAndEnter = [&](const char* text) {
            editor()->setText(text);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(editor(), &enter);
            QApplication::processEvents();
        };

        // A double click on the value opens its editor, which survives the row's selection.
        const int standard = list->item_position_column0("TimeoutStandard");
        ASSERT_GE(standard, 0);
        QTreeWidgetItem* item = tree->topLevelItem(standard);
        emit tree->itemClicked(item, 1);
        emit tree->itemDoubleClicked(item, 1);
        doubleClickEdits = editor() && editor()->isVisible();
        if (doubleClickEdits)
            typeAndEnter("4321;");
        // F2 on the selected row opens the value's editor too.
        const int slow = list->item_position_column0("TimeoutLong");
        ASSERT_GE(slow, 0);
        GwTest::pick_row(list, slow);
        tree->setCurrentItem(tree->topLevelItem(slow));
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(tree, &f2);
        f2Edits = editor() && editor()->isVisible();
        if (f2Edits)
            typeAndEnter("5432;");
        EXPECT_EQ(list->item_text(standard, 1), "4321;");
        EXPECT_EQ(list->item_text(slow, 1), "5432;");
        GwTest::click(dialog->child("ID_OK"));
    });
    ASSERT_TRUE(GwTest::click(child("EXTENDED_OPTIONS")));
    EXPECT_EQ(GwTest::pending_scripts(app::kEditInitFileDialog), 0);
    EXPECT_TRUE(whole);
    EXPECT_TRUE(doubleClickEdits);
    EXPECT_TRUE(f2Edits);

    // The file holds the typed values, and only where they belong.
    QFile ini(path("dxpmain.ini").toQString());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray written = ini.readAll();
    ini.close();
    EXPECT_TRUE(written.contains("\nTimeoutStandard=4321;\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("\nTimeoutLong=5432;\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("\nTimeoutStandardPlus=1000;\n")) << written.toStdString();

    // A restart through the program's start-up reads them back (the values in memory set back first).
    m_frame.reset();
    gw_def_mgr()->reset();
    gb_InitMgr->SetTimeoutStandard(1000);
    gb_InitMgr->SetTimeoutLong(1000);
    startProgram();
    EXPECT_EQ(gb_InitMgr->TimeoutStandard(), 4321u);
    EXPECT_EQ(gb_InitMgr->TimeoutLong(), 5432u);
    GwString shown;
    GwTest::script_dialog(app::kEditInitFileDialog, [&](GwCore* dialog) {
        GwCore* list = dialog->child("LIST");
        shown = list->item_text(list->item_position_column0("TimeoutStandard"), 1) + " " +
                list->item_text(list->item_position_column0("TimeoutLong"), 1);
        GwTest::click(dialog->child("ID_CANCEL"));
    });
    ASSERT_TRUE(GwTest::click(child("EXTENDED_OPTIONS")));
    EXPECT_EQ(shown, "4321; 5432;");
}

// ---- a project upload

TEST_F(WindowTrustTest, AfterAProjectUploadPageMenuAndStatusBarNameTheMemberInFront)
{
    startDevice("WQE755", {{"01", "DXP73x"}, {"02", "MPT17x"}});
    writeIni({});
    startProgram();
    GwTest::script_dialog("CreateNewProject", [](GwCore* dialog) {
        GwCore* list = dialog->child("ID_SELECT");
        for (int i = 0; i < list->item_count(); ++i)
            if (list->item_text(i) == ErrorHandler::GetStr(103, "SetupInfos"))
                list->select_item(i);
        GwTest::click(dialog->child("ID_OK"));
    });
    GwTest::queue_file(path("plant.opj"));
    GwTest::answer_dialog("ProjectDlg", 6);
    ASSERT_TRUE(GwTest::click(child("ID_PRJ_DETECT")));
    ASSERT_NE(doc()->GetProject(), nullptr);
    // What the window names: the page tree's device, the device menu, the status bar's device.
    auto names = [&] {
        const GwString page = doc()->GetDeviceEntry() ? doc()->GetDeviceEntry()->text() : GwString("<none>");
        GwString menu = child("DEVICE_SPECIFIC")->text();
        menu.replaceAll("&", "");
        return page.str() + " | " + menu.str() + " | " + child("VERSION_LABEL")->text().str();
    };
    for (const char* member : {"Member 02", "Member 01"}) {
        ASSERT_TRUE(GwTest::click(child("ID_DEVICE")->child(member))) << member;
        const std::string picked = names();
        GwTest::script_dialog("Project Result", [](GwCore* dialog) { GwTest::click(dialog->child("ID_CLOSE")); });
        ASSERT_TRUE(GwTest::click(child("ID_PRJ_UPLOAD")));
        EXPECT_EQ(names(), picked) << member;
        EXPECT_EQ(treeProblem(), "") << member;
        EXPECT_EQ(child("ID_DEVICE")->child(member)->value(), 1) << member;
    }
}

// ---- operating data

TEST_F(WindowTrustTest, OperatingDataOfTheControllerShowItsOwnAndItsScannersIdentity)
{
    startDevice("KWR755");
    writeIni({.immediateConnect = true});
    startProgram();
    ASSERT_EQ(doc()->GetInterface()->GetFamilyName(), "KWR755");
    const std::string before = deviceState();
    std::map<std::string, std::string> shown;
    bool online = false;
    GwTest::script_dialog("Operating Data KWR755", [&](GwCore* dialog) {
        online = dialog->child("LBL_ONLINE")->is_visible();
        for (const char* name : {"{00}IDt", "{01}IDt", "{02}IDt", "{00}IDv", "{00}DDt"})
            shown[name] = dialog->child(name)->text().str();
        GwTest::click(dialog->child("ID_OK"));
    });
    ASSERT_TRUE(GwTest::click(child("OPERATING_DATA")));
    EXPECT_EQ(GwTest::pending_scripts("Operating Data KWR755"), 0);
    EXPECT_TRUE(online);
    EXPECT_EQ(shown["{00}IDt"].substr(0, 6), "KWR755");
    EXPECT_EQ(shown["{01}IDt"].substr(0, 6), "DXP715");
    EXPECT_EQ(shown["{02}IDt"].substr(0, 6), "DXP715");
    EXPECT_EQ(shown["{00}IDv"], "V2.10");
    EXPECT_EQ(shown["{00}DDt"], "000000");
    EXPECT_EQ(boxTexts(), std::vector<GwString>{});
    downloadTemporary();
    EXPECT_EQ(deviceState(), before);
}

}  // namespace
}  // namespace apptest
