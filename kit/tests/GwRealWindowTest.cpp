// Real Qt windows, driver off: the Qt signal path ends modal runs and fires callbacks.
#include "kit/GwClock.h"
#include "kit/GwCore.h"
#include "kit/GwFileSelectorControl.h"
#include "kit/GwMessageBox.h"
#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTest.h"
#include "platform/testing/TestPaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh Settings dialog from sample.cgw, shown as a real widget because the test
// driver is disabled first.
class GwRealWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GwTest::disable();
        // Drops the resources and objects of the previous test, so Settings is loaded fresh.
        gw_def_mgr()->reset();
        ASSERT_TRUE(gw_def_mgr()->use(testpaths::Join(DXP_SOURCE_DIR, "/kit/tests/data/sample.cgw")));
        dlg = gw_def_mgr()->load("Settings");
        ASSERT_NE(dlg, nullptr);
    }
    // Resets again so no dialog of this file stays loaded in the shared manager.
    void TearDown() override { gw_def_mgr()->reset(); }

    // Ends a run that the test failed to end, so that a fault shows as a failure, not a hang.
    void guard()
    {
        // The timer is parented to the dialog's widget, so it goes away with it; after 10000 ms,
        // setting result -1 and hiding ends go().
        QTimer::singleShot(10000, dlg->widget(), [this] {
            ADD_FAILURE() << "modal run did not end";
            dlg->set_result(-1);
            dlg->hide();
        });
    }

    GwCore* dlg = nullptr;
};

}  // namespace

TEST_F(GwRealWindowTest, QtButtonClickEndsTheRunWithItsAnswer)
{
    int clicks = 0;
    // The callback gets the counter's address through GwUD and counts each activation.
    dlg->child("ID_OK")->add_callback(GwCB_ACTIVATE, [](GwCore*, GwEvent*, const GwUD& ud) {
        ++*static_cast<int*>(ud.pointer());
        return 1;
    }, GwUD(static_cast<void*>(&clicks)));
    guard();
    // A zero-delay timer fires only once go() runs its event loop, so the dialog is already shown
    // and modal when the button is clicked.
    QTimer::singleShot(0, dlg->widget(), [this] {
        EXPECT_TRUE(dlg->widget()->isVisible());
        EXPECT_EQ(dlg->widget()->windowModality(), Qt::ApplicationModal);
        static_cast<QAbstractButton*>(dlg->child("ID_OK")->widget())->click();
    });
    // The click both runs the callback once and ends the run with GwANSWER_OK, hiding the dialog.
    EXPECT_EQ(dlg->go(), GwANSWER_OK);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(dlg->widget()->isVisible());
}

TEST_F(GwRealWindowTest, EscapeClosesWithCancel)
{
    guard();
    QTimer::singleShot(0, dlg->widget(), [this] {
        // sendEvent delivers the key at once to the dialog's widget, with no window focus needed.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dlg->widget(), &esc);
    });
    EXPECT_EQ(dlg->go(), GwANSWER_CANCEL);
}

TEST_F(GwRealWindowTest, UserInputReachesTheObjects)
{
    auto* combo = static_cast<QComboBox*>(dlg->child("PORT")->widget());
    // The two entries come from the resource's item list.
    ASSERT_EQ(combo->count(), 2);
    int selects = 0;
    dlg->child("PORT")->add_callback(GwCB_SELECT, [](GwCore*, GwEvent*, const GwUD& ud) {
        ++*static_cast<int*>(ud.pointer());
        return 1;
    }, GwUD(static_cast<void*>(&selects)));
    // Emitting activated acts as a user choice: the object's text follows the combo box and the
    // SELECT callback fires once.
    emit combo->activated(1);
    EXPECT_EQ(dlg->child("PORT")->text(), "COM2");
    EXPECT_EQ(selects, 1);
    // Code sets the widget, no callback.
    dlg->child("PORT")->select_item(0);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(selects, 1);

    auto* edit = static_cast<QLineEdit*>(dlg->child("NAME")->widget());
    // A key press carrying the text "x" reaches the line edit, and the object's text is read from
    // it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(edit, &press);
    EXPECT_EQ(dlg->child("NAME")->text(), "x");
}

// Selecting keeps the combo box's own list when it shows the items already; item texts named
// after the list was built still reach it at the next selection.
TEST_F(GwRealWindowTest, ComboBoxListFollowsItemsAndSelection)
{
    GwCore* port = dlg->child("PORT");
    auto* combo = static_cast<QComboBox*>(port->widget());
    // Lists the combo box's item texts in their order.
    const auto shown = [combo] {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    ASSERT_EQ(shown(), QStringList({"COM1", "COM2"}));
    port->select_item(1);
    EXPECT_EQ(combo->currentIndex(), 1);
    port->deselect_all();
    EXPECT_EQ(combo->currentIndex(), -1);
    // The itemtexts value maps the item COM1 to the display text "First port".
    port->set_resource("itemtexts", "COM1=First port");
    port->select_item(0);
    EXPECT_EQ(shown(), QStringList({"First port", "COM2"}));
    EXPECT_EQ(combo->currentIndex(), 0);
    // Position -1 appends: COM3 ends up at index 2.
    port->add_item("COM3", -1);
    port->select_item(2);
    EXPECT_EQ(shown(), QStringList({"First port", "COM2", "COM3"}));
    EXPECT_EQ(combo->currentIndex(), 2);
}

TEST_F(GwRealWindowTest, TimerFiresOnTheRealClock)
{
    int ticks = 0;
    dlg->add_callback(GwCB_TIMER, [](GwCore*, GwEvent*, const GwUD& ud) {
        ++*static_cast<int*>(ud.pointer());
        return 1;
    }, GwUD(static_cast<void*>(&ticks)));
    // GwWaitFor returns true once the predicate holds and gives up after 10000, so a timer that
    // never fires fails instead of hanging.
    dlg->start_timer(5);
    EXPECT_TRUE(GwWaitFor([&] { return ticks >= 2; }, 10000));
    dlg->stop_timer();
    EXPECT_FALSE(dlg->timer_running());
}

TEST_F(GwRealWindowTest, MessageBoxRunsAsARealDialog)
{
    GwMessageBox box("DXPMain Error", dlg);
    box.set_bitmap("mb_quest");
    box.set_message("Overwrite the file?\nIt exists.");
    // The flags combine into three buttons; set_button_text only changes the label of the Yes
    // button, which keeps its child name "Yes".
    box.set_buttons(GwMB_YES | GwMB_NO | GwMB_CANCEL);
    box.set_button_text(GwMB_YES, "Ja");
    // Runs inside go(): checks the box is shown with the new label, saves a picture into the build
    // folder, then clicks No, which ends the run with GwANSWER_NO.
    QTimer::singleShot(0, box.widget(), [&box] {
        EXPECT_TRUE(box.widget()->isVisible());
        auto* yes = static_cast<QAbstractButton*>(box.child("Yes")->widget());
        EXPECT_EQ(yes->text(), "Ja");
        box.widget()->grab().save(testpaths::Join(DXP_BINARY_DIR, "/kit_sample_box.png"), "PNG");
        static_cast<QAbstractButton*>(box.child("No")->widget())->click();
    });
    // Backup that ends the run if the click never happens.
    QTimer::singleShot(10000, box.widget(), [&box] { box.hide(); });
    EXPECT_EQ(box.go(), GwANSWER_NO);
    // set_bitmap leaves the icon child visible.
    EXPECT_TRUE(box.child("icon")->is_visible());
}

// A message of any width opens as a box inside the screen: its lines broken at blanks or path
// separators (a path without them anywhere), every line inside the label, nothing of the text lost,
// and the OK button inside the box.
TEST_F(GwRealWindowTest, MessageBoxesBreakWideTextsIntoLinesInsideTheScreen)
{
    const std::string folders = "/home/operator/installation/DXPSetup/Help/Devices/LineScanners/DXP73x";
    // Each case has a name for the trace, the message, and the least number of lines it must be
    // broken into.
    const struct {
        const char* name;
        std::string message;
        int lines;  // at least
    } cases[] = {
        {"short", "Device not found.", 1},
        {"a missing help page", "Help file: " + folders + folders + "/Edit_Reading_Conf_049.htm could not be found !",
         3},
        {"a path without separators", std::string(400, 'x'), 3},
        {"sentences",
         "The device did not answer. " + std::string(30, ' ') +
             "Check the cable and the settings, then try again. "
             "Check the cable and the settings, then try again.\nSecond line.",
         3},
    };
    // The available geometry leaves out areas the window system reserves, such as panels.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GwMessageBox box("DXPMain Error", dlg);
        box.set_bitmap("mb_stop");
        box.set_message(GwString(c.message));
        QRect shownBox, okButton;
        // Once the box is shown, records its frame and the OK button's rectangle in box
        // coordinates, then hides it to end the run.
        QTimer::singleShot(0, box.widget(), [&box, &shownBox, &okButton] {
            shownBox = box.widget()->frameGeometry();
            QWidget* ok = box.child("OK")->widget();
            okButton = QRect(ok->mapTo(box.widget(), QPoint(0, 0)), ok->size());
            box.hide();
        });
        QTimer::singleShot(10000, box.widget(), [&box] { box.hide(); });
        box.go();
        // frameGeometry includes the window frame, so the whole box with its decorations must lie
        // inside the screen.
        EXPECT_TRUE(screen.contains(shownBox)) << shownBox.width() << "x" << shownBox.height();
        EXPECT_TRUE(QRect(QPoint(0, 0), box.widget()->size()).contains(okButton));
        auto* label = qobject_cast<QLabel*>(box.child("text")->widget());
        ASSERT_NE(label, nullptr);
        const QStringList lines = label->text().split('\n');
        EXPECT_GE(lines.size(), c.lines);
        // Each line is measured in the label's own font against the label's width.
        for (const QString& line : lines)
            EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->width()) << line.toStdString();
        QString all = label->text();
        QString original = QString::fromStdString(c.message);
        // With line breaks and blanks removed on both sides, equal texts show the breaking only
        // added newlines or dropped blanks; message() still returns the unbroken text.
        EXPECT_EQ(all.remove('\n').remove(' '), original.remove('\n').remove(' '));
        EXPECT_EQ(box.message(), GwString(c.message));
    }
}

TEST_F(GwRealWindowTest, FileDialogReportsTheUsersStepsToTheHooks)
{
    // Counts each hook call of the file selector.
    struct Hooked : GwFileSelectorControl {
        Hooked() : GwFileSelectorControl("IDD_FILESELECTOR", nullptr) {}
        void on_directory_change() override { ++directories; }
        void on_filter_change() override { ++filters; }
        void on_ok() override { ++oks; }
        int directories = 0;
        int filters = 0;
        int oks = 0;
    } selector;
    QTemporaryDir dir;
    QFile(dir.filePath("hall.scl")).open(QIODevice::WriteOnly);
    // Entries are label|pattern pairs joined by '|', two entries here.
    selector.set_filter("Script language files(*.scl)|*.scl|All files(*.*)|*");
    selector.set_directory("/");
    QTimer::singleShot(0, [&dir] {
        // Reached through activeModalWidget, because run() has opened the dialog by the time the
        // zero-delay timer fires.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(dir.path());
        emit dialog->directoryEntered(dir.path());  // as when the user opens the folder
        // Picks the second entry; filter_entry reports it as 2, so entries are counted from 1.
        dialog->selectNameFilter(dialog->nameFilters().value(1));
        dialog->selectFile(dir.filePath("hall.scl"));
        static_cast<QDialog*>(dialog)->accept();  // the file dialog's own accept, as its button
    });
    ASSERT_TRUE(selector.run());
    EXPECT_EQ(selector.selection(), GwFromQString(dir.filePath("hall.scl")));
    EXPECT_EQ(selector.directory(), GwFromQString(dir.path()));
    EXPECT_EQ(selector.filter_entry(), 2);
    EXPECT_EQ(selector.filters, 1);
    EXPECT_EQ(selector.oks, 1);
    // Exactly one call of each hook is expected for the steps taken inside the dialog.
    EXPECT_EQ(selector.directories, 1);
}

TEST_F(GwRealWindowTest, PopupRunReturnsTheEntryTheUserChose)
{
    // A popup owned by the dialog with two entries, ID_HELP and ID_QUICK_INFO, in that order.
    auto* popup = new GwCore(GwKind::Popup, "CTRL_POPUP", dlg);
    new GwCore(GwKind::Item, "ID_HELP", popup);
    auto* info = new GwCore(GwKind::Item, "ID_QUICK_INFO", popup);
    // Static so the capture-free callback can reach it; reset because a static keeps its value
    // over repeated runs.
    static int chosen = 0;
    chosen = 0;
    info->add_callback(GwCB_ACTIVATE, [](GwCore*, GwEvent*, const GwUD&) { return ++chosen; });
    QTimer::singleShot(0, [] {
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        // From no active entry, the first Down reaches ID_HELP, the second ID_QUICK_INFO, and
        // Return chooses it.
        for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(menu, &press);
        }
    });
    // run_popup returns the chosen entry's object after its ACTIVATE callback has run once.
    EXPECT_EQ(popup->run_popup(), info);
    EXPECT_EQ(chosen, 1);
}
