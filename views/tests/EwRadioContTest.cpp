// Radio groups and code-length groups.

#include "ControlsFixture.h"

#include "core/ErrorHandler.h"
#include "views/EwRadioCont.h"

namespace {

GwPixel colour(const char* name)
{
    GwPixel pixel = 0;
    GwCore::colour_by_name(name, &pixel);
    return pixel;
}

class EwRadioContTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // Every test here works on the dialog "Radios".
        open("Radios");
    }

    // The names of the container's children that are on.
    GwString onButtons(const char* container) const
    {
        // Lists the ids of the direct children whose value is set, each followed by a space, in
        // child order.
        GwString names;
        const GwCore* c = child(container);
        for (int i = 0; i < c->child_count(); ++i)
            if (c->nth_child(i)->value())
                names += c->nth_child(i)->id() + " ";
        return names;
    }

    // A page of the group "SZ" whose text parameter SZE the radio container shows.
    EwCtrlVw* bindSZEOn(EwRepository& repo)
    {
        // The caller owns repo, which must outlive m_view. The view is rebuilt on the Radios
        // dialog over that repository, replacing the fixture's earlier view, before SZE is bound.
        auto* group = new EwDataSet("SZ");
        group->add_item(new EwString("SZE", "STRING"));
        repo.add_item(group);
        m_view = std::make_unique<GwView>("Radios", m_pcoPages, &repo, nullptr);
        return bind<EwRadioCont>("SZE");
    }
};

struct RadioCase {
    const char* prefix;
    const char* value;
    bool taken;
    const char* on;     // the buttons on afterwards
    const char* shown;  // value() afterwards
};

TEST_F(EwRadioContTest, ValuesSelectTheirButtonsThroughPrefixAndBlank)
{
    // Rows run in order, and each sets the prefix first. An empty or blank value and the literal
    // BLANK select the BLANK button and read back as the bare prefix. A value without the prefix,
    // or naming no button, is refused, and the buttons keep the state from the row before.
    const RadioCase cases[] = {
        {"", "", true, "BLANK ", ""},
        {"", " ", true, "BLANK ", ""},
        {"", "1", true, "1 ", "1"},
        {"", "9", false, "1 ", "1"},  // nothing changes
        {"", "BLANK", true, "BLANK ", ""},
        {"P", "P3", true, "3 ", "P3"},
        {"P", "3", false, "3 ", "P3"},
        {"P", "P", true, "BLANK ", "P"},
        {"P", "P ", true, "BLANK ", "P"},
        {"P", "Q1", false, "BLANK ", "P"},
        {"SZ", "SZ1", true, "1 ", "SZ1"},
    };
    auto* radio = bind<EwRadioCont>("SZE");
    EXPECT_EQ(radio->value(), GwString()) << "no button is on at first";
    for (const RadioCase& c : cases) {
        radio->set_prefix(c.prefix);
        EXPECT_EQ(radio->set_value(c.value), c.taken) << c.prefix << "|" << c.value;
        EXPECT_EQ(onButtons("SZE"), GwString(c.on)) << c.prefix << "|" << c.value;
        EXPECT_EQ(radio->value(), GwString(c.shown)) << c.prefix << "|" << c.value;
    }
    // No message box was opened by any of the rows.
    EXPECT_TRUE(GwTest::boxes().empty());
}

TEST_F(EwRadioContTest, TheContainerTakesTheFocusInsteadOfItsButtons)
{
    // After binding, the container takes the focus, while button 1 and NOTE can no longer take it.
    bind<EwRadioCont>("SZE");
    EXPECT_TRUE(child("SZE")->is_focusable());
    EXPECT_FALSE(child("1")->is_focusable());
    EXPECT_FALSE(child("NOTE")->is_focusable());
}

TEST_F(EwRadioContTest, TheButtonsValueScriptsRunForTheEnabledContainer)
{
    auto* radio = bind<EwRadioCont>("SZE");
    // The lambda has no captures, so it reaches the local counter through a static pointer.
    int friendCalls = 0;
    static int* s_calls = nullptr;
    s_calls = &friendCalls;
    radio->SetFriendViewFunc([](GwView*, GwCore*) { ++*s_calls; }, m_view.get());

    // Button 2 has two scripts, logged with the container as their object. The friend function
    // runs once for each set_value, whether or not scripts run. Disabling the container stops the
    // scripts.
    ASSERT_TRUE(radio->set_value("2"));
    ASSERT_EQ(GwInterpreterLog().size(), 2u);
    EXPECT_EQ(GwInterpreterLog()[0].object, GwString("SZE"));
    EXPECT_EQ(GwInterpreterLog()[0].script, GwString("{ disable L_SZE }"));
    EXPECT_EQ(GwInterpreterLog()[1].script, GwString("{ enable SZF }"));
    EXPECT_EQ(friendCalls, 1);

    GwClearInterpreterLog();
    radio->set_value("1");  // a button without scripts
    EXPECT_TRUE(GwInterpreterLog().empty());
    EXPECT_EQ(friendCalls, 2);

    child("SZE")->disable();
    radio->set_value("2");
    EXPECT_TRUE(GwInterpreterLog().empty());
}

TEST_F(EwRadioContTest, PerValueOperationsFindTheButtonByValue)
{
    auto* radio = bind<EwRadioCont>("SZE");
    radio->set_prefix("P");
    // These calls take the full value, prefix included. P1 finds button 1, and the bare prefix
    // finds the button whose text is "none", while "1" alone finds nothing. After RadioSetID
    // renames button 1 to 7, P7 selects it.
    EXPECT_EQ(radio->RadioText("P1"), GwString("one"));
    EXPECT_EQ(radio->RadioText("P"), GwString("none"));
    EXPECT_EQ(radio->RadioText("1"), GwString());
    EXPECT_TRUE(radio->RadioSetText("P3", "drei"));
    EXPECT_EQ(child("3")->text(), GwString("drei"));
    EXPECT_TRUE(radio->Disable("P2"));
    EXPECT_FALSE(child("2")->is_enabled());
    EXPECT_TRUE(radio->Enable("P2"));
    EXPECT_TRUE(child("2")->is_enabled());
    EXPECT_TRUE(radio->Hide("P3"));
    EXPECT_FALSE(child("3")->is_visible());
    EXPECT_TRUE(radio->RadioSetID("P1", "7"));
    EXPECT_TRUE(radio->set_value("P7"));
    EXPECT_EQ(radio->value(), GwString("P7"));
    // For each unknown value every per-value operation returns false.
    for (const char* unknown : {"P9", "1", "Q"}) {
        EXPECT_FALSE(radio->RadioSetText(unknown, "x")) << unknown;
        EXPECT_FALSE(radio->Disable(unknown)) << unknown;
        EXPECT_FALSE(radio->Enable(unknown)) << unknown;
        EXPECT_FALSE(radio->Hide(unknown)) << unknown;
        EXPECT_FALSE(radio->RadioSetID(unknown, "x")) << unknown;
    }
}

TEST_F(EwRadioContTest, HighlightMarksTheContainerAndItsShortNamedButtonsOnly)
{
    auto* radio = bind<EwRadioCont>("SZE");
    const GwPixel blue = colour("blue");
    // HighLight colours the container and button 1 but not BLANK, NOTE or L_SZE. ResetHighLight
    // clears the container and the buttons after the error colour.
    radio->HighLight();
    EXPECT_EQ(child("SZE")->foreground(), blue);
    EXPECT_EQ(child("1")->foreground(), blue);
    EXPECT_FALSE(child("BLANK")->has_foreground());
    EXPECT_FALSE(child("NOTE")->has_foreground());
    EXPECT_FALSE(child("L_SZE")->has_foreground());

    radio->HighLightError();
    EXPECT_EQ(child("2")->foreground(), colour("red"));
    radio->ResetHighLight();
    EXPECT_FALSE(child("SZE")->has_foreground());
    EXPECT_FALSE(child("2")->has_foreground());
}

struct CodeLengthCase {
    const char* container;
    const char* value;
    bool taken;
    const char* shown;
};

TEST_F(EwRadioContTest, CodeLengthGroupsSpreadTheNumbersOverTheirFields)
{
    // Rows run in order. A value reads back as its letter followed by two-digit numbers, one per
    // field. "I" alone keeps the earlier field texts, numbers past the last field are dropped, a
    // non-number reads 00, and F takes no numbers. An unknown letter, an empty value or a number
    // too wide for a field is refused and leaves "F".
    const CodeLengthCase cases[] = {
        {"COaL", "I", true, "I07 09"},  // the fields keep what they showed
        {"COaL", "E12 5", true, "E12 05 00 00 00"},
        {"COaL", "I4 20", true, "I04 20"},
        {"COaL", "E  3   4  ", true, "E03 04 00 00 00"},
        {"COaL", "E1 2 3 4 5 6", true, "E01 02 03 04 05"},
        {"COaL", "Ix 7", true, "I00 07"},
        {"COaL", "F", true, "F"},
        {"COaL", "F12", true, "F"},
        {"COaL", "X12", false, "F"},
        {"COaL", "", false, "F"},
        // Numbers longer than a field shows are a form the group does not know: nothing changes.
        {"COaL", "I04032", false, "F"},
        {"COaL", "E08 20 123", false, "F"},
        {"COaL", "I04 32", true, "I04 32"},
        // One interval field only: the second number is left out and a blank remains.
        {"COoL", "I5 6", true, "I05 "},
        // Only two fields for E: the missing ones still take their numbers.
        {"COoL", "E5 6 7", true, "E05 06"},
    };
    auto* full = bind<EwCORadioCont>("COaL");
    auto* narrow = bind<EwCORadioCont>("COoL");
    for (const CodeLengthCase& c : cases) {
        EwCORadioCont* radio = GwString(c.container) == "COaL" ? full : narrow;
        EXPECT_EQ(radio->set_value(c.value), c.taken) << c.container << "|" << c.value;
        EXPECT_EQ(radio->value(), GwString(c.shown)) << c.container << "|" << c.value;
    }
    // The field shows 5 as given while value() pads it to 05, and fields that E12 5 does not reach
    // show 00. After I4 the second interval field is empty.
    full->set_value("E12 5");
    EXPECT_EQ(child("COLE2")->text(), GwString("5"));
    EXPECT_EQ(child("COLE3")->text(), GwString("00"));
    full->set_value("I4");
    EXPECT_EQ(child("COLI2")->text(), GwString()) << "an empty interval token is set unchanged";
    // None of these values ran a script.
    EXPECT_TRUE(GwInterpreterLog().empty());
}

TEST_F(EwRadioContTest, CodeLengthLimitsDependOnTheGroup)
{
    // Each value is first taken by set_value, and only CheckRange judges the limits. On COoL, E04
    // 20 and I4 pass while E03 20, E04 21 and I3 fail. On COaL, E0 50 passes while E0 51 and I4 -1
    // fail.
    const CodeLengthCase cases[] = {
        {"COoL", "E04 20", true, ""},  {"COoL", "E03 20", false, ""}, {"COoL", "E04 21", false, ""},
        {"COoL", "I4", true, ""},      {"COoL", "I3", false, ""},
        {"COaL", "E0 50", true, ""},   {"COaL", "E0 51", false, ""},  {"COaL", "I4 -1", false, ""},
        {"COaL", "F", true, ""},
    };
    auto* full = bind<EwCORadioCont>("COaL");
    auto* narrow = bind<EwCORadioCont>("COoL");
    for (const CodeLengthCase& c : cases) {
        EwCORadioCont* radio = GwString(c.container) == "COaL" ? full : narrow;
        ASSERT_TRUE(radio->set_value(c.value)) << c.value;
        EXPECT_EQ(radio->CheckRange(nullptr), c.taken) << c.container << "|" << c.value;
        GwCore* field = child(c.container)->child(c.value[0] == 'E' ? "COLE1" : "COLI1");
        if (c.taken)
            EXPECT_FALSE(field->has_foreground()) << c.value;
        else
            EXPECT_EQ(field->foreground(), colour("red")) << c.value;
    }
}

// A value no button shows, read from the repository: no button stays marked, a read-only field
// with the raw text and the reason in its tip takes the container's place, storing leaves the
// value alone, and a value the buttons show gives the container back.
TEST_F(EwRadioContTest, ReadingHoldsAValueNoButtonShowsAsItsRawText)
{
    // Sets up the ErrorHandler with the text file on the test's frame for the length of the test,
    // and resets it on exit.
    struct Messages {
        explicit Messages(GwCore* frame)
        {
            ErrorHandler::init(frame, GwString(testpaths::Join(DXP_SOURCE_DIR, "/data/txts.ngw")));
        }
        ~Messages() { ErrorHandler::reset(); }
    } messages(m_pcoPages->frame());
    EwRepository repo;
    auto* group = new EwDataSet("SZ");
    group->add_item(new EwString("SZE", "STRING"));
    repo.add_item(group);
    auto* lengths = new EwDataSet("CO");
    lengths->add_item(new EwString("COaL", "STRING"));
    repo.add_item(lengths);
    m_view = std::make_unique<GwView>("Radios", m_pcoPages, &repo, nullptr);
    EwCtrlVw* views[] = {bind<EwRadioCont>("SZE"), bind<EwCORadioCont>("COaL")};
    // Values the controls can show are read first, so the next read starts from a normal display.
    repo.set_value("SZE", "1", true);
    repo.set_value("COaL", "I04 20", true);
    ASSERT_TRUE(m_view->lesen());

    // 7 names no button and I07012 fits no field, so lesen() fails. For each view, the held field
    // shows the repository text, covers the control exactly, is visible but disabled, and quotes
    // the value in its tip. The control itself is hidden and disabled.
    repo.set_value("SZE", "7", true);
    repo.set_value("COaL", "I07012", true);  // two lengths run together: no field holds them
    EXPECT_FALSE(m_view->lesen());
    for (EwCtrlVw* view : views) {
        const GwString raw = repo.value(view->id(), false);
        SCOPED_TRACE(raw.str());
        GwCore* held = view->HeldTextField();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->text(), raw);
        EXPECT_EQ(held->rectangle(), view->control()->rectangle());
        EXPECT_TRUE(held->is_visible());
        EXPECT_FALSE(held->is_enabled());
        EXPECT_TRUE(held->tip().contains("\"" + raw + "\", which this control cannot show")) << held->tip().str();
        EXPECT_FALSE(view->control()->is_visible());
        EXPECT_FALSE(view->control()->is_enabled());
    }
    // speichern() succeeds, yet both stored values stay exactly as they were held.
    EXPECT_TRUE(m_view->speichern());
    EXPECT_EQ(repo.value("SZE", true), GwString("7"));
    EXPECT_EQ(repo.value("COaL", true), GwString("I07012"));

    repo.set_value("SZE", "2", true);
    repo.set_value("COaL", "I05 30", true);
    // Values the controls can show remove the held fields, so no child named id plus "_HELD"
    // remains, and they bring the controls back.
    EXPECT_TRUE(m_view->lesen());
    for (EwCtrlVw* view : views) {
        EXPECT_EQ(view->HeldTextField(), nullptr);
        EXPECT_EQ(child((view->id() + "_HELD").c_str()), nullptr);
        EXPECT_TRUE(view->control()->is_visible());
        EXPECT_TRUE(view->control()->is_enabled());
    }
    EXPECT_EQ(onButtons("SZE"), GwString("2 "));
    EXPECT_EQ(views[1]->value(), GwString("I05 30"));
}

// While a value is held, its hidden buttons never reach the repository, whatever sets them; a value
// the page's rule chooses is shown in the buttons' place and stored.
TEST_F(EwRadioContTest, HeldValueGivesWayOnlyToAChosenValueItShows)
{
    EwRepository repo;
    EwCtrlVw* radio = bindSZEOn(repo);
    // After lesen() holds 7, setting button 3 through the control view is not stored and the value
    // stays held. Only the view's set_value with a value the buttons show, 2 here, ends the hold
    // and reaches the repository.
    repo.set_value("SZE", "7", true);
    EXPECT_FALSE(m_view->lesen());
    ASSERT_TRUE(radio->HoldsUnshownValue());

    radio->set_value("3");
    EXPECT_TRUE(m_view->speichern());
    EXPECT_EQ(repo.value("SZE", true), GwString("7"));
    EXPECT_TRUE(radio->HoldsUnshownValue());

    EXPECT_TRUE(m_view->set_value("2", "SZE"));
    EXPECT_FALSE(radio->HoldsUnshownValue());
    EXPECT_EQ(radio->HeldTextField(), nullptr);
    EXPECT_TRUE(radio->control()->is_visible());
    EXPECT_TRUE(radio->control()->is_enabled());
    EXPECT_EQ(onButtons("SZE"), GwString("2 "));
    EXPECT_TRUE(m_view->speichern());
    EXPECT_EQ(repo.value("SZE", true), GwString("2"));
}

// A change stored while the page stays open, then taken back, goes into the repository as well.
TEST_F(EwRadioContTest, ChangeTakenBackAfterAStoreIsStoredAgain)
{
    EwRepository repo;
    EwCtrlVw* radio = bindSZEOn(repo);
    // Each change is stored while the page stays open, so returning to 1 and then to 2 must still
    // be written even though each equals a value stored before.
    repo.set_value("SZE", "1", true);
    EXPECT_TRUE(m_view->lesen());

    for (const char* shown : {"2", "1", "2"}) {
        radio->set_value(shown);
        EXPECT_TRUE(m_view->speichern());
        EXPECT_EQ(repo.value("SZE", true), GwString(shown));
    }
}

}  // namespace
