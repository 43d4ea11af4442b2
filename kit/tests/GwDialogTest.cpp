/*
 * Drives dialogs loaded from the sample resource file through the kit's test driver, and checks
 * which callbacks fire, what modal runs return and what the widgets hold. Before loading Settings,
 * each fixture setup clears the shared record of fired callbacks and binds kTable's functions to
 * the callback names in the resource, so every test starts from the same tree. Tests script modal
 * runs by dialog name and move the kit's manual clock for timers. Where the driver has no helper,
 * they send Qt events to the widgets directly.
 */
#include "KitFixture.h"

#include "kit/GwClock.h"
#include "kit/GwCore.h"
#include "kit/GwMessageBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {

// One callback call as record captured it, so that tests can filter and inspect the calls
// afterwards.
struct Fired {
    GwString widget;
    GwReason reason;
    GwString ud;
    int key;
    GwString keyText;
    int state;
};

// A function-local static, so plain callbacks that cannot capture can still append to it. SetUp
// clears it before each test.
std::vector<Fired>& fired()
{
    static std::vector<Fired> list;
    return list;
}

int record(GwCore* w, GwEvent* e, const GwUD& ud)
{
    // Each event field falls back to a neutral value when the event is null, so such a call still
    // records its widget and user data.
    fired().push_back(Fired{w->id(), e ? e->reason() : GwCB_NONE, ud.text(), e ? e->key() : 0,
        e ? e->key_text() : GwString(), e ? e->state() : 0});
    // Returns 1 so the action goes on. The tests below show that an answer of 0 vetoes a hide or a
    // close and drops a key.
    return 1;
}

// The answer vetoHide gives back: 0 keeps the dialog visible. SetUp resets it to 1 so that a
// vetoing test does not affect the next one.
int g_hideAnswer = 1;
int vetoHide(GwCore* w, GwEvent* e, const GwUD& ud)
{
    record(w, e, ud);
    return g_hideAnswer;
}

// The same for keys: 0 makes keyFilter drop the key before the editor sees it. SetUp resets it
// too.
int g_keyAnswer = 1;
int keyFilter(GwCore* w, GwEvent* e, const GwUD& ud)
{
    record(w, e, ud);
    return g_keyAnswer;
}

// Maps callback names used in sample.cgw to the functions above; the null pair ends the table. A
// name missing from it, such as Unknown::Missing_CB, stays unbound and is reported.
const GwFuncDesc kTable[] = {
    {"Test::Show_CB", record},
    {"Test::Hide_CB", vetoHide},
    {"Test::Select_CB", record},
    {"Test::Key_CB", keyFilter},
    {"Test::Button_CB", record},
    {"Test::Timer_CB", record},
    {nullptr, nullptr},
};

class GwDialogTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        fired().clear();
        g_hideAnswer = 1;
        g_keyAnswer = 1;
        // The interpreter log is process-wide, so it is cleared for the tests that count its
        // entries.
        GwClearInterpreterLog();
        // The resource file has to be in use and the table registered before load. Without them,
        // the callbacks named in the resource would load unbound.
        ASSERT_TRUE(gw_def_mgr()->use(kitTestData("sample.cgw")));
        ASSERT_TRUE(gw_def_mgr()->use_func_desc(kTable));
        dlg = gw_def_mgr()->load("Settings");
        ASSERT_NE(dlg, nullptr);
    }

    // Keeps the order in which calls fired, so index 0 is the first call for that reason.
    std::vector<Fired> firedBy(GwReason reason)
    {
        std::vector<Fired> result;
        for (const Fired& f : fired())
            if (f.reason == reason)
                result.push_back(f);
        return result;
    }

    GwCore* dlg = nullptr;
};

}  // namespace

TEST_F(GwDialogTest, LoadsTheTreeWithItsAttributes)
{
    // is_exactly matches only the class itself, while is_a also matches derived classes, as APPLY
    // shows below.
    EXPECT_TRUE(dlg->is_exactly(GwDIALOGFRAME_CLASS));
    EXPECT_TRUE(dlg->is_a(GwFRAME_CLASS));
    EXPECT_EQ(dlg->title(), "Interface settings");
    EXPECT_EQ(dlg->help_id(), "settings.htm");
    EXPECT_FALSE(dlg->is_visible());
    // The dialog has nine direct children. ECHO sits one level down under GROUP, yet child finds
    // it, so lookup by id goes through the whole tree.
    EXPECT_EQ(dlg->child_count(), 9);

    GwCore* echo = dlg->child("ECHO");
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(echo->parent()->id(), "GROUP");
    EXPECT_EQ(echo->value(), 1);
    EXPECT_EQ(echo->frame(), dlg);
    // frame_child looks a name up from any descendant through its frame and gives the same object
    // as lookup from the dialog itself.
    EXPECT_EQ(echo->frame_child("NAME"), dlg->child("NAME"));
    EXPECT_EQ(dlg->child("GROUP")->flags() & GwFLAG_ENABLE_RULES, 1);
    EXPECT_EQ(dlg->child("R_B")->value(), 0);

    GwCore* port = dlg->child("PORT");
    EXPECT_TRUE(port->is_exactly(GwCOMBOBOX_CLASS));
    EXPECT_EQ(port->help_id(), "CP;CB");
    EXPECT_EQ(port->tip(), "Serial port");
    EXPECT_EQ(port->item_count(), 2);
    EXPECT_EQ(port->rectangle(), (GwRectangle{100, 12, 120, 22}));

    GwCore* apply = dlg->child("APPLY");
    EXPECT_TRUE(apply->is_a(GwPUSHBUTTON_CLASS));
    EXPECT_FALSE(apply->is_exactly(GwPUSHBUTTON_CLASS));
    // class_name reports the resource's own class name, while is_a still matches the push-button
    // class it derives from.
    EXPECT_EQ(apply->class_name(), "CApplyButton");
    // An unknown callback name is reported once and left unbound.
    EXPECT_EQ(gw_def_mgr()->unknown_names(), std::vector<GwString>{"Unknown::Missing_CB"});
    EXPECT_FALSE(apply->lookup_callback(GwCB_ACTIVATE).bound());

    GwCore* list = dlg->child("LIST");
    EXPECT_TRUE(list->is_a(GwLIST_CLASS));
    EXPECT_EQ(list->tab_count(), 2);
    // A row's columns are joined by '|'. item_text(row, column) picks out one column, and TitleRow
    // reads the header line.
    EXPECT_EQ(list->item_text(1), "PA|none");
    EXPECT_EQ(list->item_text(1, 1), "none");
    EXPECT_EQ(list->item_text(GwCore::TitleRow), "Key|Value");
    EXPECT_EQ(list->item_position_column0("PA"), 1);

    // The same instance on the next load; a fresh one after free.
    dlg->child("NAME")->set_text("kept");
    EXPECT_EQ(gw_def_mgr()->load("Settings"), dlg);
    EXPECT_TRUE(gw_def_mgr()->free("Settings"));
    GwCore* fresh = gw_def_mgr()->load("Settings");
    ASSERT_NE(fresh, nullptr);
    // The empty text shows that the new tree was built from the resource and not reused with its
    // old state.
    EXPECT_EQ(fresh->child("NAME")->text(), "");
}

TEST_F(GwDialogTest, ClickFiresTheNamedCallbackWithItsUserDataAndEndsTheRun)
{
    GwTest::script_dialog("Settings", [](GwCore* d) { GwTest::click(d->child("ID_OK")); });
    // The queued script runs once go() has shown the dialog. The click on ID_OK ends the run with
    // OK and hides the dialog.
    EXPECT_EQ(dlg->go(), GwANSWER_OK);
    EXPECT_FALSE(dlg->is_visible());
    const auto clicks = firedBy(GwCB_ACTIVATE);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].widget, "ID_OK");
    // The user data comes from the resource entry, not from kTable.
    EXPECT_EQ(clicks[0].ud, "ok pressed");
    // Show fired once with the resource's user data; hide once.
    ASSERT_EQ(firedBy(GwCB_SHOW).size(), 1u);
    EXPECT_EQ(firedBy(GwCB_SHOW)[0].ud, "shown");
    EXPECT_EQ(firedBy(GwCB_HIDE).size(), 1u);
}

TEST_F(GwDialogTest, ScriptedModalRunsByNameReturnTheirCodes)
{
    GwTest::answer_dialog("Settings", GwANSWER_OK);
    GwTest::script_dialog("Settings", [](GwCore* d) { GwTest::click(d->child("ID_CANCEL")); });
    // The queued answer and the queued script are used up in order, one per run, so none are left
    // afterwards.
    EXPECT_EQ(dlg->go(), 6);
    EXPECT_EQ(dlg->go(), 15);
    EXPECT_EQ(GwTest::pending_scripts("Settings"), 0);

    // Closing without a button: Cancel where offered, else the default button, else OK.
    GwTest::script_dialog("Settings", [](GwCore* d) { GwTest::close(d); });
    EXPECT_EQ(dlg->go(), GwANSWER_CANCEL);
    GwCore* question = gw_def_mgr()->load("Question");
    GwTest::script_dialog("Question", [](GwCore* d) { GwTest::close(d); });
    // Question offers no Cancel, so its default button answers here. Clearing N's default resource
    // leaves no default, so the next close falls back to OK.
    EXPECT_EQ(question->go(), GwANSWER_NO);
    question->child("N")->set_resource("default", "0");
    GwTest::script_dialog("Question", [](GwCore* d) { GwTest::close(d); });
    EXPECT_EQ(question->go(), GwANSWER_OK);
}

TEST_F(GwDialogTest, NestedModalRunsEndInOrder)
{
    GwCore* question = gw_def_mgr()->load("Question");
    int inner = -1;
    GwTest::script_dialog("Settings", [&](GwCore* d) {
        // The inner script is queued from inside the outer run, so it is waiting when
        // question->go() starts. The inner run has to end before the outer script goes on to end
        // Settings.
        GwTest::script_dialog("Question", [](GwCore* q) { GwTest::click(q->child("Y")); });
        inner = question->go();
        // set_result followed by hide is how code, not a button, ends a modal run with a chosen
        // answer.
        d->set_result(GwANSWER_NEXT);
        d->hide();
    });
    EXPECT_EQ(dlg->go(), GwANSWER_NEXT);
    EXPECT_EQ(inner, GwANSWER_YES);
}

TEST_F(GwDialogTest, HideCallbackCanVetoTheHide)
{
    dlg->show();
    g_hideAnswer = 0;
    // hide returns false when the hide callback vetoes it, and the dialog stays shown.
    EXPECT_FALSE(dlg->hide());
    EXPECT_TRUE(dlg->is_visible());
    // A user close passes through the same hide callback, so it is refused as well.
    EXPECT_FALSE(GwTest::close(dlg));
    EXPECT_TRUE(dlg->is_visible());
    g_hideAnswer = 1;
    EXPECT_TRUE(dlg->hide());
    EXPECT_FALSE(dlg->is_visible());
}

TEST_F(GwDialogTest, CloseCallbackReturningZeroKeepsTheWindow)
{
    // A close callback returning 0 refuses the close even though the hide callback allows it.
    dlg->add_callback(GwCB_CLOSE, [](GwCore*, GwEvent*, const GwUD&) { return 0; });
    dlg->show();
    EXPECT_FALSE(GwTest::close(dlg));
    EXPECT_TRUE(dlg->is_visible());
}

TEST_F(GwDialogTest, WindowThatMustBeAnsweredIgnoresTheUsersClose)
{
    // A window that the user may not close refuses the driver's close until the flag is set back.
    dlg->set_user_closable(false);
    dlg->show();
    EXPECT_FALSE(GwTest::close(dlg));
    EXPECT_TRUE(dlg->is_visible());
    dlg->set_user_closable(true);
    EXPECT_TRUE(GwTest::close(dlg));
    EXPECT_FALSE(dlg->is_visible());
}

TEST_F(GwDialogTest, RadioEntriesOfAMenuKeepOneOn)
{
    // Three toggle entries with radio indicators under one popup form an exclusive set.
    auto* menu = new GwCore(GwKind::Popup, "members", dlg);
    std::vector<GwCore*> entries;
    for (const char* name : {"a", "b", "c"}) {
        entries.push_back(new GwCore(GwKind::ToggleItem, name, menu));
        entries.back()->set_radio_indicator(true);
    }
    entries[0]->set_value(1);
    // click returns true when the user action was taken. Turning c on turns a off.
    ASSERT_TRUE(GwTest::click(entries[2]));
    EXPECT_EQ(entries[0]->value(), 0);
    EXPECT_EQ(entries[2]->value(), 1);
    // Chosen again, the entry stays on.
    ASSERT_TRUE(GwTest::click(entries[2]));
    EXPECT_EQ(entries[2]->value(), 1);
    // The exclusivity is also kept in Qt, where each entry's action belongs to an exclusive
    // QActionGroup.
    ASSERT_NE(entries[1]->action(), nullptr);
    EXPECT_NE(entries[1]->action()->actionGroup(), nullptr);
    EXPECT_TRUE(entries[1]->action()->actionGroup()->isExclusive());
}

TEST_F(GwDialogTest, KeysReachTheKeyCallbackAndTheEditor)
{
    GwCore* name = dlg->child("NAME");
    // type sends a press and a release for each character, so two characters give four key
    // callbacks.
    ASSERT_TRUE(GwTest::type(name, "ab"));
    EXPECT_EQ(name->text(), "ab");
    auto keys = firedBy(GwCB_KEY);
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].key, 'a');
    EXPECT_EQ(keys[0].keyText, "a");
    // A typed character carries both flags; its release carries the key and no text.
    EXPECT_EQ(keys[0].state & (GwSTATE_PRESSED | GwSTATE_RELEASED), GwSTATE_PRESSED | GwSTATE_RELEASED);
    EXPECT_EQ(keys[1].key, 'a');
    EXPECT_EQ(keys[1].keyText, "");
    EXPECT_EQ(keys[1].state & (GwSTATE_PRESSED | GwSTATE_RELEASED), GwSTATE_RELEASED);
    // A special key's press carries the press flag only.
    fired().clear();
    ASSERT_TRUE(GwTest::key_press(name, GwKEY_END));
    ASSERT_EQ(firedBy(GwCB_KEY).size(), 1u);
    EXPECT_EQ(firedBy(GwCB_KEY)[0].state & (GwSTATE_PRESSED | GwSTATE_RELEASED), GwSTATE_PRESSED);

    fired().clear();
    ASSERT_TRUE(GwTest::key_release(name, GwKEY_TAB));
    keys = firedBy(GwCB_KEY);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].key, GwKEY_TAB);
    EXPECT_EQ(keys[0].state & GwSTATE_RELEASED, GwSTATE_RELEASED);

    // A key callback answering 0 drops the key.
    g_keyAnswer = 0;
    // Once the key is dropped, the editor never gets 'c' and the text stays 'ab'.
    GwTest::type(name, "c");
    EXPECT_EQ(name->text(), "ab");
    g_keyAnswer = 1;
    // key sends a press and a release. Backspace removes the last character and leaves the cursor
    // at 1.
    GwTest::key(name, GwKEY_BACKSPACE);
    EXPECT_EQ(name->text(), "a");
    EXPECT_EQ(name->cursor_position(), 1);

    // Alt and Ctrl reach the callback together (AltGr).
    fired().clear();
    GwTest::key_press(name, 'q', GwSTATE_CTRL | GwSTATE_ALT);
    ASSERT_EQ(firedBy(GwCB_KEY).size(), 1u);
    EXPECT_TRUE(firedBy(GwCB_KEY)[0].state & GwSTATE_CTRL);
    EXPECT_TRUE(firedBy(GwCB_KEY)[0].state & GwSTATE_ALT);
}

TEST_F(GwDialogTest, ProgrammaticChangesFireNothingUserActionsDo)
{
    GwCore* port = dlg->child("PORT");
    // A text that matches no item leaves no item selected (-1). None of these programmatic calls
    // fires a callback.
    port->select_item(1);
    port->set_text("COM9");
    dlg->child("ECHO")->set_value(0);
    EXPECT_TRUE(fired().empty());
    EXPECT_EQ(port->text(), "COM9");
    EXPECT_EQ(port->selected_item(), -1);

    // choose acts as the user does. It fires the select callback once with the resource's user
    // data and sets value to the item's index, which is 1 for COM2.
    ASSERT_TRUE(GwTest::choose(port, "COM2"));
    ASSERT_EQ(firedBy(GwCB_SELECT).size(), 1u);
    EXPECT_EQ(firedBy(GwCB_SELECT)[0].ud, "port chosen");
    EXPECT_EQ(port->text(), "COM2");
    EXPECT_EQ(port->value(), 1);

    // The toggle's rule script goes to the command interpreter, verbatim.
    ASSERT_TRUE(GwTest::toggle(dlg->child("ECHO"), true));
    // Exactly one log entry, so a single toggle runs its script once.
    ASSERT_EQ(GwInterpreterLog().size(), 1u);
    EXPECT_EQ(GwInterpreterLog()[0].object, "ECHO");
    EXPECT_EQ(GwInterpreterLog()[0].script, "{\n  enable NAME\n}");

    // Radio toggles under one parent stay exclusive.
    ASSERT_TRUE(GwTest::click(dlg->child("R_B")));
    EXPECT_EQ(dlg->child("R_B")->value(), 1);
    EXPECT_EQ(dlg->child("R_A")->value(), 0);

    // A disabled object takes no user action.
    dlg->child("GROUP")->disable();
    // Disabling GROUP leaves R_A's own enabled flag set but makes it insensitive. click reports
    // false because the action was not taken.
    EXPECT_FALSE(GwTest::click(dlg->child("R_A")));
    EXPECT_TRUE(dlg->child("R_A")->is_enabled());
    EXPECT_FALSE(dlg->child("R_A")->is_sensitive());
}

TEST_F(GwDialogTest, EditRefusesTextBeyondItsFormat)
{
    GwCore* name = dlg->child("NAME");
    // A 22-character text is refused and a 20-character one is taken, so the resource limits
    // NAME's length.
    EXPECT_FALSE(name->set_text(GwString("x") + GwString("123456789012345678901")));
    EXPECT_TRUE(name->set_text("12345678901234567890"));
    // With format 2 the field refuses a decimal point but takes a sign. With format 3 it takes one
    // comma and refuses a second.
    name->set_format_type(2, 0);
    EXPECT_FALSE(name->set_text("1.5"));
    EXPECT_TRUE(name->set_text("-15"));
    name->set_format_type(3, 2);
    EXPECT_TRUE(name->set_text("1,5"));
    EXPECT_FALSE(name->set_text("1,5,"));
}

// Typed characters meet the same format as set texts: a whole-number field never holds "5.5" that
// its page would read as 5.
TEST_F(GwDialogTest, TypedTextKeepsTheFormat)
{
    struct Case {
        int format;
        const char* typed;
        const char* held;
    };
    // Characters that break the format are dropped one by one as they are typed. So '1e3' under
    // format 2 keeps 13, 'a-.2' under format 3 keeps -.2, and format 0 keeps everything.
    const Case cases[] = {
        {2, "5.5", "55"},   {2, "-12", "-12"},  {2, "1e3", "13"},    {3, "5.5", "5.5"},
        {3, "1,5.", "1,5"}, {3, "a-.2", "-.2"}, {0, "5.5x", "5.5x"},
    };
    GwCore* name = dlg->child("NAME");
    ASSERT_NE(name->widget(), nullptr);
    for (const Case& c : cases) {
        // The field is emptied before each case, so every case starts typing into nothing.
        name->set_format_type(c.format, 2);
        ASSERT_TRUE(name->set_text(GwString()));
        ASSERT_TRUE(GwTest::type(name, c.typed));
        EXPECT_EQ(name->text(), GwString(c.held)) << c.format << " " << c.typed;
    }
}

TEST_F(GwDialogTest, TimerFiresUnderTheManualClock)
{
    GwCore* progress = gw_def_mgr()->load("Progress");
    progress->start_timer(100);
    // advance moves the manual clock and fires the timers that fall due. 99 ms is one short of the
    // 100 ms period, so nothing fires until the next 1 ms.
    GwTest::advance(99);
    EXPECT_TRUE(firedBy(GwCB_TIMER).empty());
    GwTest::advance(1);
    EXPECT_EQ(firedBy(GwCB_TIMER).size(), 1u);
    GwTest::advance(250);
    // 250 ms more reaches 200 and 300 ms, so two more ticks fire, three in all.
    EXPECT_EQ(firedBy(GwCB_TIMER).size(), 3u);
    // tick fires the timer at once without moving the clock.
    EXPECT_TRUE(GwTest::tick(progress));
    EXPECT_EQ(firedBy(GwCB_TIMER).size(), 4u);
    progress->stop_timer();
    GwTest::advance(1000);
    EXPECT_FALSE(GwTest::tick(progress));  // a stopped timer has no tick to give
    EXPECT_EQ(firedBy(GwCB_TIMER).size(), 4u);

    // A wait for something that never comes runs out at once on the kit's clock.
    progress->start_timer(50);
    const long long before = GwClock::now_ms();
    // GwWaitFor moves the manual clock to its limit instead of waiting in real time. On the way it
    // fires the 50 ms timer 5000 / 50 = 100 times.
    EXPECT_FALSE(GwWaitFor([] { return false; }, 5000));
    EXPECT_EQ(GwClock::now_ms() - before, 5000);
    EXPECT_EQ(firedBy(GwCB_TIMER).size(), 4u + 100u);
    // ... and one whose condition a timer makes true ends at that tick.
    int ticks = 0;
    progress->remove_callbacks(GwCB_TIMER);
    progress->add_callback(GwCB_TIMER, [](GwCore*, GwEvent*, const GwUD& ud) {
        ++*static_cast<int*>(ud.pointer());
        return 1;
    }, GwUD(static_cast<void*>(&ticks)));
    // The wait stops at the tick that makes the condition true, so the count is exactly 3.
    EXPECT_TRUE(GwWaitFor([&] { return ticks == 3; }, 5000));
    EXPECT_EQ(ticks, 3);
}

TEST_F(GwDialogTest, SliderAndProgressHoldDoublesWithinTheirRange)
{
    GwCore* progress = gw_def_mgr()->load("Progress");
    GwCore* bar = progress->child("ID_PROGRESS");
    bar->set_value(4);
    EXPECT_EQ(bar->value(), 4);
    GwCore* level = progress->child("LEVEL");
    // Slider values are doubles: 12.5 is kept, and 99 is clamped to the range end of 50.
    level->set_slider_value(12.5);
    EXPECT_DOUBLE_EQ(level->value_double(), 12.5);
    level->set_slider_value(99);
    EXPECT_DOUBLE_EQ(level->value_double(), 50);
    EXPECT_DOUBLE_EQ(level->range_end(), 50);
}

TEST_F(GwDialogTest, DeletedDialogIsBuiltAgainAndCopiesAreDeep)
{
    // A copy with a null parent stands alone and is deep, bringing child values and callbacks
    // along. The test deletes it itself.
    GwCore* copy = gw_def_mgr()->copy(dlg->child("GROUP"), nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->child("R_A")->value(), 1);
    EXPECT_EQ(copy->child("ECHO")->callbacks(GwCB_VALUE).size(), 1u);
    delete copy;

    // Deleting the dialog removes it from the manager, so the next load builds it again from the
    // resource.
    delete dlg;
    EXPECT_FALSE(gw_def_mgr()->is_loaded("Settings"));
    GwCore* again = gw_def_mgr()->load("Settings");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->child("PORT"), nullptr);
}

TEST_F(GwDialogTest, CallbackDeletingItsDialogDuringTheRun)
{
    dlg->child("ID_OK")->add_callback(GwCB_ACTIVATE, [](GwCore* w, GwEvent*, const GwUD&) {
        delete w->frame();
        return 1;
    });
    GwTest::script_dialog("Settings", [](GwCore* d) { GwTest::click(d->child("ID_OK")); });
    // Deleting the frame from its own button's callback ends the run. go then returns 0, and the
    // manager no longer lists the dialog as loaded.
    EXPECT_EQ(dlg->go(), 0);
    EXPECT_FALSE(gw_def_mgr()->is_loaded("Settings"));
}

TEST_F(GwDialogTest, MessageBoxAnswersComeFromTheQueueAndAreRecorded)
{
    // Queued answers are used first. Each recorded box notes whether its answer came from the
    // queue.
    GwTest::queue_answer(GwANSWER_NO);
    GwMessageBox box("DXPMain Information", dlg);
    box.set_message("Overwrite?");
    box.set_buttons(GwMB_YES | GwMB_NO);
    box.set_default_button(GwMB_YES);
    EXPECT_EQ(box.go(), GwANSWER_NO);
    // Without a queued answer the default button answers, also when Cancel is offered ...
    EXPECT_EQ(box.go(), GwANSWER_YES);
    box.set_buttons(GwMB_YES | GwMB_NO | GwMB_CANCEL);
    EXPECT_EQ(box.go(), GwANSWER_YES);
    // ... and without a shown default the box closes as without a button.
    box.set_buttons(GwMB_OK | GwMB_NO);  // default Yes not shown
    EXPECT_EQ(box.go(), GwANSWER_OK);
    box.set_buttons(GwMB_NO | GwMB_CANCEL);
    EXPECT_EQ(box.go(), GwANSWER_CANCEL);

    const auto& boxes = GwTest::boxes();
    // Every go records one box, so five runs give five entries.
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].title, "DXPMain Information");
    EXPECT_EQ(boxes[0].text, "Overwrite?");
    EXPECT_EQ(boxes[0].buttons, GwMB_YES | GwMB_NO);
    EXPECT_EQ(boxes[0].answer, GwANSWER_NO);
    EXPECT_TRUE(boxes[0].queued);
    EXPECT_FALSE(boxes[1].queued);
}

TEST_F(GwDialogTest, InformationBoxIsShownWithoutAModalRun)
{
    GwMessageBox info("DXPMain Information", dlg);
    // With no buttons, show displays the box without a modal run, so nothing is added to the
    // recorded boxes.
    info.set_decoration(false);
    info.set_title("");
    info.set_buttons(GwMB_NONE);
    info.set_message("Reading parameters...");
    info.move(3, 22);
    info.show();
    EXPECT_TRUE(info.is_visible());
    EXPECT_TRUE(GwTest::boxes().empty());
    info.set_buttons(GwMB_CANCEL);
    // Buttons set on a shown box appear as its children, named after the button.
    EXPECT_TRUE(info.child("Cancel")->is_visible());
    info.hide();
    EXPECT_FALSE(info.is_visible());
}

TEST_F(GwDialogTest, ColoursByNameAndRgb)
{
    GwCore* label = dlg->child("L_PORT");
    EXPECT_TRUE(label->set_foreground("blue"));
    // Colour names and #RRGGBB are both stored as 0xRRGGBB. An unknown name is refused and leaves
    // the colour unchanged.
    EXPECT_EQ(label->foreground(), 0x0000FFu);
    EXPECT_TRUE(label->set_foreground("#FF0000"));
    EXPECT_EQ(label->foreground(), 0xFF0000u);
    EXPECT_FALSE(label->set_foreground("no-such-colour"));
    EXPECT_EQ(label->foreground(), 0xFF0000u);
    label->set_background(GwCore::rgb(255, 255, 224));
    EXPECT_EQ(label->background(), 0xFFFFE0u);
    // An empty name is accepted and clears the foreground.
    EXPECT_TRUE(label->set_foreground(""));
    EXPECT_FALSE(label->has_foreground());
    EXPECT_GT(label->text_extent("Port:"), 0);
    // With the height: the widest line, and one line height per line.
    int width = 0;
    int one = 0;
    int two = 0;
    label->text_extent("Port:", &width, &one);
    EXPECT_EQ(width, label->text_extent("Port:"));
    label->text_extent("Port:\nBaud rate:", &width, &two);
    EXPECT_EQ(width, label->text_extent("Baud rate:"));
    EXPECT_GT(one, 0);
    // Two lines give twice the height of one line, and the width is that of the wider line.
    EXPECT_EQ(two, 2 * one);
    EXPECT_EQ(dlg->child_at(15, 20), label);
}

TEST_F(GwDialogTest, ButtonEventsOnAListLocateTheirRow)
{
    GwCore* list = dlg->child("LIST");
    // The callback is a lambda without captures, so its results go out through statics.
    static int row = -5;
    static int state = 0;
    list->add_callback(GwCB_BUTTON, [](GwCore* w, GwEvent* e, const GwUD&) {
        row = w->locate(e->x(), e->y());
        state = e->state();
        return 1;
    });
    auto* view = qobject_cast<QAbstractItemView*>(list->widget());
    ASSERT_NE(view, nullptr);
    dlg->show();
    const QRect second = view->visualRect(view->model()->index(1, 0));
    ASSERT_TRUE(second.isValid());
    // A right-button press at the centre of row 1, sent straight to the viewport, where the list's
    // button callback receives it.
    QMouseEvent press(QEvent::MouseButtonPress, second.center(), view->viewport()->mapToGlobal(second.center()),
        Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(state & GwSTATE_PRESSED);
    // The right button is reported as GwSTATE_BUTTON3.
    EXPECT_TRUE(state & GwSTATE_BUTTON3);
    // A point below all rows locates to -1.
    EXPECT_EQ(list->locate(0, 500), -1);
}

TEST_F(GwDialogTest, ReturnInTheWindowPressesTheDefaultButton)
{
    // Return in the NAME edit presses the default button, ID_OK, which ends the run with OK.
    GwTest::script_dialog("Settings", [](GwCore* d) { GwTest::key(d->child("NAME"), GwKEY_RETURN); });
    EXPECT_EQ(dlg->go(), GwANSWER_OK);
    EXPECT_TRUE(dlg->child("ID_OK")->is_default());
}

TEST_F(GwDialogTest, PickedRowsSelectThenReachTheButtonCallbackAtTheirRow)
{
    GwCore* list = dlg->child("LIST");
    list->add_item("PA|none");
    list->add_item("DB|8");
    static std::vector<int> rows;
    rows.clear();
    list->add_callback(GwCB_BUTTON, [](GwCore* w, GwEvent* e, const GwUD&) {
        rows.push_back(w->locate(e->x(), e->y()));
        return 1;
    });
    list->add_callback(GwCB_DEFAULT, record);
    // pick_row sends a press and a release at the row, so the button callback sees row 2 twice. A
    // single pick selects the row without firing the default callback.
    ASSERT_TRUE(GwTest::pick_row(list, 2));
    EXPECT_EQ(list->selected_item(), 2);
    EXPECT_EQ(rows, (std::vector<int>{2, 2}));  // press and release
    EXPECT_TRUE(firedBy(GwCB_DEFAULT).empty());
    // The second pick, with 2 as its third argument, fires the default callback once, which the
    // first pick did not.
    ASSERT_TRUE(GwTest::pick_row(list, 1, 2));
    EXPECT_EQ(rows.back(), 1);
    EXPECT_EQ(firedBy(GwCB_DEFAULT).size(), 1u);
    // A row one past the end cannot be picked.
    EXPECT_FALSE(GwTest::pick_row(list, list->item_count()));
}

TEST_F(GwDialogTest, TogglesOfARadioContainerKeepOneOn)
{
    // Toggles under a RadioContainer are exclusive, and clicking the one that is on does not turn
    // it off.
    auto* group = new GwCore(GwKind::RadioContainer, "MODE", dlg);
    auto* a = new GwCore(GwKind::Toggle, "A", group);
    auto* b = new GwCore(GwKind::Toggle, "B", group);
    a->set_value(1);
    EXPECT_TRUE(GwTest::click(b));
    EXPECT_EQ(a->value(), 0);
    EXPECT_EQ(b->value(), 1);
    EXPECT_TRUE(GwTest::click(b));  // the one that is on stays on
    EXPECT_EQ(b->value(), 1);
    // Outside a radio container a toggle is a check box.
    GwCore* echo = dlg->child("ECHO");
    const int before = echo->value();
    GwTest::click(echo);
    EXPECT_NE(echo->value(), before);
}

TEST_F(GwDialogTest, TimerCallbackCanBeSwappedAndTicksGoOnUntilStopped)
{
    GwCore* label = new GwCore(GwKind::Label, "VERSION_LABEL", dlg);
    // A zero period is stored as 1.
    label->start_timer(0);
    EXPECT_EQ(label->timer_period(), 1);

    label->add_callback(GwCB_TIMER, record, GwUD(GwString("first")));
    label->add_callback(GwCB_TIMER, record, GwUD(GwString("second")));
    // set_timer_callback replaces both timer callbacks added above, so every tick records
    // 'swapped'.
    label->set_timer_callback(record, GwUD(GwString("swapped")));
    label->start_timer(250);
    // 500 ms at a 250 ms period gives two ticks.
    GwTest::advance(500);
    const auto ticks = firedBy(GwCB_TIMER);
    ASSERT_EQ(ticks.size(), 2u);  // periodic until stopped
    EXPECT_EQ(ticks[0].ud, "swapped");
    EXPECT_EQ(ticks[0].widget, "VERSION_LABEL");
}

TEST_F(GwDialogTest, HelpKeyClimbsToTheNearestHelpCallback)
{
    GwCore* group = dlg->child("GROUP");
    group->add_callback(GwCB_HELP, record, GwUD(GwString("group topic")));
    dlg->add_callback(GwCB_HELP, record, GwUD(GwString("dialog topic")));
    // F1 looks for a help callback from ECHO up through its parents and fires only the nearest
    // one, GROUP's, not the dialog's.
    GwTest::key(dlg->child("ECHO"), GwKEY_F1);
    auto help = firedBy(GwCB_HELP);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].ud, "group topic");
    // A key callback that drops F1 keeps the help from coming.
    fired().clear();
    g_keyAnswer = 0;
    // The key callback sees F1 first, and dropping it stops the help lookup.
    GwTest::key(dlg->child("NAME"), GwKEY_F1);
    EXPECT_TRUE(firedBy(GwCB_HELP).empty());
}

TEST_F(GwDialogTest, InterpreterTakesTheFullEntryAndRecords)
{
    // The script reaches the interpreter whole, braces included, and the log records the object it
    // ran for.
    EXPECT_EQ(interprete_command(dlg->child("NAME"), nullptr, GwUD(), "{ disable NAME }", 1), 1);
    EXPECT_EQ(GwTest::interpreted(), (std::vector<GwString>{"{ disable NAME }"}));
    EXPECT_EQ(GwInterpreterLog()[0].object, "NAME");
}

TEST_F(GwDialogTest, ABoxUnderTheDialogDoesNotLendItsButtons)
{
    GwCore* question = gw_def_mgr()->load("Question");
    question->child("N")->set_resource("default", "0");
    // A Cancel-only box shown over Question does not count as Question offering Cancel, so closing
    // Question still falls back to OK.
    GwMessageBox box("Info", question);
    box.set_buttons(GwMB_CANCEL);
    box.show();
    GwTest::script_dialog("Question", [](GwCore* d) { GwTest::close(d); });
    EXPECT_EQ(question->go(), GwANSWER_OK);
}

TEST_F(GwDialogTest, SortedListsOrderByTheirSortColumn)
{
    GwCore* list = dlg->child("LIST");
    list->add_item("AA|zz");
    // The list then sorts on column 1 as text: '9600' comes before 'none', which comes before
    // 'zz'.
    list->set_sorting(2, 1);
    EXPECT_EQ(list->item_text(0), "BR|9600");
    EXPECT_EQ(list->item_text(2), "AA|zz");
    // add_item returns the sorted position. '0000' goes to the top, and 'QQ|none' lands after the
    // equal 'PA|none', at 3.
    EXPECT_EQ(list->add_item("ZZ|0000"), 0);
    EXPECT_EQ(list->add_item("QQ|none"), 3);
    EXPECT_EQ(list->sort_column(), 1);
    list->select_item(4);
    EXPECT_EQ(list->selected_items(), std::vector<int>{4});
    list->delete_item(0);
    // Deleting a row above the selection moves the selection up with its row, from 4 to 3.
    EXPECT_EQ(list->selected_item(), 3);
    list->delete_all_items();
    EXPECT_EQ(list->item_count(), 0);
    EXPECT_FALSE(list->any_selected());
}

// Row colours belong to their row: inserting above, sorting and deleting move them along, and the
// widget paints each row with its own background and text colour.
TEST_F(GwDialogTest, RowColoursTravelWithTheirRows)
{
    GwCore* list = dlg->child("LIST");
    list->delete_all_items();
    const GwPixel yellow = GwCore::rgb(255, 255, 224);
    const GwPixel blue = GwCore::rgb(0, 0, 255);
    list->add_item("B|2");
    // Background first, then foreground, as the checks below show.
    list->set_row_colours(0, yellow, blue);
    // Inserting at 0 pushes B down to row 1, and its colours move with it. set_row_colour on A
    // gives it no background, as row_background(0) reports.
    list->add_item("A|1", 0);
    list->set_row_colour(0, GwCore::rgb(0, 0, 0));
    GwPixel colour = 0;
    ASSERT_TRUE(list->row_background(1, &colour));
    EXPECT_EQ(colour, yellow);
    EXPECT_FALSE(list->row_background(0, &colour));
    // There is no row 2, so the lookup fails.
    EXPECT_FALSE(list->row_foreground(2, &colour));

    auto* tree = qobject_cast<QTreeWidget*>(list->widget());
    ASSERT_NE(tree, nullptr);
    // The widget paints the stored colours on every column of the row.
    EXPECT_EQ(tree->topLevelItem(1)->background(1).color(), QColor(255, 255, 224));
    EXPECT_EQ(tree->topLevelItem(1)->foreground(0).color(), QColor(0, 0, 255));

    list->set_sorting(2, 1);
    list->add_item("C|0");  // sorts to the top
    // With C sorted to the top, B is row 2 and still blue. Deleting C brings B back to row 1 with
    // its yellow background.
    ASSERT_EQ(list->item_text(2), "B|2");
    ASSERT_TRUE(list->row_foreground(2, &colour));
    EXPECT_EQ(colour, blue);
    list->delete_item(0);
    ASSERT_TRUE(list->row_background(1, &colour));
    EXPECT_EQ(colour, yellow);
    EXPECT_EQ(tree->topLevelItem(1)->background(0).color(), QColor(255, 255, 224));
}

// A dialog that its own timer drives to the end runs through at once under the manual clock.
TEST_F(GwDialogTest, TimerDrivenModalRunFinishesUnderTheManualClock)
{
    GwCore* progress = gw_def_mgr()->load("Progress");
    progress->remove_callbacks(GwCB_TIMER);
    // Each tick adds one to the bar. At 10 the callback stops the timer and ends the run with OK.
    progress->add_callback(GwCB_TIMER, [](GwCore* w, GwEvent*, const GwUD&) {
        GwCore* bar = w->child("ID_PROGRESS");
        bar->set_value(bar->value() + 1);
        if (bar->value() == 10) {
            w->stop_timer();
            w->set_result(GwANSWER_OK);
            w->hide();
        }
        return 1;
    });
    progress->add_callback(GwCB_SHOW, [](GwCore* w, GwEvent*, const GwUD&) {
        // The timer starts when the dialog shows, so the run takes 10 ticks × 500 ms = 5000 ms on
        // the manual clock.
        w->start_timer(500);
        return 1;
    });
    const long long before = GwClock::now_ms();
    EXPECT_EQ(progress->go(), GwANSWER_OK);
    EXPECT_EQ(GwClock::now_ms() - before, 5000);
    EXPECT_EQ(progress->child("ID_PROGRESS")->value(), 10);
}

TEST_F(GwDialogTest, WatchdogEndsARunAndAWaitThatNeverEnd)
{
    const auto previousHandler = GwClock::watchdog_handler();
    const int previousMs = GwClock::watchdog_ms();
    std::vector<GwString> bites;
    // A 100 ms watchdog that records each bite instead of failing. The previous setting is put
    // back before the bites are checked.
    GwClock::set_watchdog(100, [&](const char* what) { bites.push_back(what); });

    // With nothing scripted, the run never ends on its own. The watchdog gives it up as Cancel and
    // hides the dialog.
    EXPECT_EQ(dlg->go(), GwANSWER_CANCEL);  // given up as if cancelled
    EXPECT_FALSE(dlg->is_visible());
    // A periodic timer that never ends the wait keeps the clock moving until the watchdog.
    dlg->start_timer(1);
    // The periodic timer keeps the clock moving, so the wait meets the watchdog long before its
    // own limit.
    EXPECT_FALSE(GwWaitFor([] { return false; }, 2000000000));
    dlg->stop_timer();

    GwClock::set_watchdog(previousMs, previousHandler);
    EXPECT_EQ(bites, (std::vector<GwString>{"a modal run did not end", "a wait did not end"}));
}

TEST_F(GwDialogTest, PeekEventLetsAWaitingLoopSeeItsTimer)
{
    static bool waiting = true;
    waiting = true;
    dlg->add_callback(GwCB_TIMER, [](GwCore*, GwEvent*, const GwUD&) {
        waiting = false;
        return 1;
    });
    dlg->start_timer(300);
    int steps = 0;
    // The step limit stops a failing run from looping forever.
    while (waiting && steps < 1000) {
        dlg->peek_event();
        ++steps;
    }
    EXPECT_FALSE(waiting);
    // The clock stands at exactly 300, so the peeks moved it only as far as the timer's due time.
    EXPECT_EQ(GwClock::now_ms(), 300);
}

TEST_F(GwDialogTest, MouseMovesReachAMotionCallbackWithTheirPosition)
{
    GwCore* label = dlg->child("L_NAME");
    static int x = -1;
    static int y = -1;
    label->add_callback(GwCB_MOTION, [](GwCore*, GwEvent* e, const GwUD&) {
        x = e->x();
        y = e->y();
        return 1;
    });
    // The widget tracks the mouse, so moves with no button pressed still reach the motion
    // callback.
    EXPECT_TRUE(label->widget()->hasMouseTracking());
    QMouseEvent move(QEvent::MouseMove, QPointF(7, 9), QPointF(7, 9), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label->widget(), &move);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
}

TEST_F(GwDialogTest, EditColumnCellsAreEditedInPlaceAndKeepTheirBars)
{
    GwCore* list = dlg->child("LIST");
    list->add_callback(GwCB_VALUE, record);
    // Column 1 is the edit column, so everything after the first '|' stays in it, bars included.
    list->set_edit_column(1);
    list->add_item("KEY|a|b");
    const int row = list->item_count() - 1;
    EXPECT_EQ(list->item_text(row, 1), "a|b");
    // Only the edit column takes the user's text; the key stays.
    EXPECT_FALSE(GwTest::edit_cell(list, row, 0, "other"));
    // Editing the edit column fires the value callback once.
    ASSERT_TRUE(GwTest::edit_cell(list, row, 1, "x|y"));
    EXPECT_EQ(list->item_text(row), "KEY|x|y");
    EXPECT_EQ(firedBy(GwCB_VALUE).size(), 1u);

    // The widget's own editor reaches the same row.
    auto* tree = qobject_cast<QTreeWidget*>(list->widget());
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* item = tree->topLevelItem(row);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(1), "x|y");
    EXPECT_TRUE(item->flags() & Qt::ItemIsEditable);
    // Text set through the Qt item also updates the list's row.
    item->setText(1, "typed");
    EXPECT_EQ(list->item_text(row), "KEY|typed");
}
