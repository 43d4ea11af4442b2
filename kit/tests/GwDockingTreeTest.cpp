// The main window's furniture made in code: a docking container with a docking frame that holds a
// tree, an MDI area with a child window, the splash, and exceptions thrown by callbacks.

#include "KitFixture.h"
#include "platform/testing/TestPaths.h"

#include "kit/GwApplication.h"
#include "kit/GwCore.h"
#include "kit/GwQt.h"
#include "kit/GwSplash.h"
#include "kit/GwTree.h"

#include <QDockWidget>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include <stdexcept>

namespace {

int g_nDefaults = 0;
GwString g_sActivated;

// Default-callback handler for the tree. It casts the widget to GwTree, so it must only be added
// to a tree. It returns 1 only when an event is present and its reason is GwCB_DEFAULT.
int onDefault(GwCore* w, GwEvent* e, const GwUD&)
{
    ++g_nDefaults;
    auto* tree = static_cast<GwTree*>(w);
    // If nothing is selected, the activated text is left empty rather than read from a null entry.
    g_sActivated = tree->selected_entry() ? tree->selected_entry()->user_data().text() : GwString();
    return e && e->reason() == GwCB_DEFAULT ? 1 : 0;
}

// Throws a runtime_error that carries the user data's text, so the handler can show which message
// got through.
int onThrow(GwCore*, GwEvent*, const GwUD& ud)
{
    throw std::runtime_error(ud.text().str());
}

std::string g_sCaught;
// Rethrows the stored exception to read its message. Only std::exception kinds are caught here.
void catcher(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& ex) {
        g_sCaught = ex.what();
    }
}

// Builds a chain of widgets: main frame, then docking container, then docking frame, then tree.
// Only the frame is held by unique_ptr. The other three are raw pointers owned through their
// parents, so they are freed when m_frame is reset.
class GwDockingTreeTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // The globals are shared with the callbacks and reset here, so counts and texts from one
        // test never leak into the next.
        g_nDefaults = 0;
        g_sActivated.clear();
        g_sCaught.clear();
        m_frame = std::make_unique<GwCore>(GwKind::MainFrame, "AF");
        m_frame->set_rectangle({0, 0, 640, 480});
        m_container = new GwCore(GwKind::DockingContainer, "DockingContainer", m_frame.get());
        m_container->set_rectangle({0, 0, 640, 480});
        m_dock = new GwCore(GwKind::DockingFrame, "DockedTree", m_container);
        m_tree = new GwTree("TREE_CONTROL", m_dock);
        m_tree->add_callback(GwCB_DEFAULT, onDefault);
    }
    void TearDown() override
    {
        // Clears the handler so one test's catcher cannot swallow exceptions in a later test.
        GwSetExceptionHandler(nullptr);
        // Destroying the frame also takes the container, dock and tree down with it.
        m_frame.reset();
        KitTest::TearDown();
    }

    std::unique_ptr<GwCore> m_frame;
    GwCore* m_container = nullptr;
    GwCore* m_dock = nullptr;
    GwTree* m_tree = nullptr;
};

TEST_F(GwDockingTreeTest, DockingFrameSitsInTheContainersLeftAreaAndReportsItsOwnClose)
{
    auto* main = qobject_cast<QMainWindow*>(m_container->widget());
    auto* dock = qobject_cast<QDockWidget*>(m_dock->widget());
    ASSERT_NE(main, nullptr);
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(main->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    EXPECT_EQ(dock->widget(), m_tree->widget());  // the tree fills the frame

    int hides = 0;
    // The user data points at the local counter. Each hide callback increments it and returns 1.
    m_dock->add_callback(GwCB_HIDE, [](GwCore*, GwEvent*, const GwUD& ud) { ++*static_cast<int*>(ud.pointer()); return 1; },
                         GwUD(static_cast<void*>(&hides)));
    m_frame->show();
    // Triggering the toggle action hides the dock the way a user would. The kit must report
    // exactly one hide, and its own visibility must follow.
    dock->toggleViewAction()->trigger();
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(m_dock->is_visible());
    m_dock->show();
    EXPECT_TRUE(dock->isVisible());
}

TEST_F(GwDockingTreeTest, EntriesKeepTheirDataAndActivationFiresTheDefaultCallbacks)
{
    // The last argument makes the root hidden, so its children appear at the top level of the
    // widget. Its user data points at the frame.
    GwTreeEntry* root = m_tree->add_root("ROOT", GwUD(static_cast<void*>(m_frame.get())), GwString(), true);
    // The device's user data is an empty string, so activating it would leave g_sActivated empty.
    GwTreeEntry* device = root->append("DXP730", GwUD(GwString()), "PI_SCANNER");
    GwTreeEntry* page = device->append("Laser", GwUD("Laser"));
    GwTreeEntry* grey = device->append("Odette", GwUD("Odette"));
    grey->set_text_colour("grey");
    device->expand();

    auto* widget = qobject_cast<QTreeWidget*>(m_tree->widget());
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(widget->topLevelItemCount(), 1);  // the hidden root shows its children at the top
    EXPECT_EQ(widget->topLevelItem(0)->text(0), "DXP730");
    EXPECT_EQ(widget->topLevelItem(0)->childCount(), 2);

    std::vector<GwString> walked;
    // The walk includes the hidden root and goes depth-first in insertion order: ROOT, DXP730,
    // Laser, Odette.
    m_tree->walk([&](GwTreeEntry* e) { walked.push_back(e->text()); });
    EXPECT_EQ(walked, (std::vector<GwString>{"ROOT", "DXP730", "Laser", "Odette"}));

    // Activation selects the entry and fires the default callback once. The "Laser" comes from the
    // entry's user data, not its label.
    ASSERT_TRUE(GwTest::activate_entry(page));
    EXPECT_EQ(g_nDefaults, 1);
    EXPECT_EQ(g_sActivated, "Laser");
    EXPECT_EQ(m_tree->selected_entry(), page);
    // The user's double click on the widget comes the same way.
    emit widget->itemActivated(widget->topLevelItem(0)->child(1), 0);
    EXPECT_EQ(g_sActivated, "Odette");
    EXPECT_EQ(m_tree->selected_entry()->text_colour(), "grey");

    // After delete_all the selection is cleared. Activating a null entry returns false and fires
    // nothing.
    m_tree->delete_all();
    EXPECT_EQ(widget->topLevelItemCount(), 0);
    EXPECT_EQ(m_tree->selected_entry(), nullptr);
    EXPECT_FALSE(GwTest::activate_entry(nullptr));
}

TEST_F(GwDockingTreeTest, MdiChildIsMaximisedInItsAreaAndItsCloseGoesThroughTheKit)
{
    // The area and its child hang off the container, so the frame's teardown frees them.
    auto* area = new GwCore(GwKind::MdiArea, "MDICont", m_container);
    auto* child = new GwCore(GwKind::MdiChild, "DXP730", area);
    child->set_title("DXP730");
    new GwCore(GwKind::Label, "ID_SCROLLED", child);
    auto* sub = qobject_cast<QMdiSubWindow*>(child->widget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), qobject_cast<QMdiArea*>(area->widget()));
    // The label's widget must sit inside the subwindow's content widget, not directly in the
    // subwindow.
    EXPECT_EQ(child->child("ID_SCROLLED")->widget()->parentWidget(), sub->widget());
    // The child is maximised before it is shown, and the test expects it to be maximised
    // afterwards.
    child->maximize();
    child->show();
    EXPECT_TRUE(sub->isMaximized());

    bool refused = true;
    // While refused is true the callback returns 0, which vetoes the close and keeps the child
    // visible. Returning 1 lets the close go through.
    child->add_callback(GwCB_CLOSE, [](GwCore*, GwEvent*, const GwUD& ud) { return *static_cast<bool*>(ud.pointer()) ? 0 : 1; },
                        GwUD(static_cast<void*>(&refused)));
    sub->close();
    EXPECT_TRUE(child->is_visible());
    refused = false;
    sub->close();
    EXPECT_FALSE(child->is_visible());
}

TEST_F(GwDockingTreeTest, AnExceptionOfACallbackReachesTheHandlerNotTheEventLoop)
{
    GwCore* button = new GwCore(GwKind::Button, "B", m_frame.get());
    button->add_callback(GwCB_ACTIVATE, onThrow, GwUD("device gone"));
    // With no handler installed, fire passes the exception on to its caller.
    EXPECT_THROW(button->fire(GwCB_ACTIVATE), std::runtime_error);  // no handler: to the caller
    GwSetExceptionHandler(catcher);
    // Once catcher is installed, fire returns 0 and the message lands in g_sCaught.
    EXPECT_EQ(button->fire(GwCB_ACTIVATE), 0);
    EXPECT_EQ(g_sCaught, "device gone");
}

TEST_F(GwDockingTreeTest, SplashShowsItsBitmapCentredAndTakesRotatedText)
{
    gw_def_mgr()->add_search_dir(testpaths::Join(DXP_SOURCE_DIR, "/data/bitmaps"));
    GwSplash splash;
    // An unknown bitmap name makes create fail.
    EXPECT_FALSE(GwSplash().create("NO_SUCH_BITMAP"));
    ASSERT_TRUE(splash.create("SPLASH"));
    EXPECT_GT(splash.width(), 700);
    EXPECT_GT(splash.height(), 520);
    const QString png = testpaths::Join(DXP_BINARY_DIR, "/kit_splash.png");
    // Saving before drawing gives a reference image to compare against.
    ASSERT_TRUE(splash.save(GwFromQString(png)));
    const QImage before(png);
    splash.draw_text("DXP Setup Version V 5.2", 670, 490, 90, 19, "Arial");
    ASSERT_TRUE(splash.save(GwFromQString(png)));
    const QImage after(png);
    // The rotated text runs upwards from (670, 490): pixels change above that point, none below.
    int changedAbove = 0;
    // The checked box covers columns 650 to 671 and rows 300 to 489, just above and around the
    // start point. At least 21 pixels there must change.
    for (int y = 300; y < 490; ++y)
        for (int x = 650; x < 672; ++x)
            changedAbove += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_GT(changedAbove, 20);
    // Every row from 500 down must be identical before and after the text is drawn.
    EXPECT_EQ(before.copy(0, 500, before.width(), before.height() - 500), after.copy(0, 500, after.width(), after.height() - 500));
    splash.destroy();
    EXPECT_FALSE(splash.exists());
}

}  // namespace
