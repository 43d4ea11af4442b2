// The editor dialogs, opened from the fields of the sample page and driven by keys and clicks.

#include "EditorsFixture.h"

#include "views/ListDlgMgr.h"
#include "views/NorvCharDialogMgr.h"
#include "views/NorvForMaskMgr.h"
#include "views/NorvStrDialogMgr.h"

namespace {

// The sample page binds 31 control views; each must name a parameter whose type the family
// repository knows, and loading must have left no unknown name.
TEST_F(EditorTest, EveryControlOfTheSamplePageNamesAParameter)
{
    EXPECT_EQ(m_page->ctrlSize(), 31);
    for (EwCtrlVw* ctrlVw : *m_page->GetCtrlArray())
        EXPECT_NE(m_repo->GetTypePtr(ctrlVw->DataBaseID()), nullptr) << ctrlVw->id();
    EXPECT_TRUE(gw_def_mgr()->unknown_names().empty());
}

enum class Act { Type, Ctrl, AltGr, Back, Cursor, Pick };

// One input step; text serves Type, Ctrl, AltGr and Pick, n serves Cursor only.
struct Step {
    Act act;
    const char* text = "";
    int n = 0;
};

Step type(const char* text) { return {Act::Type, text}; }
Step ctrl(const char* text) { return {Act::Ctrl, text}; }
Step altGr(const char* text) { return {Act::AltGr, text}; }
Step back() { return {Act::Back}; }
Step cursor(int n) { return {Act::Cursor, "", n}; }
Step pick(const char* code) { return {Act::Pick, code}; }

// Plays the steps on the editor's field; picks click the list row whose first column is the code.
void play(GwCore* dialog, const std::vector<Step>& steps)
{
    GwCore* edit = dialog->child("Edit");
    GwCore* list = dialog->child("List");
    for (const Step& s : steps) {
        switch (s.act) {
        case Act::Type: GwTest::type(edit, s.text); break;
        // Control alone sends the text with the control state, AltGr as control plus alt; the
        // string editor is expected to type only the second.
        case Act::Ctrl: GwTest::type(edit, s.text, GwSTATE_CTRL); break;
        case Act::AltGr: GwTest::type(edit, s.text, GwSTATE_CTRL | GwSTATE_ALT); break;
        case Act::Back: GwTest::key(edit, GwKEY_BACKSPACE); break;
        // Places the cursor directly, without keys.
        case Act::Cursor: edit->set_cursor_position(s.n); break;
        case Act::Pick: GwTest::pick_row(list, list->item_position_column0(s.text)); break;
        }
    }
}

// One row of a key table, played on a field whose parameter gets start and length before the
// editor opens.
struct KeyCase {
    const char* name;
    const char* start;  // display form stored before the editor opens
    int length;         // the parameter's length
    std::vector<Step> steps;
    // Text expected in the editor's Edit field after the steps.
    const char* text;
    // Cursor position expected after the steps.
    int cursor;
};

class EditorsTest : public EditorTest {
protected:
    // Runs the case in the field's editor; what the field showed, and its cursor, before Cancel.
    void runCase(const char* fieldName, const char* dialogName, const char* parameter, const KeyCase& c)
    {
        // Value and length are set and then read into the page, so that F2 opens the editor on
        // them.
        ASSERT_TRUE(m_repo->set_value(parameter, c.start, false)) << c.name;
        ASSERT_TRUE(m_repo->set_length(parameter, GwString::number(c.length))) << c.name;
        m_page->lesen();
        GwString text;
        int position = -1;
        // The script runs inside the editor's modal run and ends with Cancel, so the repository
        // keeps the case's start value; edit is false if the dialog never ran.
        ASSERT_TRUE(edit(fieldName, dialogName, [&](GwCore* dialog) {
            play(dialog, c.steps);
            text = dialog->child("Edit")->text();
            position = dialog->child("Edit")->cursor_position();
            GwTest::click(dialog->child("ID_CANCEL"));
        })) << c.name;
        EXPECT_EQ(text, GwString(c.text)) << c.name;
        EXPECT_EQ(position, c.cursor) << c.name;
    }
};

TEST_F(EditorsTest, StringEditorKeys)
{
    // The field shows blank-separated tokens: typing "AB" into an empty field gives "A B" with the
    // cursor at 3, after the last token. At length 3, with three tokens already present, both the
    // D and the pick of 80 are refused. Backspace inside the first token takes the whole token, so
    // "CR LF" becomes "LF".
    const KeyCase cases[] = {
        {"typing into an empty field", "", 8, {type("A")}, "A", 1},
        {"typing at the end", "", 8, {type("AB")}, "A B", 3},
        {"typing at the start", "A B", 8, {cursor(0), type("X")}, "X A B", 2},
        {"typing in the middle", "A B", 8, {cursor(1), type("X")}, "A X B", 3},
        {"the length limit", "A B C", 3, {type("D"), pick("80")}, "A B C", 5},
        {"control alone is no character", "A", 8, {ctrl("X")}, "A", 1},
        {"AltGr types", "A", 8, {altGr("X")}, "A X", 3},
        {"blank and bytes above 127", "A", 8, {type(" \xE4")}, "A", 1},
        {"backspace at the end", "CR LF", 8, {back()}, "CR", 2},
        {"backspace inside the first token", "CR LF", 8, {cursor(1), back()}, "LF", 0},
        {"backspace after the blank", "CR LF", 8, {cursor(3), back()}, "LF", 1},
        {"backspace at the start", "CR LF", 8, {cursor(0), back()}, "CR LF", 0},
        {"a pick inserts the code", "A B", 8, {cursor(0), pick("80")}, "80 A B", 6},
        {"a pick at the end", "A", 8, {pick("0D")}, "A 0D", 4},
    };
    // Every case uses the TFP field and parameter with the EditStr dialog.
    for (const KeyCase& c : cases)
        runCase("TFP", "EditStr", "TFP", c);
}

TEST_F(EditorsTest, StringEditorListsTheParametersCodesOnceAndRestoresTheDialog)
{
    // A second round checks what the first left behind: the title must not grow and the list must
    // not double.
    for (int round = 0; round < 2; ++round) {
        GwString title;
        std::vector<GwString> rows;
        ASSERT_TRUE(edit("TFP", "EditStr", [&](GwCore* dialog) {
            title = dialog->title();
            GwCore* list = dialog->child("List");
            for (int i = 0; i < list->item_count(); ++i)
                rows.push_back(list->item_text(i));
            GwTest::click(dialog->child("ID_CANCEL"));
        }));
        // The title is the dialog's base title with the parameter's name appended.
        EXPECT_EQ(title, GwString("Edit string TFP"));
        // In reverse order of the exception list 0D,0A,80,81,82.
        EXPECT_EQ(rows, (std::vector<GwString>{"82|Reading counter", "81|Code length", "80|Code type",
                                               "0A|Line feed (LF)", "0D|Carriage return (CR)"}));
        // A fresh load after the editor closed shows the base title and an empty list again.
        GwCore* dialog = gw_def_mgr()->load("EditStr");
        EXPECT_EQ(dialog->title(), GwString("Edit string "));
        EXPECT_EQ(dialog->child("List")->item_count(), 0);
    }
}

TEST_F(EditorsTest, StringEditorOkStoresAndCancelLeaves)
{
    // After Cancel the device value "41420D0A00" is unchanged; after OK the pick 80 and the typed
    // Z's 5A sit before the closing 00, which the field leaves out of "A B CR LF 80 Z".
    ASSERT_TRUE(edit("TFP", "EditStr", [](GwCore* dialog) {
        play(dialog, {pick("80"), type("Z")});
        GwTest::click(dialog->child("ID_CANCEL"));
    }));
    EXPECT_EQ(m_repo->value("TFP", true), GwString("41420D0A00"));
    ASSERT_TRUE(edit("TFP", "EditStr", [](GwCore* dialog) {
        play(dialog, {pick("80"), type("Z")});
        GwTest::click(dialog->child("ID_OK"));
    }));
    EXPECT_EQ(m_repo->value("TFP", true), GwString("41420D0A805A00"));
    EXPECT_EQ(field("TFP")->text(), GwString("A B CR LF 80 Z"));
}

TEST_F(EditorsTest, ARefusedOkKeepsTheEditorOpenAndMarked)
{
    // DEL can be typed, but it lies above the output string's range 20..7E.
    bool stayed = false;
    GwPixel colour = 0;
    ASSERT_TRUE(edit("TFP", "EditStr", [&](GwCore* dialog) {
        play(dialog, {type("\x7F")});
        // OK is refused: the dialog stays visible and Edit turns red, and both are read before
        // Cancel closes the dialog.
        GwTest::click(dialog->child("ID_OK"));
        stayed = dialog->is_visible();
        colour = dialog->child("Edit")->foreground();
        GwTest::click(dialog->child("ID_CANCEL"));
    }));
    EXPECT_TRUE(stayed);
    GwPixel red = 0;
    // Looks up the pixel of the named colour to compare with the field's foreground.
    GwCore::colour_by_name("red", &red);
    EXPECT_EQ(colour, red);
    EXPECT_EQ(m_repo->value("TFP", true), GwString("41420D0A00"));
    // The next start shows the field in its normal colour again.
    ASSERT_TRUE(edit("TFP", "EditStr", [&](GwCore* dialog) {
        EXPECT_FALSE(dialog->child("Edit")->has_foreground());
        GwTest::click(dialog->child("ID_CANCEL"));
    }));
}

TEST_F(EditorsTest, CharacterEditorTypesPicksAndLeavesOutExceptions)
{
    // Exceptions are set on TFA's type before the editor opens; text is what Edit should show
    // after the steps.
    struct CharCase {
        const char* exceptions;
        std::vector<Step> steps;
        const char* text;
    };
    const CharCase cases[] = {
        {"", {type("A")}, "A"},
        {"", {type("A "), back()}, "A"},
        {"", {pick("ESC")}, "ESC"},
        {"", {type("\x7F")}, "\x7F"},
        {"CR,LF", {}, "CR"},
    };
    for (const CharCase& c : cases) {
        // SetException changes TFA's type for the later cases too, so the final pick of STX runs
        // with CR,LF still excepted.
        m_repo->GetTypePtr("TFA")->SetException(c.exceptions);
        int rows = 0;
        bool hasCr = false;
        GwString text;
        ASSERT_TRUE(edit("TFA", "EditChar", [&](GwCore* dialog) {
            GwCore* list = dialog->child("List");
            rows = list->item_count();
            hasCr = list->item_position_column0("CR") >= 0;
            play(dialog, c.steps);
            text = dialog->child("Edit")->text();
            GwTest::click(dialog->child("ID_CANCEL"));
        }));
        EXPECT_EQ(text, GwString(c.text)) << c.exceptions;
        // 00..7F once each, but for the bar, which no row can hold; exceptions are left out.
        EXPECT_EQ(rows, *c.exceptions ? 125 : 127) << c.exceptions;
        EXPECT_EQ(hasCr, !*c.exceptions) << c.exceptions;
    }
    // Every case ended with Cancel, so TFA still holds "CR"; only the OK below stores, as the
    // device value "02".
    EXPECT_EQ(m_repo->value("TFA", false), GwString("CR"));
    ASSERT_TRUE(edit("TFA", "EditChar", [](GwCore* dialog) {
        play(dialog, {pick("STX")});
        GwTest::click(dialog->child("ID_OK"));
    }));
    EXPECT_EQ(m_repo->value("TFA", true), GwString("02"));
    // After the editor closes, a fresh load of EditChar shows its base title again.
    EXPECT_EQ(gw_def_mgr()->load("EditChar")->title(), GwString("Edit character "));
}

// Builds the character editor directly and initialises it with true and the target field: typing
// does not touch the target, OK writes "Q" into it, Cancel leaves "X", and the repository keeps
// "CR" either way.
TEST_F(EditorsTest, CharacterEditorInDirectModeWritesOnlyItsTarget)
{
    GwCore* target = field("TFA");
    target->set_text("X");
    for (const char* button : {"ID_OK", "ID_CANCEL"}) {
        EwRepository* repo = m_repo.get();
        NorvCharDialogMgr editor(repo, "EditChar", nullptr, m_page->dialog());
        // Init receives the control view bound to the target and is expected to return 1.
        ASSERT_EQ(editor.Init(m_page->GetCtrlVwFromCtrl(target), true, target), 1);
        GwTest::script_dialog("EditChar", [&](GwCore* dialog) {
            play(dialog, {type("Q")});
            EXPECT_EQ(target->text(), GwString("X"));
            GwTest::click(dialog->child(button));
        });
        // Runs the dialog; the script queued for EditChar runs inside that run and closes the
        // dialog with the button.
        editor.dialog()->go();
        EXPECT_EQ(target->text(), GwString(GwString(button) == "ID_OK" ? "Q" : "X")) << button;
        // Resets the target for the next button's round.
        target->set_text("X");
    }
    EXPECT_EQ(m_repo->value("TFA", false), GwString("CR"));
}

TEST_F(EditorsTest, FormatMaskKeys)
{
    // The mask shows as blank-separated two-digit pairs. "015" starts a new pair, "01 5", and a
    // blank pads the lone digit to "05". A pair "00" is refused, so "0100" stays "01 0"; pairs
    // above 92 are refused, so "0193" stays "01 9" and the next 2 makes "92". Length 4 holds two
    // pairs. Letters, signs and blanks after a full pair are ignored. Backspace removes a whole
    // pair.
    const KeyCase cases[] = {
        {"pairs as they are typed", "", 16, {type("01")}, "01", 2},
        {"a new pair", "", 16, {type("015")}, "01 5", 4},
        {"a blank completes a lone digit", "", 16, {type("015 ")}, "01 05", 5},
        {"no pair 00", "", 16, {type("0100")}, "01 0", 4},
        {"after 0 a 1", "", 16, {type("01001")}, "01 01", 5},
        {"00 into an empty field", "", 16, {type("00")}, "0", 1},
        {"nothing above 92", "", 16, {type("0193")}, "01 9", 4},
        {"92 itself", "", 16, {type("01932")}, "01 92", 5},
        {"length 4 takes two pairs", "", 4, {type("01023")}, "01 02", 5},
        {"length 4 still completes a pair", "", 4, {type("0101")}, "01 01", 5},
        {"length 2", "", 2, {type("51")}, "51", 2},
        {"letters, signs and blanks after a pair", "", 16, {type("01a- ")}, "01", 2},
        {"an odd digit stays with the last pair", "0112920", 16, {}, "01 12 920", 9},
        {"backspace deletes a pair", "010203", 16, {back()}, "01 02", 5},
        {"backspace at the start", "010203", 16, {cursor(0), back()}, "01 02 03", 8},
    };
    // Every case uses the TFM field and parameter with the EditForMask dialog.
    for (const KeyCase& c : cases)
        runCase("TFM", "EditForMask", "TFM", c);
}

TEST_F(EditorsTest, FormatMaskOkJoinsAndCloses)
{
    // OK pads a lone last digit with 0 and appends the closing pair 00: "01025" at length 10 shows
    // "01 02 5" and is stored as "01020500", "7" as "0700" and an empty field as "00". At length
    // 4, "0102" already fills the parameter and is stored without a closing pair.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"01025", 10, "01020500"}, {"01020", 10, "010200"}, {"7", 16, "0700"},
        {"", 16, "00"},            {"0102", 4, "0102"},     {"01129200", 16, "01129200"},
    };
    for (const auto& [typed, length, stored] : cases) {
        ASSERT_TRUE(m_repo->set_value("TFM", "", false));
        ASSERT_TRUE(m_repo->set_length("TFM", GwString::number(length)));
        m_page->lesen();
        ASSERT_TRUE(edit("TFM", "EditForMask", [typed](GwCore* dialog) {
            GwTest::focus(dialog->child("Edit"));
            play(dialog, {type(typed)});
            GwTest::click(dialog->child("ID_OK"));
        })) << typed;
        EXPECT_EQ(m_repo->value("TFM", false), GwString(stored)) << typed;
    }
    // The stored mask shows without its closing pair.
    m_repo->set_value("TFM", "01129200", false);
    m_page->lesen();
    GwString shown;
    // The result of edit is not checked; if the dialog never ran, shown stays empty and the
    // expectation below fails.
    edit("TFM", "EditForMask", [&](GwCore* dialog) {
        shown = dialog->child("Edit")->text();
        GwTest::click(dialog->child("ID_CANCEL"));
    });
    EXPECT_EQ(shown, GwString("01 12 92"));
}

TEST_F(EditorsTest, FocusPutsTheCursorAtTheEnd)
{
    int position = -1;
    edit("TFM", "EditForMask", [&](GwCore* dialog) {
        GwCore* mask = dialog->child("Edit");
        mask->set_cursor_position(0);
        GwTest::focus(mask);
        position = mask->cursor_position();
        GwTest::click(dialog->child("ID_CANCEL"));
    });
    // The fixture's TFM value "01020300" shows as "01 02 03", eight characters, so the end is
    // position 8.
    EXPECT_EQ(position, 8);
}

class ListEditorTest : public EditorTest {
protected:
    // Joins the item texts of the page's TFI table, one row per line.
    GwString rows() const
    {
        GwString joined;
        const GwCore* table = field("TFI");
        for (int i = 0; i < table->item_count(); ++i)
            joined += table->item_text(i) + "\n";
        return joined;
    }
    // The identifiers the list editor offers in its ACTUAL_ID list.
    std::vector<GwString> offered(GwCore* dialog) const
    {
        std::vector<GwString> ids;
        GwCore* list = dialog->child("ACTUAL_ID");
        for (int i = 0; i < list->item_count(); ++i)
            ids.push_back(list->item_text(i));
        return ids;
    }
};

TEST_F(ListEditorTest, RowsCarryTheirColumnParameters)
{
    // The fixture's TFI holds rows 01 and 03; each row shows its identifier, then each column's
    // value followed by the name of that column's parameter.
    EXPECT_EQ(rows(), GwString("01|Replace|CR1A|Code data|CR1B\n03|Suppress|CR3A|Terminator|CR3B\n"));
}

TEST_F(ListEditorTest, AddOffersTheFreeIdentifiersAndInsertsInOrder)
{
    // Bounds 1..20, but only 1..8 have column parameters.
    ASSERT_TRUE(m_repo->set_bounds("TFI", "1", "20"));
    std::vector<GwString> ids;
    GwTest::script_dialog("EditList", [&](GwCore* dialog) {
        ids = offered(dialog);
        GwTest::choose(dialog->child("ACTUAL_ID"), "02");
        // Without a selected row the columns carry the names of the first row's parameters.
        GwTest::choose(dialog->child("CR1A"), "Suppress");
        GwTest::choose(dialog->child("CR1B"), "Header");
        GwTest::click(dialog->child("ID_OK"));
    });
    GwTest::click(field("ADD_TFI"));
    // 01 and 03 are in use, so the free identifiers among 1..8 are 02 and 04 to 08, each with two
    // digits.
    EXPECT_EQ(ids, (std::vector<GwString>{"02", "04", "05", "06", "07", "08"}));
    // TFI's identifiers stay in rising order, so 02 lands between 01 and 03, each followed by a
    // blank.
    EXPECT_EQ(m_repo->value("TFI", false), GwString("01 02 03 "));
    EXPECT_EQ(m_repo->value("CR2A", false), GwString("Suppress"));
    EXPECT_EQ(m_repo->value("CR2B", false), GwString("Header"));
    EXPECT_EQ(rows(), GwString("01|Replace|CR1A|Code data|CR1B\n02|Suppress|CR2A|Header|CR2B\n"
                               "03|Suppress|CR3A|Terminator|CR3B\n"));

    // Above every identifier in use: at the end. The editor's widgets are left as it found them.
    GwTest::script_dialog("EditList", [&](GwCore* dialog) {
        GwTest::choose(dialog->child("ACTUAL_ID"), "08");
        GwTest::click(dialog->child("ID_OK"));
    });
    GwTest::click(field("ADD_TFI"));
    // 08 is above every identifier in use, so it is appended.
    EXPECT_EQ(m_repo->value("TFI", false), GwString("01 02 03 08 "));
    GwCore* dialog = gw_def_mgr()->load("EditList");
    EXPECT_NE(dialog->child("EDIT_COL_1"), nullptr);
    EXPECT_EQ(dialog->child("EDIT_COL_1")->item_count(), 0);
    EXPECT_EQ(dialog->child("ACTUAL_ID")->item_count(), 0);
}

TEST_F(ListEditorTest, ASingleDigitBoundIsOfferedWithTwoDigits)
{
    // The only free identifier is 5, offered as "05"; Cancel leaves TFI as it was.
    ASSERT_TRUE(m_repo->set_bounds("TFI", "5", "5"));
    std::vector<GwString> ids;
    GwTest::script_dialog("EditList", [&](GwCore* dialog) {
        ids = offered(dialog);
        GwTest::click(dialog->child("ID_CANCEL"));
    });
    GwTest::click(field("ADD_TFI"));
    EXPECT_EQ(ids, (std::vector<GwString>{"05"}));
    EXPECT_EQ(m_repo->value("TFI", false), GwString("01 03 "));
}

TEST_F(ListEditorTest, EditPreselectsTheRowsValues)
{
    GwString ident, first, second;
    bool idEnabled = true;
    GwTest::script_dialog("EditList", [&](GwCore* dialog) {
        ident = dialog->child("ACTUAL_ID")->item_text(dialog->child("ACTUAL_ID")->selected_item());
        idEnabled = dialog->child("ACTUAL_ID")->is_enabled();
        first = dialog->child("CR3A")->text();
        second = dialog->child("CR3B")->text();
        GwTest::choose(dialog->child("CR3B"), "Whole code");
        GwTest::click(dialog->child("ID_OK"));
    });
    // Picks row 1, the row of 03: the editor preselects 03 and locks it, and the columns carry
    // that row's parameters CR3A and CR3B. OK stores only the changed column, so TFI keeps its
    // rows.
    GwTest::pick_row(field("TFI"), 1, 2);
    EXPECT_EQ(ident, GwString("03"));
    EXPECT_FALSE(idEnabled);
    EXPECT_EQ(first, GwString("Suppress"));
    EXPECT_EQ(second, GwString("Terminator"));
    EXPECT_EQ(m_repo->value("CR3B", false), GwString("Whole code"));
    EXPECT_EQ(m_repo->value("TFI", false), GwString("01 03 "));
}

TEST_F(ListEditorTest, RemovingNeverTakesTheLastRow)
{
    // With three rows, removing row 1 takes 02. With 03 alone left, remove changes nothing and the
    // table keeps its one row.
    m_repo->set_value("TFI", "01 02 03 ", false);
    m_page->lesen();
    GwTest::choose(field("TFI"), 1);
    GwTest::click(field("REMOVE_TFI"));
    EXPECT_EQ(m_repo->value("TFI", false), GwString("01 03 "));
    m_repo->set_value("TFI", "03 ", false);
    m_page->lesen();
    GwTest::choose(field("TFI"), 0);
    GwTest::click(field("REMOVE_TFI"));
    EXPECT_EQ(m_repo->value("TFI", false), GwString("03 "));
    EXPECT_EQ(field("TFI")->item_count(), 1);
}

}  // namespace
