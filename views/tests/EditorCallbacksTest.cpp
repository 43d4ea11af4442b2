// The callback names of the editor dialogs: a resource naming any of them binds, and the aliases
// are the view's own trampolines.

#include "ViewsFixture.h"

#include "core/EwExtraCommands.h"
#include "views/EditorCallbacks.h"
#include "views/ListDlgMgr.h"
#include "views/NorvCharDialogMgr.h"
#include "views/NorvForMaskMgr.h"
#include "views/NorvStrDialogMgr.h"

namespace {

class EditorCallbacksTest : public ViewTest {};

TEST_F(EditorCallbacksTest, EveryNameOfTheEditorDialogsBinds)
{
    // Each pair is a callback name as a resource writes it and the function it must bind to;
    // several class-qualified names map to GwView's trampolines, the rest to the dialog classes'
    // own functions.
    const std::pair<const char*, GwCallbackFunc> names[] = {
        {"NorvStrDialogMgr::Key_CB", &GwView::Key_CB},         {"NorvCharDialogMgr::Key_CB", &GwView::Key_CB},
        {"NorvForMaskMgr::Key_CB", &GwView::Key_CB},           {"NorvStrDialogMgr::Show_CB", &GwView::Show_CB},
        {"NorvCharDialogMgr::Show_CB", &GwView::Show_CB},      {"DetectDlgMgr::Show_CB", &GwView::Show_CB},
        {"CCtrlMonitor::Show_CB", &GwView::Show_CB},           {"TeachInProfiles::Show_CB", &GwView::Show_CB},
        {"ListDlgMgr::Quit_CB", &GwView::Quit_CB},             {"ListDlgMgr::Hide_CB", &ListDlgMgr::Hide_CB},
        {"NorvStrDialogMgr::Button_CB", &NorvStrDialogMgr::Button_CB},
        {"NorvStrDialogMgr::OK_CB", &NorvStrDialogMgr::OK_CB},
        {"NorvStrDialogMgr::Cancel_CB", &NorvStrDialogMgr::Cancel_CB},
        {"NorvCharDialogMgr::Button_CB", &NorvCharDialogMgr::Button_CB},
        {"NorvCharDialogMgr::OK_CB", &NorvCharDialogMgr::OK_CB},
        {"NorvCharDialogMgr::Cancel_CB", &NorvCharDialogMgr::Cancel_CB},
        {"NorvForMaskMgr::Focus_CB", &NorvForMaskMgr::Focus_CB},
        {"NorvForMaskMgr::OK_CB", &NorvForMaskMgr::OK_CB},
        {"NorvForMaskMgr::Cancel_CB", &NorvForMaskMgr::Cancel_CB},
    };
    // One button "B<i>" per name, each naming that callback for its activate event, so the index
    // ties the button to its expected function.
    GwString xml = "<gwresource><dialog name=\"Aliases\">";
    for (size_t i = 0; i < std::size(names); ++i)
        xml += "<button name=\"B" + GwString::number(static_cast<long long>(i)) + "\"><callback event=\"activate\" name=\"" +
               names[i].first + "\"/></button>";
    xml += "</dialog></gwresource>";
    // Registers the generated text and then the editor function table, so that loading "Aliases"
    // can resolve the names in it.
    ASSERT_TRUE(gw_def_mgr()->use_text("aliases", QByteArray(xml.c_str())));
    ASSERT_TRUE(gw_def_mgr()->use_func_desc(g_EditorFuncDesc));
    GwCore* dialog = gw_def_mgr()->load("Aliases");
    ASSERT_NE(dialog, nullptr);
    // The test expects no name of the resource to be left unresolved.
    EXPECT_TRUE(gw_def_mgr()->unknown_names().empty());
    for (size_t i = 0; i < std::size(names); ++i) {
        // Rebuilds the same "B<i>" name as the generator and compares the function bound for
        // activate with the expected one.
        const GwCallback bound = dialog->child("B" + GwString::number(static_cast<long long>(i)))->lookup_callback(GwCB_ACTIVATE);
        EXPECT_EQ(bound.func, names[i].second) << names[i].first;
    }
    // The dialog classes' own names of the view's trampolines are the same functions.
    EXPECT_EQ(&NorvStrDialogMgr::Key_CB, &GwView::Key_CB);
    EXPECT_EQ(&ListDlgMgr::Quit_CB, &GwView::Quit_CB);
}

// Only the test dialogs are loaded here, not the editor dialogs: the string, format-mask and
// character editors return 0, the list editor returns 1, and ABS keeps "first".
TEST_F(EditorCallbacksTest, AnEditorWhoseDialogIsNotRegisteredRunsNothing)
{
    auto repo = smallRepository();
    GwCore* pages = useTestDialogs();
    ASSERT_NE(pages, nullptr);
    GwView view("Fields", pages, repo.get(), nullptr);
    view.AddCtrlVw(new EwCtrlVw(view.child("ABS")));
    // Fills the field from the repository before the editor callbacks run on it.
    view.lesen();
    EXPECT_EQ(GwView::StringEdit_CB(view.child("ABS"), nullptr, GwUD()), 0);
    EXPECT_EQ(GwView::FormatMaskEdit_CB(view.child("ABS"), nullptr, GwUD()), 0);
    EXPECT_EQ(GwView::CharEdit_CB(view.child("ABS"), nullptr, GwUD()), 0);
    EXPECT_EQ(GwView::ListEdit_CB(view.child("ABS"), nullptr, GwUD()), 1);
    EXPECT_EQ(repo->value("ABS", false), GwString("first"));
}

TEST_F(EditorCallbacksTest, ExtraCommandsHandOutTheirTextControl)
{
    // Dialog X has a multiline named ParamList and Y has none, so one command object finds a text
    // control and the other gets null.
    ASSERT_TRUE(gw_def_mgr()->use_text("extras", R"(<gwresource><dialog name="X">
      <multiline name="ParamList"/></dialog><dialog name="Y"/></gwresource>)"));
    GwCore* withText = gw_def_mgr()->load("X");
    EwExtraCommands bound(withText);
    EXPECT_EQ(bound.GetTextCtrl(), withText->child("ParamList"));
    EwExtraCommands unbound(gw_def_mgr()->load("Y"));
    EXPECT_EQ(unbound.GetTextCtrl(), nullptr);
    // Once X is freed, the same object no longer hands out its control.
    gw_def_mgr()->free("X");
    EXPECT_EQ(bound.GetTextCtrl(), nullptr);
}

}  // namespace
