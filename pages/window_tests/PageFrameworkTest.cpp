// The page framework through the real main window: the factory's list, the page tree, tabs in tree
// order with close and back, the pages shown at the end of a run, the rule language, the control
// pop-up's information text and the guarded page callbacks. The family file is a small fixture
// put in place of the DXP73x one.

#include "app/tests/AppFixture.h"
#include "platform/testing/TestPaths.h"

#include "kit/GwTree.h"
#include "pages/AutoFocusPages.h"
#include "pages/CAutoSetupFinishDlg.h"
#include "pages/CBckgrndDlgMgr.h"
#include "pages/CEditAssignmentTable.h"
#include "pages/CEditDistanceConfiguration.h"
#include "pages/CEditDynamicCharacteristics.h"
#include "pages/CEditQuickstart.h"
#include "pages/CPageCodeVerification.h"
#include "pages/CPageReadingConf.h"
#include "pages/CanIoPages.h"
#include "pages/CodeConfPages.h"
#include "pages/CodeTypePages.h"
#include "pages/DevicePages.h"
#include "pages/ExtraCodeSettingsPages.h"
#include "pages/ExtrasImageAcqPages.h"
#include "pages/FieldBusPages.h"
#include "pages/HostDataPages.h"
#include "pages/ImageAcqPages.h"
#include "pages/ImageProcessingPages.h"
#include "pages/MatchCodePages.h"
#include "pages/NetworkPages.h"
#include "pages/OdetDialogMgr.h"
#include "pages/OutputPages.h"
#include "pages/ReadingPulsePages.h"
#include "pages/TwoDCodePages.h"
#include "pages/CCommandHandler.h"
#include "pages/CDlgHandler.h"
#include "pages/CStringStack.h"
#include "pages/PageFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QSet>

#include <functional>
#include <typeindex>

using namespace apptest;

namespace {

const QString kFixtures = testpaths::Join(DXP_SOURCE_DIR, "/pages/tests/data/");

class PageFrameworkTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        writeIni({});
        g_PageHistory.Clear();
        GwClearInterpreterLog();
    }

    // The program's data with the DXP73x family file replaced by a fixture.
    GwString dataWith(const char* fixture)
    {
        const QString root = m_dir.filePath("data");
        const QString familyDir = root + "/DevDescr/DXP73x";
        EXPECT_TRUE(QDir().mkpath(familyDir));
        for (const char* file : {"dxpmain.cgw", "dxpdll.cgw", "txts.ngw", "statrepo.ini", "cmdtxt.ngw"})
            QFile::copy(QString::fromStdString((kDataDir + "/" + file).str()), root + "/" + file);
        const QDir source(QString::fromStdString((kDataDir + "/DevDescr/DXP73x").str()));
        for (const QString& file : source.entryList(QDir::Files))
            if (file != "DXP73x.cgw")
                QFile::copy(source.filePath(file), familyDir + "/" + file);
        QFile::copy(kFixtures + fixture, familyDir + "/DXP73x.cgw");
        return GwString(root.toStdString());
    }

    void startWith(const char* fixture, const char* shown = "")
    {
        gb_InitMgr->WriteReg("LastShownDialogs", shown);
        startProgram(GwString(), dataWith(fixture));
        ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
        g_PageHistory.Clear();
    }

    CDlgHandler* root() const { return doc()->GetPageRoot(); }
    GwCore* tabs() const { return child("ID_TAB"); }
    CDlgHandler* page(const char* name) const { return root()->FindPageByName(name); }
    GwCore* widget(const char* pageName, const char* name) const { return page(pageName)->child(name); }

    // The considered tab pages, left to right.
    std::vector<GwString> tabNames() const
    {
        std::vector<GwString> names;
        for (int i = 0; i < tabs()->child_count(); ++i)
            if (GwCore* c = tabs()->nth_child(i); c->is_a(GwKind::TabPage) && c->is_considered())
                names.push_back(c->id());
        return names;
    }
    GwString activeTab() const { return tabs()->active_tab() ? tabs()->active_tab()->id() : GwString(); }

    GwTreeEntry* entry(const GwString& name) const
    {
        GwTreeEntry* found = nullptr;
        doc()->GetDeviceEntry()->walk([&](GwTreeEntry* e) {
            if (!found && e->user_data().text() == name)
                found = e;
        });
        return found;
    }
};

}  // namespace

TEST_F(PageFrameworkTest, FactoryListsEveryPageInOrderWithTheirDialogsWhereTheFileHasThem)
{
    startWith("Pages.cgw");
    const DynVwPtrArray* list = root()->GetPageList();
    ASSERT_EQ(list->size(), 1 + kPageFactoryCount + 1);
    EXPECT_EQ(list->at(0)->GetDialogName(), "ParentDialog");
    for (int i = 0; i < kPageFactoryCount; ++i)
        EXPECT_EQ(list->at(i + 1)->GetDialogName(), kPageFactory[i].dialogName);
    // Each row is an object of its own class, exactly (no page stands in for another).
    const std::vector<std::pair<const char*, std::type_index>> classes = {
#define PAGE_CLASS(cls, dialog) {#cls, typeid(cls)},
#include "pages/PageClasses.inc"
#undef PAGE_CLASS
    };
    ASSERT_EQ(classes.size(), static_cast<size_t>(kPageFactoryCount));
    for (int i = 0; i < kPageFactoryCount; ++i) {
        GwView* view = list->at(i + 1);
        EXPECT_EQ(std::type_index(typeid(*view)), classes[i].second) << classes[i].first;
        EXPECT_STREQ(kPageFactory[i].className, classes[i].first);
    }
    EXPECT_NE(dynamic_cast<CAutoSetupFinishDlg*>(list->at(kPageFactoryCount + 1)), nullptr);
    EXPECT_EQ(list->at(kPageFactoryCount)->GetDialogName(), "Edit Network");
    EXPECT_EQ(list->at(kPageFactoryCount + 1)->GetDialogName(), "AutoSetup_Finish");
    EXPECT_TRUE(root()->HasPages());
    EXPECT_TRUE(page("Edit Reading Conf")->is_valid());
    EXPECT_FALSE(page("Edit Code Conf")->is_valid());  // listed, without dialog
    EXPECT_NE(root()->GetExtraCommands(), nullptr);
    // The bindings of the rows: the widgets the dialog has.
    EXPECT_EQ(page("Edit Reading Pulse")->ctrlSize(), 3);
}

TEST_F(PageFrameworkTest, FamilyFileWithoutParentDialogIsFatalAndShowsNothing)
{
    startWith("NoParent.cgw", "Edit Reading Conf;");
    EXPECT_EQ(boxTexts(), std::vector<GwString>{"Fatal error !\nInvalid device description found!"});
    EXPECT_FALSE(root()->HasPages());
    EXPECT_EQ(root()->GetParentDialog(), nullptr);
    EXPECT_EQ(doc()->GetDeviceEntry()->child_count(), 0);
    EXPECT_TRUE(tabNames().empty());
}

TEST_F(PageFrameworkTest, TreeCarriesLabelsIconsAndSubTrees)
{
    startWith("Pages.cgw");
    struct Case {
        const char* page;
        const char* label;
        const char* icon;
        const char* parent;
    } cases[] = {
        {"Edit Reading Conf", "A reading", "PI_READINGCONF", ""},
        {"Edit Host Conf", "C host", "", ""},  // an icon the program lacks: no icon
        {"Edit Auto Focus Limits", "Limits", "PI_AUTOFOCUS", "Edit Auto Focus"},
        {"Edit Auto Focus Optimizations", "Optimizations", "", "Edit Auto Focus Limits"},
        {"Edit Code Conf", "Listed without dialog", "PI_CODECONF", ""},
    };
    for (const Case& c : cases) {
        GwTreeEntry* e = entry(c.page);
        ASSERT_NE(e, nullptr) << c.page;
        EXPECT_EQ(e->text(), c.label);
        EXPECT_EQ(e->bitmap(), c.icon) << c.page;
        EXPECT_EQ(e->parent()->user_data().text(), c.parent) << c.page;
    }
    EXPECT_EQ(doc()->GetDeviceEntry()->child_count(), 7);
}

TEST_F(PageFrameworkTest, TabsFollowTheTreeAndCloseAndShowBringTheSameTabBack)
{
    startWith("Pages.cgw");
    for (const char* name : {"Edit Data Conf", "Edit Device Conf", "Edit Reading Conf", "Edit Host Conf"})
        root()->ShowDialog(name);
    EXPECT_EQ(tabNames(), (std::vector<GwString>{"Edit Reading Conf", "Edit Device Conf", "Edit Host Conf",
                                                 "Edit Data Conf"}));
    EXPECT_EQ(activeTab(), "Edit Host Conf");
    EXPECT_EQ(tabs()->indent(), 32);

    // Nothing for a page without tree entry, a listed page without dialog, an unknown name.
    for (const char* name : {"Edit Extras", "Edit Code Conf", "No such page"}) {
        root()->ShowDialog(name);
        EXPECT_EQ(tabNames().size(), 4u) << name;
    }

    GwCore* hostTab = tabs()->child("Edit Host Conf");
    ASSERT_TRUE(GwTest::click(tabs()->child("CLOSE_BUTTON")));
    EXPECT_EQ(tabNames(), (std::vector<GwString>{"Edit Reading Conf", "Edit Device Conf", "Edit Data Conf"}));
    EXPECT_EQ(activeTab(), "Edit Device Conf");
    root()->ShowDialog("Edit Host Conf");
    EXPECT_EQ(tabs()->child("Edit Host Conf"), hostTab);
    EXPECT_EQ(activeTab(), "Edit Host Conf");
    EXPECT_EQ(tabNames().size(), 4u);

    // The frame's tree handler opens pages, but not grey ones.
    root()->SetTreeEntryColour("Edit Auto Focus", false);
    EXPECT_EQ(entry("Edit Auto Focus Limits")->text_colour(), "grey");  // direct children too
    ASSERT_TRUE(GwTest::activate_entry(entry("Edit Auto Focus")));
    EXPECT_EQ(activeTab(), "Edit Host Conf");
    ASSERT_TRUE(GwTest::activate_entry(entry("Edit Auto Focus Optimizations")));
    EXPECT_EQ(activeTab(), "Edit Auto Focus Optimizations");
}

// A right click on a tree entry selects it and runs the tree's menu; closing a page leaves its entry
// and every entry below it unselected and collapsed.
TEST_F(PageFrameworkTest, TreeMenuOnRightClickAndClosedPagesLeaveTheirEntriesUnselected)
{
    startWith("Pages.cgw");
    GwTreeEntry* focus = entry("Edit Auto Focus");
    ASSERT_NE(focus->popup(), nullptr);
    EXPECT_EQ(focus->popup()->id(), "TREE_POPUP");
    GwTest::queue_popup_choice("ID_TREE_HELP");
    ASSERT_TRUE(GwTest::right_click_entry(entry("Edit Host Conf")));
    EXPECT_TRUE(entry("Edit Host Conf")->is_selected());
    ASSERT_EQ(GwInterpreterLog().size(), 1u);
    EXPECT_EQ(GwInterpreterLog()[0].script, "tree help");
    ASSERT_TRUE(GwTest::right_click_entry(entry("Edit Data Conf")));  // nothing queued: no choice
    EXPECT_EQ(GwInterpreterLog().size(), 1u);
    EXPECT_TRUE(entry("Edit Data Conf")->is_selected());

    root()->ShowDialog("Edit Auto Focus Optimizations");
    focus->expand();
    entry("Edit Auto Focus Limits")->expand();
    ASSERT_TRUE(entry("Edit Auto Focus Optimizations")->is_selected());
    root()->ClosePage("Edit Auto Focus");
    for (const char* name : {"Edit Auto Focus", "Edit Auto Focus Limits", "Edit Auto Focus Optimizations"})
        EXPECT_FALSE(entry(name)->is_selected()) << name;
    EXPECT_FALSE(focus->is_expanded());
    root()->ShowDialog("Edit Host Conf");
    root()->ClosePage("Edit Host Conf");
    EXPECT_FALSE(entry("Edit Host Conf")->is_selected());
}

TEST_F(PageFrameworkTest, BackWalksTheHistoryOfAtMostHundredPages)
{
    startWith("Pages.cgw", "Edit Reading Conf;");
    root()->ShowDialog("Edit Device Conf");
    GwCore* back = tabs()->child("BACK_BUTTON");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->is_enabled());  // nothing recorded before this page
    // BACK with one recorded name keeps it and shows nothing new.
    ASSERT_EQ(g_PageHistory.Size(), 1);
    root()->OnBackButton(back, nullptr, GwUD());
    EXPECT_EQ(g_PageHistory.Size(), 1);
    EXPECT_EQ(activeTab(), "Edit Device Conf");

    root()->ShowDialog("Edit Host Conf");
    EXPECT_TRUE(back->is_enabled());
    ASSERT_TRUE(GwTest::click(back));
    EXPECT_EQ(activeTab(), "Edit Device Conf");
    EXPECT_EQ(g_PageHistory.Size(), 1);

    // 101 shows: the history keeps the first 100.
    g_PageHistory.Clear();
    const char* pair[] = {"Edit Reading Conf", "Edit Device Conf"};
    for (int i = 0; i < 101; ++i)
        root()->ShowDialog(pair[i % 2]);
    EXPECT_EQ(g_PageHistory.Size(), 100);
    EXPECT_EQ(activeTab(), "Edit Reading Conf");
    ASSERT_TRUE(GwTest::click(back));  // drops the 100th record, shows the 99th
    EXPECT_EQ(activeTab(), "Edit Reading Conf");
    EXPECT_EQ(g_PageHistory.Size(), 98);
    root()->ShowDialog("Edit Host Conf");
    EXPECT_EQ(g_PageHistory.Size(), 99);
}

TEST_F(PageFrameworkTest, ShownPagesComeBackAtTheNextStart)
{
    // No stored list: the six defaults, of which this family shows four, the first one active.
    gb_InitMgr->SetSettingsFile(path("DXPSetup.ini"));
    startProgram(GwString(), dataWith("Pages.cgw"));
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    EXPECT_EQ(tabNames(), (std::vector<GwString>{"Edit Reading Conf", "Edit Device Conf", "Edit Host Conf",
                                                 "Edit Data Conf"}));
    EXPECT_EQ(activeTab(), "Edit Reading Conf");

    root()->ClosePage("Edit Device Conf");
    root()->ShowDialog("Edit Auto Focus Limits");
    // The program ends and stores the list, in page-list order (the settings store quotes a text
    // with ";").
    m_frame.reset();
    ErrorHandler::reset();
    DeleteStaticRepo();
    gw_def_mgr()->reset();
    EXPECT_EQ(readByConfigparser(path("DXPSetup.ini"), "Settings", "LastShownDialogs"),
              "LastShownDialogs=\"Edit Reading Conf;Edit Auto Focus Limits;Edit Host Conf;Edit Data Conf;\"");

    // Another program rewrites the list; the next device type shows it, its first page active.
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import configparser,sys\n"
                  "c=configparser.ConfigParser(interpolation=None); c.optionxform=str\n"
                  "c.read(sys.argv[1])\n"
                  "c['Settings']['LastShownDialogs']='\"Edit Data Conf;;Edit Auto Focus;\"'\n"
                  "c.write(open(sys.argv[1],'w'))",
                  QString::fromStdString(path("DXPSetup.ini").str())});
    ASSERT_TRUE(python.waitForFinished(20000));
    ASSERT_EQ(python.exitCode(), 0);
    gb_InitMgr->SetSettingsFile(path("DXPSetup.ini"));  // read afresh
    startProgram(GwString(), dataWith("Pages.cgw"));
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    EXPECT_EQ(tabNames(), (std::vector<GwString>{"Edit Data Conf", "Edit Auto Focus"}));
    EXPECT_EQ(activeTab(), "Edit Data Conf");
}

TEST_F(PageFrameworkTest, RulesEnableAndDisableControlsAndPages)
{
    startWith("Pages.cgw", "Edit Reading Pulse;Edit Auto Focus Limits;Edit Reading Pulse;");
    CDlgHandler* a = page("Edit Reading Pulse");
    GwCore* combo = widget("Edit Reading Pulse", "LTQ");
    GwCore* toggle = widget("Edit Reading Pulse", "LTL");
    GwCore* far = widget("Edit Reading Pulse", "FAR");
    ASSERT_GT(combo->item_count(), 2);
    struct Case {
        const char* name;
        GwCore* firing;
        int comboItem;
        const char* rules;
        bool farEnabled;
    } cases[] = {
        {"combo third item holds", combo, 2, "IfValue(2)Enable(FAR)", true},
        {"combo first item does not", combo, 0, "IfValue(2)Enable(FAR)", false},
        {"blank before the verb", combo, 2, "IfValue(2) Enable(FAR)", false},
        {"unconditional, empty lines skipped", toggle, 0, "\n\nEnable(FAR)\n", true},
        {"disabling the firing widget ends the script", toggle, 0, "Disable(LTL)\nEnable(FAR)", false},
        {"unknown words do nothing", toggle, 0, "Show(FAR)\nenable(FAR)\n Enable(FAR)", false},
        {"argument in the last parentheses", toggle, 0, "Enable(LTQ)(FAR)", true},
        {"no parentheses", toggle, 0, "Enable", false},
    };
    for (const Case& c : cases) {
        far->set_enabled(false);
        toggle->set_enabled(true);
        combo->select_item(c.comboItem);
        a->EnableDisable(c.firing, c.rules);
        EXPECT_EQ(far->is_enabled(), c.farEnabled) << c.name;
    }

    // "{" alone hands the following lines on; "{" with text behind it hands only "{".
    toggle->set_enabled(true);
    a->EnableDisable(toggle, "Enable(FAR)\n{\nenable LTB\n}");
    a->EnableDisable(toggle, "{ enable LTB }");
    EXPECT_EQ(GwTest::interpreted(), (std::vector<GwString>{"{enable LTB\n}", "{"}));
    EXPECT_TRUE(far->is_enabled());

    // A page: its dialog, its "BT " button, its tree entry with the direct children; ReadAll then
    // takes its tab off the strip.
    GwCore* button = widget("Edit Reading Pulse", "BT Edit Auto Focus Limits");
    a->EnableDisable(toggle, "DisableDialog(Edit Auto Focus Limits)");
    EXPECT_FALSE(button->is_enabled());
    EXPECT_EQ(entry("Edit Auto Focus Limits")->text_colour(), "grey");
    EXPECT_EQ(entry("Edit Auto Focus Optimizations")->text_colour(), "grey");
    EXPECT_EQ(entry("Edit Auto Focus")->text_colour(), "");
    root()->ReadAll();
    EXPECT_EQ(tabNames(), std::vector<GwString>{"Edit Reading Pulse"});
    a->EnableDisable(toggle, "EnableDialog(Edit Auto Focus Limits)");
    EXPECT_TRUE(button->is_enabled());
    EXPECT_EQ(entry("Edit Auto Focus Limits")->text_colour(), "black");
    ASSERT_TRUE(GwTest::click(button));  // the button opens its page
    EXPECT_EQ(activeTab(), "Edit Auto Focus Limits");
}

TEST_F(PageFrameworkTest, StartTimerFiresTheControlsTimerOnce)
{
    startWith("Pages.cgw", "Edit Reading Pulse;");
    CDlgHandler* a = page("Edit Reading Pulse");
    GwCore* far = widget("Edit Reading Pulse", "FAR");
    far->add_callback(GwCB_TIMER, GwString("GwView::EnableDisable_CB"), GwUD("Disable(LTB)"));
    a->EnableDisable(widget("Edit Reading Pulse", "LTL"), "StartTimer(FAR)\nStartTimer(NOSUCH)");
    EXPECT_TRUE(widget("Edit Reading Pulse", "LTB")->is_enabled());
    GwTest::advance(200);
    EXPECT_FALSE(widget("Edit Reading Pulse", "LTB")->is_enabled());
    EXPECT_FALSE(far->timer_running());
}

TEST_F(PageFrameworkTest, PopupInformationTextLeavesTheRepositoryAlone)
{
    startWith("Pages.cgw", "Edit Reading Pulse;");
    CDlgHandler* a = page("Edit Reading Pulse");
    EwRepository* repository = doc()->GetRepository();
    repository->ResetChanged();
    EwCtrlVw* gate = a->GetCtrlVwFromCtrl(widget("Edit Reading Pulse", "LTB"));
    ASSERT_NE(gate, nullptr);
    const GwString stored = repository->value("LTB", true);
    gate->set_value("0077");
    EXPECT_EQ(CDlgHandler::PopupInfoText(gate, repository), "LTB0077");
    EXPECT_EQ(repository->value("LTB", true), stored);
    // Without a profile value it stays without one (the empty text is no value to set again).
    EwCtrlVw* source = a->GetCtrlVwFromCtrl(widget("Edit Reading Pulse", "LTQ"));
    EwType* type = repository->GetTypePtr("LTQ");
    ASSERT_TRUE(source && type);
    type->restore_prf_value(GwString());
    EXPECT_FALSE(CDlgHandler::PopupInfoText(source, repository).isEmpty());
    EXPECT_EQ(type->stored_prf_value(), GwString());
    EXPECT_EQ(repository->HasChanged(), 0);

    // "OML" opens nothing; another control runs the pop-up with its information item.
    GwView::m_pcoPopUpCallCtrlVw = a->AddCtrlVw(new EwCtrlVw(widget("Edit Reading Pulse", "OML")));
    a->OpenCtrlVwPopup();
    EXPECT_EQ(doc()->GetCurrentCtrlVw(), nullptr);
    GwView::m_pcoPopUpCallCtrlVw = gate;
    a->OpenCtrlVwPopup();
    EXPECT_EQ(doc()->GetCurrentCtrlVw(), gate);
}

TEST_F(PageFrameworkTest, CommandButtonRunsOnceInItsPageAndHiddenPagesStoreUnderTheGuard)
{
    startWith("Pages.cgw", "Edit Reading Pulse;Edit Device Conf;Edit Reading Pulse;");
    int runs = 0;
    CDlgHandler* ranOn = nullptr;
    GwString arguments;
    GwCore* run = widget("Edit Reading Pulse", "RUN");
    // A command that records its run and clicks its button again while it runs.
    struct RecordingCommand : CCommandHandler::Command {
        std::function<void(CDlgHandler*, const GwString&)> onRun;
        CDlgHandler* page = nullptr;
        bool NeedsConnection() const override { return false; }
        bool CallsFinish() const override { return false; }
        void SetPage(CDlgHandler* p) override { page = p; }
        bool Prepare(GwString) override { return true; }
        bool Execute(GwString args) override { onRun(page, args); return true; }
        bool Finish(GwString) override { return true; }
        bool Reported() const override { return false; }
        void ClearReported() override {}
    };
    auto command = std::make_unique<RecordingCommand>();
    command->onRun = [&](CDlgHandler* p, const GwString& args) {
        ++runs;
        ranOn = p;
        arguments = args;
        GwTest::click(run);  // clicked again while running
    };
    CDlgHandler::ResetCommandHandler();
    ASSERT_TRUE(CDlgHandler::CommandHandler()->AddCommand("TESTCMD", std::move(command)));
    ASSERT_TRUE(GwTest::click(run));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, page("Edit Reading Pulse"));
    EXPECT_EQ(arguments, "7");
    CDlgHandler::ResetCommandHandler();
    ASSERT_TRUE(GwTest::click(run));
    EXPECT_EQ(boxTexts().size(), 1u);  // the unknown command's box

    // The page left while a guarded callback runs still stores what was typed.
    ASSERT_TRUE(widget("Edit Reading Pulse", "LTB")->set_text("1234"));
    {
        GwCallbackGuard busy;
        tabs()->child("Edit Device Conf")->activate();
    }
    EXPECT_EQ(doc()->GetRepository()->value("LTB", false), "1234");
}

TEST_F(PageFrameworkTest, EveryListedPageOfTheDemoFamiliesCanBeShown)
{
    startProgram();
    for (const char* type : {"DXP73x", "MPT175"}) {
        ASSERT_TRUE(doc()->SetDeviceType(type)) << type;
        int shown = 0;
        doc()->GetDeviceEntry()->walk([&](GwTreeEntry* e) {
            const GwString name = e->user_data().text();
            if (!page(name.c_str()) || !page(name.c_str())->is_valid())
                return;
            root()->ShowDialog(name);
            EXPECT_EQ(activeTab(), name) << type;
            ++shown;
        });
        EXPECT_GE(shown, 8) << type;
        EXPECT_EQ(boxTexts(), std::vector<GwString>{}) << type;
    }
}

namespace {

// Where a widget lies in the main window's client area, in that area's coordinates.
QRect inClientArea(QWidget* w, QWidget* client)
{
    return QRect(w->mapTo(client, QPoint(0, 0)), w->size());
}

// The colours of a part of a grabbed picture: an empty page area has one or two.
int coloursIn(const QImage& picture, const QRect& part)
{
    QSet<QRgb> colours;
    for (int y = part.top(); y <= part.bottom(); y += 2)
        for (int x = part.left(); x <= part.right(); x += 2)
            colours.insert(picture.pixel(x, y));
    return static_cast<int>(colours.size());
}

}  // namespace

// What a user sees: every page of both demo families, opened from the tree as a double click
// would, lies beside the tree inside the client area, shows its controls and the repository's
// values, and paints more than the empty background.
TEST_F(PageFrameworkTest, EveryPageOpenedFromTheTreeIsVisibleBesideItWithTheDevicesValues)
{
    startProgram();
    QWidget* client = m_frame->window()->content_widget();
    ASSERT_NE(client, nullptr);
    const QRect area = client->rect();
    const QString png = m_dir.filePath("page.png");
    for (const char* type : {"DXP73x", "MPT175"}) {
        ASSERT_TRUE(doc()->SetDeviceType(type)) << type;
        QWidget* tree = m_frame->Tree()->widget();
        ASSERT_TRUE(tree->isVisible());
        const QRect treeRect = inClientArea(tree, client);
        int pages = 0;
        int filled = 0;
        int edits = 0;
        std::vector<GwTreeEntry*> entries;
        doc()->GetDeviceEntry()->walk([&](GwTreeEntry* e) { entries.push_back(e); });
        for (GwTreeEntry* e : entries) {
            const GwString name = e->user_data().text();
            CDlgHandler* shownPage = name.isEmpty() ? nullptr : page(name.c_str());
            if (!shownPage || !shownPage->is_valid() || e->text_colour() == "grey")
                continue;
            ++pages;
            ASSERT_TRUE(GwTest::activate_entry(e)) << name.str();
            ASSERT_EQ(activeTab(), name) << type;
            QWidget* tab = tabs()->active_tab()->widget();
            ASSERT_TRUE(tab->isVisible()) << name.str();
            const QRect tabRect = inClientArea(tab, client);
            EXPECT_FALSE(tabRect.isEmpty()) << name.str();
            EXPECT_TRUE(area.contains(tabRect)) << name.str();
            EXPECT_FALSE(tabRect.intersects(treeRect)) << name.str();

            // Pages the demo data leaves empty show the empty body; every widget there is is seen.
            GwCore* body = tabs()->active_tab()->first_child();
            ASSERT_NE(body, nullptr) << name.str();
            int visible = 0;
            body->walk_through_children([&](GwCore* c) {
                QWidget* w = c->widget();
                if (!w || !w->isVisible())
                    return;
                ++visible;
                // A page larger than the tab area scrolls: the widget is brought into view as the
                // user would; one larger than the area shows at least a part.
                QScrollArea* scroller = nullptr;
                for (QWidget* up = w->parentWidget(); up && !scroller; up = up->parentWidget())
                    scroller = qobject_cast<QScrollArea*>(up);
                if (scroller)
                    scroller->ensureWidgetVisible(w, 0, 0);
                const QRect r = inClientArea(w, client);
                EXPECT_FALSE(r.isEmpty()) << name.str() << " " << c->id().str();
                const bool fits = !scroller || (r.width() <= scroller->viewport()->width() &&
                                                r.height() <= scroller->viewport()->height());
                EXPECT_TRUE(fits ? tabRect.contains(r) : tabRect.intersects(r)) << name.str() << " " << c->id().str();
            });
            for (EwCtrlVw* ctrlVw : *shownPage->GetCtrlArray()) {
                GwCore* control = ctrlVw ? ctrlVw->control() : nullptr;
                if (!control || !control->is_a(GwKind::Edit) || ctrlVw->DataBaseID().isEmpty())
                    continue;
                ++edits;
                EXPECT_EQ(ctrlVw->value(), doc()->GetRepository()->value(ctrlVw->DataBaseID(), false))
                    << name.str() << " " << ctrlVw->DataBaseID().str();
            }
            if (visible == 0)
                continue;
            ++filled;
            ASSERT_TRUE(GwTest::grab(m_frame->window(), GwString(png.toStdString())));
            const QImage picture(png);
            const QRect painted = QRect(tab->mapTo(m_frame->window()->widget(), QPoint(0, 0)), tab->size())
                                      .intersected(picture.rect());
            EXPECT_GT(coloursIn(picture, painted), 3) << name.str();
        }
        EXPECT_GE(filled, 4) << type;
        EXPECT_GE(edits, 1) << type;
        EXPECT_GE(pages, 8) << type;
        EXPECT_EQ(boxTexts(), std::vector<GwString>{}) << type;
    }
}

// The page area follows the splitter between tree and pages, and the window's size.
TEST_F(PageFrameworkTest, PageAreaSharesTheWidthWithTheTreeAndFollowsTheWindow)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    QWidget* client = m_frame->window()->content_widget();
    QWidget* area = child("MDICont")->widget();
    auto expectPagesOverArea = [&](const char* when) {
        QCoreApplication::processEvents();
        EXPECT_EQ(inClientArea(tabs()->widget(), client), inClientArea(area, client)) << when;
        EXPECT_TRUE(client->rect().contains(inClientArea(tabs()->widget(), client))) << when;
    };
    expectPagesOverArea("start");
    const int before = tabs()->widget()->width();
    m_frame->DockingFrame()->set_rectangle({0, 0, 320, 400});  // the splitter dragged to the right
    expectPagesOverArea("splitter");
    EXPECT_LT(tabs()->widget()->width(), before);
    m_frame->window()->widget()->resize(1200, 800);
    expectPagesOverArea("window");
    m_frame->DockingFrame()->hide();
    expectPagesOverArea("tree hidden");
    EXPECT_EQ(inClientArea(tabs()->widget(), client).left(), inClientArea(child("DockingContainer")->widget(), client).left());
}

namespace {

class PageSyncTest : public DeviceAppTest {
protected:
    // The simulator keeps the latest requests only: the last ones sent.
    std::vector<std::string> lastTelegrams(std::size_t count) const
    {
        const auto all = telegrams();
        return all.size() >= count ? std::vector<std::string>(all.end() - static_cast<long>(count), all.end())
                                   : all;
    }
};

}  // namespace

TEST_F(PageSyncTest, OneValueGoesToTheDeviceAtOnceBetweenTheModeTelegrams)
{
    startDevice();
    writeIni({.immediateConnect = true});
    startProgram();
    ASSERT_TRUE(doc()->ChangeCom());
    CDevRepoIf* device = doc()->GetInterface();
    ASSERT_EQ(device->ConnectionState(), 2);
    CDlgHandler* pulse = doc()->GetPageRoot()->FindPageByName("Edit Reading Pulse");
    ASSERT_NE(pulse, nullptr);
    GwCore* gate = pulse->child("LTB");
    ASSERT_NE(gate, nullptr);
    EwCtrlVw* ctrlVw = pulse->GetCtrlVwFromCtrl(gate);
    const unsigned long timeout = device->SetTimeout(1000);
    device->SetTimeout(timeout);

    ctrlVw->set_value("0500");
    EXPECT_EQ(pulse->OnSyncData(gate, nullptr, GwUD()), 1);
    EXPECT_EQ(lastTelegrams(3), (std::vector<std::string>{"13", "3LTB0500", "11"}));
    EXPECT_EQ(simValue("LTB"), "0500");
    EXPECT_EQ(doc()->GetRepository()->value("LTB", true), "0500");
    EXPECT_EQ(device->SetTimeout(timeout), timeout);  // restored

    // The device refuses the value on both tries: back to mode 11 all the same, and 0.
    m_server->failNext(sim::SimFault::Err, 0, "3LT");
    m_server->failNext(sim::SimFault::Err, 0, "3LT");
    ctrlVw->set_value("0600");
    EXPECT_EQ(pulse->OnSyncData(gate, nullptr, GwUD()), 0);
    EXPECT_EQ(lastTelegrams(4), (std::vector<std::string>{"13", "3LTB0600", "3LTB0600", "11"}));
    EXPECT_EQ(device->SetTimeout(timeout), timeout);
}

// The DXP73x demo's new pages against the simulator: an upload brings the background curve into
// the graph (its colour inside the plot on the grabbed page), and a dynamics value written from
// its page reaches the device.
TEST_F(PageSyncTest, BackgroundAndDynamicsPagesTravelWithTheDevice)
{
    startDevice();
    m_server->withDevice([](sim::SimDevice& d) { d.setValue("BGW", "206020602060206000"); });
    writeIni({.immediateConnect = true});
    startProgram();
    ASSERT_TRUE(doc()->ChangeCom());
    ASSERT_TRUE(doc()->Upload());
    EXPECT_EQ(doc()->GetRepository()->value("BGW", true).left(16), "2060206020602060");

    CDlgHandler* root = doc()->GetPageRoot();
    root->ShowDialog("Show Background");
    GwCore* tab = child("ID_TAB")->child("Show Background");
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->is_visible());
    GwCore* graph = root->FindPageByName("Show Background")->child("BGW");
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->child("KURVE_1")->plot_data().size(), 8u);
    const GwString png = GwString(m_dir.filePath("background.png").toStdString());
    ASSERT_TRUE(GwTest::grab(tab, png));
    const QImage picture(QString::fromStdString(png.str()));
    const QRect plot(graph->widget()->mapTo(tab->widget(), QPoint(0, 0)), graph->widget()->size());
    EXPECT_GT(coloursIn(picture, plot.intersected(picture.rect())), 2);  // the curve over the plot's background

    root->ShowDialog("Edit Dynamic Characteristics");
    CDlgHandler* dynamics = root->FindPageByName("Edit Dynamic Characteristics");
    GwCore* toggle = dynamics->child("A2S");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->is_a(GwKind::Toggle));
    EXPECT_TRUE(dynamics->child("A1S")->is_a(GwKind::ComboBox));
    dynamics->GetCtrlVwFromCtrl(toggle)->set_value("1");
    EXPECT_EQ(dynamics->OnSyncData(toggle, nullptr, GwUD()), 1);
    EXPECT_EQ(simValue("A2S"), "1");
}

// The KWR755 controller's distance rows against the simulator: after an upload each focus value
// shows beside its field in the controller's axis units with the unit in force, and typing into
// one row's focus refreshes the other rows' converted values as well.
TEST_F(PageSyncTest, ControllerDistanceRowsShowTheFocusInAxisUnits)
{
    startDevice("KWR755");
    m_server->withDevice([](sim::SimDevice& d) { d.setValue("{00}A1F", "0500"); });
    writeIni({.immediateConnect = true});
    startProgram();
    ASSERT_TRUE(doc()->ChangeCom());
    ASSERT_EQ(doc()->GetInterface()->GetDeviceName(), "KWR755");
    ASSERT_TRUE(doc()->Upload());

    CDlgHandler* root = doc()->GetPageRoot();
    root->ShowDialog("Edit Distance Configurations");
    CDlgHandler* rows = root->FindPageByName("Edit Distance Configurations");
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(rows->child("A1F_R")->is_visible());
    EwCtrlVw* firstFocus = rows->GetCtrlVwFromCtrl(rows->child("A1F"));
    ASSERT_NE(firstFocus, nullptr);
    // The device's 500 axis units show as millimetres in the field and as 500 again beside it.
    const int shown = EwType::KWR755ConvertAxF(500, false);
    EXPECT_EQ(firstFocus->value().toInt(), shown);
    EXPECT_EQ(rows->child("A1F_R")->text(), firstFocus->ConvertForSet("500"));
    EXPECT_EQ(rows->child("A1F_R_L")->text(), firstFocus->GetUnitText());
    EXPECT_FALSE(rows->child("A1F_R_L")->text().isEmpty());

    // Another text in the first row's field, unseen by its view, then a key in the second row's.
    rows->child("A1F")->set_text("200");
    ASSERT_EQ(rows->child("A1F_R")->text(), firstFocus->ConvertForSet("500"));
    GwCore* secondFocus = rows->child("A2F");
    ASSERT_TRUE(GwTest::type(secondFocus, "7"));
    EXPECT_EQ(rows->child("A1F_R")->text(),
              firstFocus->ConvertForSet(GwString::number(EwType::KWR755ConvertAxF(200, true))));
    EwCtrlVw* second = rows->GetCtrlVwFromCtrl(secondFocus);
    EXPECT_EQ(rows->child("A2F_R")->text(),
              second->ConvertForSet(GwString::number(EwType::KWR755ConvertAxF(second->value().toInt(), true))));
    EXPECT_EQ(boxTexts(), std::vector<GwString>{});
}
