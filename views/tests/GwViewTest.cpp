// The view class: construction and installation, the callbacks and the view they find, the guard
// flag, key filtering of range checks, finding control views, child dialogs, pop-ups and values by
// name.

#include "ViewsFixture.h"

#include "core/DXPApplication.h"
#include "views/EwComboBox.h"
#include "views/EwTextLen.h"
#include "views/EwToggle.h"
#include "views/ViewCallbacks.h"

namespace {

// A view that records the handlers the callbacks reach.
class RecordingView : public GwView {
public:
    using GwView::GwView;

    // Records the id of the widget whose key event reached this view, or an empty string for a
    // null widget, and then runs the base handler so normal key handling still happens. The tests
    // compare `keys` to see which view a callback found.
    int OnKey(GwCore* w, GwEvent* e, const GwUD& ud) override
    {
        keys.push_back(w ? w->id() : GwString());
        return GwView::OnKey(w, e, ud);
    }
    // Counts each arrival before the base handler runs. One click on QUIT with a second registered
    // callback name therefore gives 2.
    int OnQuit(GwCore* w, GwEvent* e, const GwUD& ud) override
    {
        ++quits;
        return GwView::OnQuit(w, e, ud);
    }
    // Both pop-up overrides only record which kind was asked for. This lets the pop-up test tell a
    // control's pop-up from the view's without opening a window.
    void OpenCtrlVwPopup() override { popups.push_back("control"); }
    void OpenVwMgrPopup() override { popups.push_back("view"); }

    // A handler of the main program that must not run nested.
    int OnGuardedMenu()
    {
        // The first run calls itself once to stand in for an event arriving in a nested loop. That
        // nested call finds the flag held and returns 1 without counting, so `guardedRuns` stays 1
        // and `nestedResult` is 1.
        GwCallbackGuard guard;
        if (!guard.entered())
            return 1;
        ++guardedRuns;
        if (guardedRuns == 1)
            nestedResult = OnGuardedMenu();  // an event arriving through a nested loop
        return 1;
    }

    // Counters and logs filled by the overrides; the tests read them directly.
    std::vector<GwString> keys;
    std::vector<GwString> popups;
    int quits = 0;
    int guardedRuns = 0;
    int nestedResult = 0;

    // A handler that consumes its event (a page that swallows a key answers 0).
    int OnConsume(GwCore*, GwEvent*, const GwUD&)
    {
        ++consumed;
        return 0;
    }
    int consumed = 0;
};

// A view of another class, whose handler must never be reached through a RecordingView's widget.
class OtherView : public GwView {
public:
    using GwView::GwView;
    // `reached` would count a call through the trampoline. The trampoline test checks that a
    // RecordingView's widget only ever gets the answer 1 for this class.
    int OnOther(GwCore*, GwEvent*, const GwUD&)
    {
        ++reached;
        return 0;
    }
    int reached = 0;
};

// Replaces the application's pop-up callback with `Popup_CB`, which appends the target widget's id
// to a static list. The list is static and outlives each application object, so each test that
// uses it clears it first.
class TestApplication : public DXPApplication {
public:
    static int Popup_CB(GwCore* w, GwEvent*, const GwUD&)
    {
        popupTargets.push_back(w ? w->id() : GwString());
        return 1;
    }
    static inline std::vector<GwString> popupTargets;

protected:
    DXPPopupCallback GetOpenPopupCallback() override { return &Popup_CB; }
};

class GwViewTest : public ViewTest {
protected:
    // Loads the small repository and the test dialogs, then builds the view on the "Fields" dialog
    // under the parent. The ASSERTs stop a test whose dialog could not be loaded.
    void SetUp() override
    {
        ViewTest::SetUp();
        m_repo = smallRepository();
        m_pParent = useTestDialogs();
        ASSERT_NE(m_pParent, nullptr);
        m_view = std::make_unique<RecordingView>("Fields", m_pParent, m_repo.get(), nullptr);
        ASSERT_TRUE(m_view->is_valid());
    }
    void TearDown() override
    {
        // The view holds the raw repository pointer it was given, so it is destroyed before the
        // repository.
        m_view.reset();
        m_repo.reset();
        ViewTest::TearDown();
    }

    // Wraps the named child in a new control view and returns what AddCtrlVw returns. The tests
    // compare that pointer with the results of GetCtrlVwFromCtrl and the control array.
    EwCtrlVw* bind(const char* name) { return m_view->AddCtrlVw(new EwCtrlVw(m_view->child(name))); }

    // Builds a key event with empty text; `state` selects press, release, both or neither, which
    // is what CheckRange looks at.
    static GwEvent keyEvent(int key, int state)
    {
        GwEvent e(GwCB_KEY);
        e.set_key(key, GwString());
        e.set_state(state);
        return e;
    }

    std::unique_ptr<EwRepository> m_repo;
    GwCore* m_pParent = nullptr;
    std::unique_ptr<RecordingView> m_view;
};

TEST_F(GwViewTest, ConstructorsLoadOnlyWhatTheyAreGiven)
{
    const GwString file = viewsTestData("views.cgw");
    struct Case {
        const char* what;
        std::function<std::unique_ptr<GwView>()> make;
        bool loads;
    };
    // Each constructor form, paired with whether it is expected to yield a loaded dialog. A name
    // with an explicit null parent, an unknown name and a missing file do not load, nor does a
    // file with a parent but no function table.
    const Case cases[] = {
        {"no arguments", [] { return std::make_unique<GwView>(); }, false},
        {"name only", [&] { return std::make_unique<GwView>("Simple", m_repo.get()); }, true},
        {"name without parent", [&] { return std::make_unique<GwView>("Simple", (GwCore*)nullptr, m_repo.get(), nullptr); }, false},
        {"unknown name", [&] { return std::make_unique<GwView>("Nowhere", m_pParent, m_repo.get(), nullptr); }, false},
        {"file, table, no parent", [&] { return std::make_unique<GwView>("Simple", file.c_str(), g_ViewTestFuncDesc, m_repo.get(), nullptr); }, true},
        {"file, no table, no parent", [&] { return std::make_unique<GwView>("Simple", file.c_str(), nullptr, m_repo.get(), nullptr); }, true},
        {"file, table, parent", [&] { return std::make_unique<GwView>("Simple", file.c_str(), g_ViewTestFuncDesc, m_pParent, m_repo.get(), nullptr); }, true},
        {"file, no table, parent", [&] { return std::make_unique<GwView>("Simple", file.c_str(), nullptr, m_pParent, m_repo.get(), nullptr); }, false},
        {"missing file, parent", [&] { return std::make_unique<GwView>("Simple", "/nonexistent/x.cgw", g_ViewTestFuncDesc, m_pParent, m_repo.get(), nullptr); }, false},
    };
    for (const Case& c : cases) {
        // Freeing "Simple" before each case keeps a dialog loaded by an earlier case from making a
        // later one look valid.
        gw_def_mgr()->free("Simple");
        auto view = c.make();
        EXPECT_EQ(view->is_valid(), c.loads) << c.what;
        if (view->is_valid()) {
            // A valid view must be found again from its own dialog.
            EXPECT_EQ(GwView::GET_VIEW_FROM(view->dialog()), view.get()) << c.what;
        }
        EXPECT_FALSE(view->lesen() && view->ctrlSize() > 0) << c.what;
    }
    GwView named("Simple", m_pParent, m_repo.get(), nullptr);
    EXPECT_EQ(named.GetDialogName(), GwString("Simple"));
    GwView withFile("Simple", file.c_str(), g_ViewTestFuncDesc, m_pParent, m_repo.get(), nullptr);
    EXPECT_EQ(withFile.usedCGW(), file);
}

TEST_F(GwViewTest, BrokenResourceFileGivesAViewWithoutDialog)
{
    // A resource file that cannot be used leaves no dialog. Every child lookup gives null, the
    // show and enable helpers return 0, and reading reports success because there is nothing to
    // read.
    GwView view("Broken", viewsTestData("broken.cgw").c_str(), g_ViewTestFuncDesc, m_pParent, m_repo.get(), nullptr);
    EXPECT_FALSE(view.is_valid());
    EXPECT_EQ(view.child("X"), nullptr);
    EXPECT_EQ(view.ShowChild("X", 1), 0);
    EXPECT_EQ(view.EnableChild("X", 1), 0);
    EXPECT_EQ(view.ShowAndEnableChild("X", 1), 0);
    EXPECT_TRUE(view.lesen());
}

TEST_F(GwViewTest, ViewOnACopyOwnsTheCopyAndLeavesTheOriginal)
{
    GwCore* original = gw_def_mgr()->load("Simple");
    {
        // With `false` the view works on a copy, so the original dialog gets no view attached.
        // With `true` the view uses the given dialog itself.
        GwView copy(original, false, m_repo.get(), nullptr);
        ASSERT_TRUE(copy.is_valid());
        EXPECT_NE(copy.dialog(), original);
        EXPECT_EQ(GwView::GET_VIEW_FROM(original), nullptr);
    }
    GwView asIs(original, true, m_repo.get(), nullptr);
    EXPECT_EQ(asIs.dialog(), original);
}

TEST_F(GwViewTest, CallbacksReachTheNearestViewAndNothingWithoutOne)
{
    bind("ABX");
    GwCore* tabField = m_view->child("TABFIELD");
    ASSERT_TRUE(GwTest::type(m_view->child("ABX"), "5"));
    // One typed character gives two key events, press and release, both on ABX.
    EXPECT_EQ(m_view->keys, (std::vector<GwString>{"ABX", "ABX"}));  // press and release

    // A tab page with a view of its own takes the events of its fields.
    RecordingView page(m_view->child("PAGE_A"), true, m_repo.get(), nullptr);
    // After the page gets its own view, the field's events go to the page's view and the outer
    // view's list stays at 2.
    ASSERT_TRUE(GwTest::type(tabField, "1"));
    EXPECT_EQ(page.keys.size(), 2u);
    EXPECT_EQ(m_view->keys.size(), 2u);

    // An object with no view above it: the callback answers 1 and calls nothing.
    GwCore* lone = gw_def_mgr()->load("TipTexts");
    EXPECT_EQ(GwView::Key_CB(lone->child("ABX"), nullptr, GwUD()), 1);
    EXPECT_EQ(GwView::Quit_CB(nullptr, nullptr, GwUD()), 1);
}

TEST_F(GwViewTest, TrampolineReachesOnlyAViewOfItsClassAndPassesItsAnswerOn)
{
    GwCore* field = m_view->child("ABX");
    GwCore* lone = gw_def_mgr()->load("TipTexts")->child("ABX");
    // The member's own answer goes to the kit: 0 keeps a consumed key from going on.
    EXPECT_EQ((ViewTrampoline<RecordingView, &RecordingView::OnConsume>(field, nullptr, GwUD())), 0);
    EXPECT_EQ(m_view->consumed, 1);
    // A view of another class, or none at all: 1 and nothing called, never a miscast.
    EXPECT_EQ((ViewTrampoline<OtherView, &OtherView::OnOther>(field, nullptr, GwUD())), 1);
    EXPECT_EQ((ViewTrampoline<RecordingView, &RecordingView::OnConsume>(lone, nullptr, GwUD())), 1);
    EXPECT_EQ((ViewTrampoline<RecordingView, &RecordingView::OnConsume>(nullptr, nullptr, GwUD())), 1);
    EXPECT_EQ(m_view->consumed, 1);
}

TEST_F(GwViewTest, AliasNamesServeTheSameHandler)
{
    GwCore* close = m_view->child("QUIT");
    // Adds a second activate callback under another class's handler name, so the click reaches
    // OnQuit twice.
    close->add_callback(GwCB_ACTIVATE, GwString("ListDlgMgr::Quit_CB"));
    ASSERT_TRUE(GwTest::click(close));
    EXPECT_EQ(m_view->quits, 2);
}

TEST_F(GwViewTest, DeletedViewLeavesTheDialogAndLateCallbacksDoNothing)
{
    GwCore* dialog = m_view->dialog();
    GwCore* field = m_view->child("ABX");
    bind("ABX");
    // After the view is deleted, both view lookups on the field give null and the dialog stays
    // loaded with its user-data pointer cleared. Typing still succeeds without reaching the freed
    // view.
    m_view.reset();
    EXPECT_EQ(GwView::GET_VIEW_FROM(field), nullptr);
    EXPECT_EQ(GwCtrlVw::GET_VIEW_FROM(field), nullptr);
    EXPECT_TRUE(gw_def_mgr()->is_loaded("Fields"));
    EXPECT_EQ(dialog->user_data().pointer(), nullptr);
    EXPECT_TRUE(GwTest::type(field, "1"));
}

TEST_F(GwViewTest, GuardFlagDropsOnlyNestedGuardedHandlers)
{
    EXPECT_EQ(m_view->OnGuardedMenu(), 1);
    EXPECT_EQ(m_view->guardedRuns, 1);
    EXPECT_EQ(m_view->nestedResult, 1);
    // The guard leaves the static flag clear once the outer run returns.
    EXPECT_FALSE(GwView::_CBactive);

    // The library's callbacks run while a guarded handler holds the flag.
    bind("ABX");
    // Setting the flag by hand mimics a guarded handler that is still running. Key callbacks are
    // still recorded, and the range check still marks the out-of-range field red.
    GwView::_CBactive = true;
    m_view->child("ABX")->set_text("500");
    ASSERT_TRUE(GwTest::type(m_view->child("ABX"), "0"));
    EXPECT_EQ(m_view->keys.size(), 2u);
    GwPixel red = 0;
    GwCore::colour_by_name("red", &red);
    EXPECT_EQ(m_view->child("ABX")->foreground(), red);
    // While the flag is held, the guarded handler is dropped and its counter does not move.
    EXPECT_EQ(m_view->OnGuardedMenu(), 1);
    EXPECT_EQ(m_view->guardedRuns, 1);
    EXPECT_TRUE(GwView::_CBactive);
    // The flag is static, so it is cleared here and later tests start without it.
    GwView::ResetCallBackMutex();
    EXPECT_FALSE(GwView::_CBactive);
}

TEST_F(GwViewTest, RangeCheckSkipsKeyPressesThatWillBeCheckedOnRelease)
{
    bind("ABX");
    GwCore* field = m_view->child("ABX");
    field->set_text("500");
    struct Case {
        int key;
        int state;
        bool checked;
    };
    // Presses of TAB and '5', and a LEFT event with no state bits, are skipped, so CheckRange
    // answers true. Any event with the release bit is checked and fails on "500".
    const Case cases[] = {
        {GwKEY_TAB, GwSTATE_PRESSED, false},
        {GwKEY_TAB, GwSTATE_RELEASED, true},
        {'5', GwSTATE_PRESSED, false},
        {'5', GwSTATE_RELEASED, true},
        {'5', GwSTATE_PRESSED | GwSTATE_RELEASED, true},
        {GwKEY_LEFT, 0, false},
    };
    for (const Case& c : cases) {
        GwEvent e = keyEvent(c.key, c.state);
        // A skipped event answers true without looking; a checked one finds "500" out of range.
        EXPECT_EQ(m_view->CheckRange(field, &e, m_repo.get()), !c.checked) << c.key << "/" << c.state;
    }
    // A null repository makes the check fail. So does NEAR, which has no control view or
    // parameter.
    EXPECT_FALSE(m_view->CheckRange(field, nullptr, nullptr));
    EXPECT_FALSE(m_view->CheckRange(m_view->child("NEAR"), nullptr, m_repo.get()));
}

TEST_F(GwViewTest, ControlViewOfAWidgetByNameThenByAncestor)
{
    // Three control views bound in this order; the lookups below depend on that order.
    EwCtrlVw* range = bind("ABX");
    EwCtrlVw* box = bind("ABXBOX");
    EwCtrlVw* multi = bind("ABM");
    // The label's name contains the field's name.
    EXPECT_EQ(m_view->GetCtrlVwFromCtrl(m_view->child("L_ABX")), range);
    // "ABXBOX" contains "ABX" too: the earlier control view wins, as the names are compared.
    EXPECT_EQ(m_view->GetCtrlVwFromCtrl(m_view->child("ABXBOX")), range);
    // INNER has no control view of its own, so the one bound to its container ABXBOX is found.
    EXPECT_EQ(m_view->GetCtrlVwFromCtrl(m_view->child("INNER")), box);
    EXPECT_EQ(m_view->GetCtrlVwFromCtrl(m_view->child("ABM")), multi);
    // NEAR matches no control view by name or ancestor, and a null widget gives null as well.
    EXPECT_EQ(m_view->GetCtrlVwFromCtrl(m_view->child("NEAR")), nullptr);
    EXPECT_EQ(m_view->GetCtrlVwFromCtrl(nullptr), nullptr);
}

TEST_F(GwViewTest, ReadingGoesOnPastAMissingParameter)
{
    // NEAR is bound although the repository has no parameter of that name. Reading then reports
    // failure but still fills ABX and ABE, and leaves NEAR's text as it was.
    bind("NEAR");  // no such parameter
    bind("ABX");
    m_view->AddCtrlVw(new EwComboBox(m_view->child("ABE")));
    m_view->AddItems(m_repo.get());
    m_view->child("NEAR")->set_text("kept");
    EXPECT_FALSE(m_view->lesen());
    EXPECT_EQ(m_view->child("NEAR")->text(), GwString("kept"));
    EXPECT_EQ(m_view->child("ABX")->text(), GwString("7"));
    EXPECT_EQ(m_view->child("ABE")->text(), GwString("On"));
    EXPECT_TRUE(m_view->Defaults());  // a parameter without a default shows the empty text
    EXPECT_EQ(m_view->child("ABE")->text(), GwString("Auto"));
    EXPECT_EQ(m_view->child("ABX")->text(), GwString("20"));
}

TEST_F(GwViewTest, ValuesByWidgetName)
{
    bind("ABX");
    // Setting a value succeeds only for a widget with a bound control view; an unknown name gives
    // false and an empty value.
    EXPECT_TRUE(m_view->set_value("42", "ABX"));
    EXPECT_EQ(m_view->value("ABX"), GwString("42"));
    EXPECT_FALSE(m_view->set_value("1", "NOPE"));
    EXPECT_EQ(m_view->value("NOPE"), GwString());
    // A control view that refuses the value still counts as found.
    m_view->AddCtrlVw(new EwTextLen(m_view->child("ABS")));
    EXPECT_TRUE(m_view->set_value("x", "ABS"));
}

TEST_F(GwViewTest, ShowDialogRunsOnlyChildFramesBetweenStoreAndRead)
{
    // SHOWSUB stores the field (60) before the scripted child frame runs and closes itself, and
    // the script is used up.
    bind("ABX");
    m_view->lesen();
    m_view->child("ABX")->set_text("60");
    GwTest::script_dialog("SubFrame", [](GwCore* frame) { GwTest::click(frame->child("SUB_OK")); });
    ASSERT_TRUE(GwTest::click(m_view->child("SHOWSUB")));
    EXPECT_EQ(GwTest::pending_scripts("SubFrame"), 0);
    EXPECT_EQ(m_repo->value("ABX", false), GwString("60"));

    // SHOWLABEL opens no child frame, so nothing is stored. The repository keeps 60 while the
    // field keeps 61.
    m_view->child("ABX")->set_text("61");
    ASSERT_TRUE(GwTest::click(m_view->child("SHOWLABEL")));
    EXPECT_EQ(m_repo->value("ABX", false), GwString("60"));
    EXPECT_EQ(m_view->child("ABX")->text(), GwString("61"));
}

TEST_F(GwViewTest, ToggleOfAnArrayThatFailsTheCheckIsSwitchedOffAgain)
{
    // With the check failing, switching BIT0 on leaves it at value 0 afterwards.
    bind("ABXBOX");  // a container no parameter is named after: every check fails
    GwCore* bit = m_view->child("BIT0");
    ASSERT_TRUE(GwTest::toggle(bit, true));
    EXPECT_EQ(bit->value(), 0);
}

TEST_F(GwViewTest, QuitStoresAndHidesTheFrame)
{
    bind("ABX");
    // QUIT stores the field into the repository and hides the frame, which is shown first so the
    // hiding can be seen.
    m_view->dialog()->show();
    m_view->child("ABX")->set_text("33");
    ASSERT_TRUE(GwTest::click(m_view->child("QUIT")));
    EXPECT_EQ(m_repo->value("ABX", false), GwString("33"));
    EXPECT_FALSE(m_view->dialog()->is_visible());
}

TEST_F(GwViewTest, PopupsOfControlsAndOfTheView)
{
    bind("ABX");
    GwEvent right(GwCB_BUTTON);
    right.set_state(GwSTATE_BUTTON3 | GwSTATE_PRESSED);
    // A right click on the spin button returns 0 and opens no pop-up.
    EXPECT_EQ(GwView::OpenPopup_CB(m_view->child("SpinEditBtn"), &right, GwUD()), 0);
    EXPECT_TRUE(m_view->popups.empty());

    // A right click on the label opens the control pop-up, and on NEAR the view's pop-up; both
    // answer 1.
    EXPECT_EQ(GwView::OpenPopup_CB(m_view->child("L_ABX"), &right, GwUD()), 1);
    EXPECT_EQ(GwView::OpenPopup_CB(m_view->child("NEAR"), &right, GwUD()), 1);
    EXPECT_EQ(m_view->popups, (std::vector<GwString>{"control", "view"}));
    // The control view that the control pop-up was opened for is kept in a static pointer, here
    // the first one bound.
    EXPECT_EQ(GwView::m_pcoPopUpCallCtrlVw, m_view->GetCtrlArray()->at(0));

    GwEvent left(GwCB_BUTTON);
    left.set_state(GwSTATE_BUTTON1 | GwSTATE_PRESSED);
    // A left click returns 1 and opens nothing.
    EXPECT_EQ(GwView::OpenPopup_CB(m_view->child("ABX"), &left, GwUD()), 1);
    EXPECT_EQ(m_view->popups.size(), 2u);

    // A view with no control views opens neither pop-up, even on a right click.
    RecordingView empty("Simple", m_pParent, m_repo.get(), nullptr);
    EXPECT_EQ(GwView::OpenPopup_CB(empty.child("T1"), &right, GwUD()), 1);
    EXPECT_TRUE(empty.popups.empty());
    // Deleting the view clears the static pointer, so no pop-up is left holding a freed control
    // view.
    m_view.reset();
    EXPECT_EQ(GwView::m_pcoPopUpCallCtrlVw, nullptr);
}

TEST_F(GwViewTest, ShowAttachesTheApplicationPopupOnceToEveryChild)
{
    TestApplication app;
    TestApplication::popupTargets.clear();
    // Showing twice still leaves exactly one button callback on each child checked here. A right
    // click on NEAR then reaches the application's pop-up with NEAR as target.
    m_view->OnShow(m_view->dialog(), nullptr, GwUD());
    m_view->OnShow(m_view->dialog(), nullptr, GwUD());
    GwCore* field = m_view->child("NEAR");
    EXPECT_EQ(field->callbacks(GwCB_BUTTON).size(), 1u);
    ASSERT_TRUE(GwTest::mouse_button(field, GwSTATE_BUTTON3 | GwSTATE_PRESSED, 1, 1));
    EXPECT_EQ(TestApplication::popupTargets, (std::vector<GwString>{"NEAR"}));
}

TEST_F(GwViewTest, EditorHandlersStoreAndReadAroundTheEditor)
{
    TestApplication app;
    TestApplication::popupTargets.clear();
    bind("ABX");
    m_view->lesen();
    GwCore* field = m_view->child("ABX");
    field->set_text("44");
    // A TAB press in the string editor still returns 1 after the field has been stored.
    GwEvent tab = keyEvent(GwKEY_TAB, GwSTATE_PRESSED);
    EXPECT_EQ(m_view->OnStringEdit(field, &tab, GwUD()), 1);
    EXPECT_EQ(m_repo->value("ABX", false), GwString("44"));  // stored before the key was looked at

    GwEvent right(GwCB_BUTTON);
    right.set_state(GwSTATE_BUTTON3 | GwSTATE_PRESSED);
    // A right click in the format-mask editor goes to the application's pop-up with ABX and
    // answers 0.
    EXPECT_EQ(m_view->OnFormatMaskEdit(field, &right, GwUD()), 0);
    EXPECT_EQ(TestApplication::popupTargets, (std::vector<GwString>{"ABX"}));

    // A null event makes the character editor answer 0. A view without a repository still answers
    // 1 from the string editor.
    EXPECT_EQ(m_view->OnCharEdit(field, nullptr, GwUD()), 0);
    GwView noRepository("Simple", m_pParent, nullptr, nullptr);
    EXPECT_EQ(noRepository.OnStringEdit(noRepository.child("TL"), nullptr, GwUD()), 1);
}

TEST_F(GwViewTest, LocalAddressChosenInTheChooserBecomesTheParameter)
{
    bind("ABX");
    m_view->lesen();
    m_view->child("ABX")->set_text("12");
    GwCore* button = m_view->child("DETECT");
    // The PC's addresses come first; the script adds one of its own so that there is a choice.
    GwTest::script_dialog("SelectIPAddress", [](GwCore* chooser) {
        GwCore* list = chooser->child("ID_SELECT");
        // The script adds its own address and picks it, so the stored ABU value is the one the
        // script chose.
        list->add_item("10.1.2.3", 0);
        GwTest::choose(list, 0);
        GwTest::click(chooser->child("ID_OK"));
    });
    EXPECT_EQ(m_view->OnDetectLocalIP(button, nullptr, GwUD()), 1);
    // The chosen address becomes ABU, the other fields are stored too, ABU is enabled and the
    // chooser is unloaded again.
    EXPECT_EQ(m_repo->value("ABU", false), GwString("10.1.2.3"));
    EXPECT_EQ(m_repo->value("ABX", false), GwString("12"));  // the fields were stored first
    EXPECT_TRUE(m_view->child("ABU")->is_enabled());
    EXPECT_FALSE(gw_def_mgr()->is_loaded("SelectIPAddress"));

    // Cancelled: nothing is stored.
    GwTest::answer_dialog("SelectIPAddress", 15);
    m_repo->set_value("ABU", "kept", false);
    EXPECT_EQ(m_view->OnDetectLocalIP(button, nullptr, GwUD()), 1);
    EXPECT_EQ(m_repo->value("ABU", false), GwString("kept"));
}

TEST_F(GwViewTest, EnableDisableHandsOnlyBracedScriptsOfEnabledWidgets)
{
    GwClearInterpreterLog();
    GwCore* field = m_view->child("ABX");
    // Only the first call counts: a braced script on an enabled widget. The unbraced script, the
    // call after the field is disabled and the null widget send nothing, so the log holds one
    // entry naming ABX.
    m_view->EnableDisable(field, "{ disable ABS }");
    m_view->EnableDisable(field, "ABS disable");
    field->disable();
    m_view->EnableDisable(field, "{ enable ABS }");
    m_view->EnableDisable(nullptr, "{ x }");
    ASSERT_EQ(GwInterpreterLog().size(), 1u);
    EXPECT_EQ(GwInterpreterLog()[0].object, GwString("ABX"));
    EXPECT_EQ(GwInterpreterLog()[0].script, GwString("{ disable ABS }"));
}

TEST_F(GwViewTest, ChildrenShownEnabledAndTabPagesConsidered)
{
    // Hiding a tab page also makes it no longer considered. ShowAndEnableChild with 0 both hides
    // and disables.
    EXPECT_EQ(m_view->ShowChild("PAGE_A", 0), 1);
    EXPECT_FALSE(m_view->child("PAGE_A")->is_considered());
    EXPECT_EQ(m_view->ShowAndEnableChild("ABX", 0), 1);
    EXPECT_FALSE(m_view->child("ABX")->is_enabled());
    EXPECT_FALSE(m_view->child("ABX")->is_visible());
    EXPECT_EQ(m_view->EnableChild("ABX", 1), 1);
    EXPECT_TRUE(m_view->child("ABX")->is_enabled());
    // An unknown name or a null name gives 0 and changes nothing.
    EXPECT_EQ(m_view->EnableChild("NOPE", 1), 0);
    EXPECT_EQ(m_view->ShowChild(nullptr, 1), 0);
}

}  // namespace
