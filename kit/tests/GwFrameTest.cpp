#include "KitFixture.h"

#include "kit/GwClock.h"
#include "kit/GwCore.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include <cstdlib>

namespace {

int g_opens = 0;
GwString g_openUd;
int onOpen(GwCore*, GwEvent*, const GwUD& ud)
{
    ++g_opens;
    g_openUd = ud.text();
    return 1;
}

const GwFuncDesc kFrameTable[] = {{"Frame::Open_CB", onOpen}, {nullptr, nullptr}};

class GwFrameTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        g_opens = 0;
        ASSERT_TRUE(gw_def_mgr()->use(kitTestData("frame.cgw")));
        ASSERT_TRUE(gw_def_mgr()->use_func_desc(kFrameTable));
        af = gw_def_mgr()->load("AF");
        ASSERT_NE(af, nullptr);
    }
    GwCore* af = nullptr;
};

}  // namespace

TEST_F(GwFrameTest, MenusAreActionsWithCallbacks)
{
    auto* window = qobject_cast<QMainWindow*>(af->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->menuBar()->actions().size(), 1);

    GwCore* open = af->child("ID_OPEN");
    ASSERT_NE(open->action(), nullptr);
    EXPECT_TRUE(GwTest::click(open));
    EXPECT_EQ(g_opens, 1);
    EXPECT_EQ(g_openUd, "open");
    // The process callback is only looked up, and carries its own user data.
    const GwCallback process = open->lookup_callback(GwCB_PROCESS);
    ASSERT_TRUE(process.bound());
    EXPECT_EQ(process.call(open, nullptr), 1);
    EXPECT_EQ(g_openUd, "process");

    // Triggering the Qt action is the user's choice too.
    open->action()->trigger();
    EXPECT_EQ(g_opens, 3);
    open->disable();
    EXPECT_FALSE(GwTest::click(open));

    GwCore* metric = af->child("ID_METRIC");
    EXPECT_TRUE(metric->action()->isChecked());
    GwTest::click(metric);
    EXPECT_EQ(metric->value(), 0);
    EXPECT_FALSE(metric->action()->isChecked());

    // Items created at run time bind their callback names later.
    auto* recent = new GwCore(GwKind::Item, "RECENT1", af->child("M_FILE"));
    recent->set_text("1 hall.scl");
    recent->add_callback(GwCB_ACTIVATE, GwString("Frame::Open_CB"), GwUD(GwString("hall.scl")));
    GwTest::click(recent);
    EXPECT_EQ(g_openUd, "hall.scl");
    delete recent;
}

// A menu hidden or disabled by the program leaves the menu bar or greys its entry there.
TEST_F(GwFrameTest, HiddenAndDisabledMenusShowInTheMenuBar)
{
    GwCore* file = af->child("M_FILE");
    auto* menu = qobject_cast<QMenu*>(file->widget());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->menuAction()->isVisible());
    file->hide();
    EXPECT_FALSE(menu->menuAction()->isVisible());
    file->show();
    file->disable();
    EXPECT_TRUE(menu->menuAction()->isVisible());
    EXPECT_FALSE(menu->menuAction()->isEnabled());
    file->enable();
    EXPECT_TRUE(menu->menuAction()->isEnabled());
}

TEST_F(GwFrameTest, TabPagesCanBeLeftOutAndMoved)
{
    GwCore* tabs = af->child("ID_TAB");
    auto* widget = qobject_cast<QTabWidget*>(tabs->widget());
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(widget->count(), 2);
    EXPECT_EQ(widget->tabText(0), "General");
    GwCore* page2 = af->child("PAGE2");
    page2->set_considered(false);
    EXPECT_FALSE(page2->is_considered());
    EXPECT_FALSE(widget->isTabVisible(1));

    // The first child of a page moves into another page.
    GwCore* label = af->child("PAGE1")->first_child();
    ASSERT_TRUE(label->reparent(page2));
    EXPECT_EQ(page2->first_child(), label);
    EXPECT_TRUE(page2->widget()->isAncestorOf(label->widget()));
    EXPECT_FALSE(page2->reparent(label));  // not into its own subtree
}

// A tab page shows what it holds at its own size: a child larger than the tab is not squeezed,
// the page scrolls to reach all of it.
TEST_F(GwFrameTest, ATabPageScrollsAChildLargerThanTheTab)
{
    af->show();
    GwCore* page = af->child("PAGE1");
    page->activate();
    auto* area = qobject_cast<QScrollArea*>(page->widget());
    ASSERT_NE(area, nullptr);
    auto* body = new GwCore(GwKind::Container, "BODY", page);
    body->set_rectangle({0, 0, 2000, 1500});
    body->show();
    GwProcessEvents();
    EXPECT_EQ(body->widget()->size(), QSize(2000, 1500));
    EXPECT_EQ(area->widget()->size(), QSize(2000, 1500));
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);

    body->set_rectangle({0, 0, 20, 15});  // smaller again: the page's own label is the largest part
    GwProcessEvents();
    const QRect label = af->child("PAGE1")->first_child()->widget()->geometry();
    EXPECT_EQ(area->widget()->size(), QSize(label.right() + 1, label.bottom() + 1));
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
}

TEST_F(GwFrameTest, SpinButtonsStepThroughTextItemsAndSortedListsSort)
{
    GwCore* spin = af->child("ID_InputSpin");
    EXPECT_TRUE(spin->set_text("Auto"));
    EXPECT_EQ(spin->value(), 2);
    EXPECT_FALSE(spin->set_text("Sometimes"));
    EXPECT_EQ(spin->text(), "Auto");

    GwCore* list = af->child("SCANNER_TYPE");
    EXPECT_EQ(list->item_text(0), "DXP3");
    EXPECT_EQ(list->add_item("DXP5"), 1);
    list->set_sorting(0);
    EXPECT_EQ(list->add_item("AAA", 0), 0);
    EXPECT_EQ(list->add_item("ZZZ"), 4);
    EXPECT_TRUE(GwTest::double_click(list, 2));
    EXPECT_EQ(list->selected_item(), 2);
}

TEST_F(GwFrameTest, MainFrameRunEndsWhenItsCloseHidesIt)
{
    af->add_callback(GwCB_CLOSE, [](GwCore* w, GwEvent*, const GwUD&) {
        w->hide();
        return 1;
    });
    // The main frame's run is the program's loop, not a modal one.
    static Qt::WindowModality modality = Qt::ApplicationModal;
    GwTest::script_dialog("AF", [](GwCore* w) {
        modality = w->widget()->windowModality();
        GwTest::close(w);
    });
    EXPECT_EQ(af->go(), 0);
    EXPECT_EQ(modality, Qt::NonModal);
    EXPECT_FALSE(af->is_visible());
}

TEST_F(GwFrameTest, TabPagesActivateWithShowAndHideCallbacks)
{
    static std::vector<GwString> events;
    events.clear();
    auto note = [](GwCore* w, GwEvent* e, const GwUD&) {
        events.push_back(GwReasonName(e->reason()) + " " + w->id());
        return 1;
    };
    GwCore* tabs = af->child("ID_TAB");
    EXPECT_EQ(tabs->active_tab(), af->child("PAGE1"));
    // The indent leaves room on the strip for the container's own buttons.
    tabs->set_indent(32);
    af->show();
    auto* bar = tabs->widget()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->geometry().x(), 32);
    GwCore* page3 = tabs->create_tab_page("PAGE3", 1, "Host", true);
    ASSERT_NE(page3, nullptr);
    EXPECT_EQ(page3->tab_index(), 1);
    auto* widget = qobject_cast<QTabWidget*>(tabs->widget());
    EXPECT_EQ(widget->tabText(1), "Host");
    for (const char* name : {"PAGE1", "PAGE2", "PAGE3"}) {
        tabs->child(name)->add_callback(GwCB_SHOW, note);
        tabs->child(name)->add_callback(GwCB_HIDE, note);
    }

    ASSERT_TRUE(page3->activate());
    EXPECT_EQ(tabs->active_tab(), page3);
    EXPECT_EQ(widget->currentWidget(), page3->widget());
    EXPECT_EQ(events, (std::vector<GwString>{"hide PAGE1", "show PAGE3"}));

    // The user picks a tab.
    events.clear();
    widget->setCurrentIndex(2);
    EXPECT_EQ(tabs->active_tab(), tabs->child("PAGE2"));
    EXPECT_EQ(events, (std::vector<GwString>{"hide PAGE3", "show PAGE2"}));

    // Closing the active tab and going to the one before it.
    events.clear();
    tabs->child("PAGE2")->set_considered(false);
    ASSERT_TRUE(tabs->activate_previous_tab());
    EXPECT_EQ(tabs->active_tab(), page3);
    EXPECT_EQ(events, (std::vector<GwString>{"hide PAGE2", "show PAGE3"}));
}

TEST_F(GwFrameTest, CheckItemsToggleItemsAndToolButtons)
{
    static std::vector<GwString> events;
    events.clear();
    auto note = [](GwCore* w, GwEvent* e, const GwUD&) {
        events.push_back(GwReasonName(e->reason()) + " " + w->id() + " " + GwString::number(w->value()));
        return 1;
    };
    // An item given a value shows a tick, and the user's choice flips it.
    auto* tree = new GwCore(GwKind::Item, "VIEW_DEVICE_TREE", af->child("M_FILE"));
    tree->set_value(1);
    EXPECT_TRUE(tree->action()->isCheckable());
    EXPECT_TRUE(tree->action()->isChecked());
    GwTest::click(tree);
    EXPECT_EQ(tree->value(), 0);
    // Destroyed entries leave the menu until created again, keeping their state.
    tree->destroy();
    EXPECT_FALSE(tree->action()->isVisible());
    EXPECT_TRUE(gw_def_mgr()->create(tree));
    EXPECT_TRUE(tree->action()->isVisible());
    EXPECT_TRUE(tree->is_visible());

    // A toggle entry reports its value, then its choice.
    GwCore* metric = af->child("ID_METRIC");
    metric->add_callback(GwCB_VALUE, note);
    metric->add_callback(GwCB_ACTIVATE, note);
    GwTest::click(metric);
    EXPECT_EQ(events, (std::vector<GwString>{"value ID_METRIC 0", "activate ID_METRIC 0"}));

    // Tool buttons of a tool bar are entries too.
    auto* bar = qobject_cast<QToolBar*>(af->child("SPECIAL_TOOLBAR")->widget());
    ASSERT_NE(bar, nullptr);
    GwCore* assistant = af->child("TB_ASSISTANT");
    ASSERT_TRUE(assistant->is_a(GwKind::Item));
    EXPECT_TRUE(bar->actions().contains(assistant->action()));
    EXPECT_TRUE(GwTest::click(assistant));
    EXPECT_EQ(g_openUd, "assistant");
    assistant->start_timer(200);
    EXPECT_TRUE(GwTest::tick(assistant));
}

TEST_F(GwFrameTest, PopupsRunWithTheChosenItemAndButtonsHoldEntries)
{
    GwCore* popup = af->child("FuncPopup");
    static int shown = 0;
    shown = 0;
    popup->add_callback(GwCB_POPUP, [](GwCore*, GwEvent*, const GwUD&) { return ++shown; });
    GwCore* reset = af->child("ID_RESET");
    reset->add_callback(GwCB_ACTIVATE, GwString("Frame::Open_CB"), GwUD(GwString("reset")));

    GwTest::queue_popup_choice("ID_RESET");
    EXPECT_EQ(popup->run_popup(), reset);
    EXPECT_EQ(g_openUd, "reset");
    EXPECT_EQ(popup->run_popup(), nullptr);  // nothing queued: closed without a choice
    popup->popup(10, 10);
    EXPECT_EQ(shown, 3);

    // Entries moved into a button show as the button's menu.
    auto* execute = new GwCore(GwKind::Button, "ID_EXECUTE", af);
    ASSERT_TRUE(reset->reparent(execute));
    auto* button = qobject_cast<QPushButton*>(execute->widget());
    ASSERT_NE(button->menu(), nullptr);
    EXPECT_TRUE(button->menu()->actions().contains(reset->action()));
    EXPECT_TRUE(GwTest::click(reset));
}

// A dialog the resource leaves unplaced opens centred over its parent window; a placed one stays.
TEST_F(GwFrameTest, UnplacedDialogsOpenCentredOverTheirParent)
{
    ASSERT_TRUE(gw_def_mgr()->use_text("place.cgw", "<gwresource><dialog name=\"Free\" w=\"200\" h=\"100\"/>"
                                                    "<dialog name=\"Placed\" x=\"30\" y=\"40\" w=\"200\" h=\"100\"/>"
                                                    "</gwresource>"));
    af->move(100, 80);
    af->show();
    GwCore* free = gw_def_mgr()->load("Free", af);
    GwCore* placed = gw_def_mgr()->load("Placed", af);
    ASSERT_NE(free, nullptr);
    ASSERT_NE(placed, nullptr);
    free->show();
    placed->show();
    const QPoint parentCentre = af->widget()->frameGeometry().center();
    const QPoint centre = free->widget()->geometry().center();
    EXPECT_LE(std::abs(centre.x() - parentCentre.x()), 2) << centre.x() << " " << parentCentre.x();
    EXPECT_LE(std::abs(centre.y() - parentCentre.y()), 2) << centre.y() << " " << parentCentre.y();
    int x = 0;
    int y = 0;
    placed->position(&x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    free->hide();
    placed->hide();
}
