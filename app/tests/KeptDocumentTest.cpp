// What the user typed survives the actions that would replace the document: Tools > Assistant stores
// the field in front and asks to save it first, its result for another family is asked about on
// every path, and a script that is not opened leaves the values, the device type and the changed
// mark as they were, with a message that says why. Each case ends with what a following Close asks.

#include "AppFixture.h"

#include "app/AppConstants.h"
#include "pages/CDlgHandler.h"
#include "platform/testing/TestPaths.h"

using namespace apptest;

namespace {

class KeptDocumentTest : public DeviceAppTest {
protected:
    void SetUp() override
    {
        DeviceAppTest::SetUp();
        startDevice("DXP73x");
        writeIni({.immediateConnect = true, .askForSave = true});
        gb_InitMgr->WriteReg("AssistantProgram", DXPASSISTANT_DEMO_PROGRAM);
    }

    void TearDown() override
    {
        qunsetenv("DXP_FAMILY");
        DeviceAppTest::TearDown();
    }

    void restartProgram()
    {
        m_frame.reset();
        gw_def_mgr()->reset();
        startProgram();
        ASSERT_EQ(doc()->GetInterface()->GetDeviceName(), "DXP73x");
    }

    // "Reading distance near" on the page Reading configuration, as the user sees it.
    GwCore* readingDistance()
    {
        doc()->GetPageRoot()->ShowDialog("Edit Reading Conf");
        CDlgHandler* page = doc()->GetPageRoot()->FindPageByName("Edit Reading Conf");
        return page ? page->child("LKX") : nullptr;
    }

    // 555 typed into "Reading distance near", the cursor left in the field: nothing is stored yet.
    void type555()
    {
        GwCore* field = readingDistance();
        ASSERT_NE(field, nullptr);
        field->set_focus();
        field->set_text(GwString());
        ASSERT_TRUE(GwTest::type(field, "555"));
    }

    // The title as the frame's timer sets it at its next tick.
    bool titleMarksChanged()
    {
        return GwTest::tick(child("VERSION_LABEL")) && m_frame->window()->title().contains("*]");
    }

    static bool isSaveQuestion(const GwTest::BoxRecord& box)
    {
        return box.title == "DXPMain" && box.text.startsWith(ErrorHandler::warning(app::kWarnSaveQuestion1, 1));
    }

    static long saveQuestions()
    {
        const auto& boxes = GwTest::boxes();
        return std::count_if(boxes.begin(), boxes.end(), isSaveQuestion);
    }

    static long typeQuestions()
    {
        const GwString title = ErrorHandler::error_msg(app::kErrScriptTypeTitle);
        const auto& boxes = GwTest::boxes();
        return std::count_if(boxes.begin(), boxes.end(), [&](const auto& box) { return box.title == title; });
    }

    // The document still holds the typed value as the scanner's, marked changed: a Close asks to
    // save it (cancelled here, so the window stays).
    void expectTypedValueKept()
    {
        EXPECT_EQ(doc()->GetInterface()->GetDeviceName(), "DXP73x");
        GwCore* field = readingDistance();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), "555");
        EXPECT_EQ(doc()->GetRepository()->value("LKX", true), "0555");
        EXPECT_TRUE(titleMarksChanged()) << m_frame->window()->title().str();
        GwTest::reset();
        GwTest::queue_answer(app::kAnswerCancel);
        GwTest::close(m_frame->window());
        EXPECT_EQ(saveQuestions(), 1) << ::testing::PrintToString(boxTexts());
        EXPECT_TRUE(m_frame->window()->is_visible());
    }
};

}  // namespace

// ---- the assistant

// The value typed and not yet stored is offered for saving before the assistant runs: kept on
// cancel, written on yes, replaced by the assistant's on no.
TEST_F(KeptDocumentTest, AssistantAsksToSaveTheValueTypedIntoTheFieldInFront)
{
    const struct {
        const char* name;
        int answer;
        const char* shown;  // "Reading distance near" afterwards
    } cases[] = {
        {"cancel", app::kAnswerCancel, "555"},
        {"yes", app::kAnswerYes, "150"},
        {"no", app::kAnswerNo, "150"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartProgram();
        type555();
        ASSERT_EQ(doc()->GetRepository()->HasChanged(), 0);  // not stored yet
        GwTest::reset();
        GwTest::queue_answer(c.answer);
        if (c.answer == app::kAnswerYes)
            GwTest::queue_file(path("typed.scl"));
        ASSERT_TRUE(GwTest::click(child("START_ASSISTANT")));
        EXPECT_EQ(saveQuestions(), 1) << ::testing::PrintToString(boxTexts());
        EXPECT_EQ(readingDistance()->text(), c.shown);
        if (c.answer == app::kAnswerCancel) {
            expectTypedValueKept();
            continue;
        }
        if (c.answer == app::kAnswerYes) {
            QFile saved(path("typed.scl").toQString());
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            EXPECT_TRUE(saved.readAll().contains("\nLKX=0555")) << "the typed value is not in the saved script";
        }
    }
}

// The assistant's settings for a camera while a scanner is in front are asked about on every path:
// on a connection fresh from the start and on one made anew after an earlier run (which has not
// yet said which device answers it), with the document changed and its save declined. Declined,
// the document stays as it was.
TEST_F(KeptDocumentTest, AssistantResultForAnotherFamilyIsAskedAboutOnEveryPath)
{
    for (const bool earlierRun : {false, true}) {
        SCOPED_TRACE(earlierRun ? "after an earlier run" : "fresh from the start");
        qunsetenv("DXP_FAMILY");
        restartProgram();
        if (earlierRun) {
            ASSERT_TRUE(GwTest::click(child("START_ASSISTANT")));
            ASSERT_EQ(readingDistance()->text(), "150");
        }
        for (const int answer : {app::kAnswerNo, app::kAnswerYes}) {
            SCOPED_TRACE(answer);
            type555();
            qputenv("DXP_FAMILY", "MPT17x");
            GwTest::reset();
            GwTest::queue_answer(app::kAnswerNo);  // do not save the typed value
            GwTest::queue_answer(answer);  // the settings of the camera?
            ASSERT_TRUE(GwTest::click(child("START_ASSISTANT")));
            EXPECT_EQ(saveQuestions(), 1);
            ASSERT_EQ(typeQuestions(), 1) << ::testing::PrintToString(boxTexts());
            if (answer == app::kAnswerNo) {
                const GwString refused = boxTexts().back();
                EXPECT_TRUE(refused.contains("MPT175") && refused.contains("DXP73x")) << refused.str();
                expectTypedValueKept();
                continue;
            }
            EXPECT_EQ(doc()->GetInterface()->GetDeviceName(), "MPT175");
            EXPECT_EQ(doc()->GetRepository()->value("LTW", true), "1500");
        }
    }
}

// ---- scripts that are not opened

// File > Open of a script that is not opened - another family's declined, a type no family knows,
// a garbled header, a file that is not there - leaves the typed value on the page, the scanner's
// device type and the changed mark, and says what happened.
TEST_F(KeptDocumentTest, ScriptNotOpenedLeavesTheDocumentAsItWas)
{
    const QByteArray head = "[Norv AG, Script DXP Language]\n[DXP_Type_Target]\n";
    const GwString file = path("other.scl");
    const struct {
        const char* name;
        QByteArray text;  // empty: no file
        const char* unknownType;  // as the message names it; empty: another message
        unsigned warning;  // else the error
        unsigned error;
    } cases[] = {
        {"another family, declined", head + "Type=175\n[Parameter]\nLKX=0150\n", "", app::kWarnOtherTypeDeclined, 0},
        {"type no family knows", head + "Type=999\n", "999", 0, 0},
        {"NUL in the type", head + QByteArray("Type=73x\0x\n", 11), "73x\\x00x", 0, 0},
        {"path as the type", head + "Type=../DevDescr/DXP73x\n", "../DevDescr/DXP73x", 0, 0},
        {"CR CR LF line ends", "[Norv AG, Script DXP Language]\r\r\n[DXP_Type_Target]\r\r\nType=73x\r\r\n", "73x\\x0D",
         0, 0},
        {"no file", "", "", 0, app::kErrFileMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartProgram();
        QFile::remove(file.toQString());
        if (!c.text.isEmpty()) {
            QFile script(file.toQString());
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            ASSERT_EQ(script.write(c.text), c.text.size());
        }
        type555();
        GwTest::reset();
        GwTest::queue_answer(app::kAnswerNo);  // do not save the typed value
        GwTest::queue_answer(app::kAnswerNo);  // nor open a script of another type
        GwTest::queue_file(file);
        ASSERT_TRUE(GwTest::click(child("OPEN")));
        EXPECT_EQ(saveQuestions(), 1);
        GwString message;
        if (*c.unknownType)
            message = ErrorHandler::warning(app::kWarnNoType1, 1) + "\n" +
                ErrorHandler::GetStr(app::kWarnUnknownType, "Warnings", c.unknownType, file);
        else
            message = (c.warning ? ErrorHandler::warning(c.warning, 1) : ErrorHandler::error_msg(c.error, 1)) + file;
        const auto texts = boxTexts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), message);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), ErrorHandler::error_msg(app::kErrFileMissing, 1) + file),
                  c.text.isEmpty() ? 1 : 0);
        EXPECT_EQ(doc()->GetFileTitle(), "No File");
        expectTypedValueKept();
    }
}

// File > New declined at its type choice leaves the document as it was, even when the save question
// was answered No: the typed value stays, marked changed, and a later Close asks again.
TEST_F(KeptDocumentTest, NewFileCancelledAtTheTypeChoiceKeepsTheChangedMark)
{
    restartProgram();
    type555();
    GwTest::reset();
    GwTest::queue_answer(app::kAnswerNo);  // do not save the typed value
    GwTest::answer_dialog("CreateNewFile", app::kAnswerCancel);
    ASSERT_TRUE(GwTest::click(child("NEW")));
    EXPECT_EQ(saveQuestions(), 1) << ::testing::PrintToString(boxTexts());
    expectTypedValueKept();
}
