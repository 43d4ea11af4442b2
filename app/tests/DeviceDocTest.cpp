// The device document: every type of the device-type list loads, a type set again is built anew,
// incomplete device descriptions are refused with their messages, a camera opens its quick start,
// and the header check of script files.

#include "AppFixture.h"

#include "kit/GwTree.h"
#include "pages/CDlgHandler.h"

#include <QDir>

using namespace apptest;

namespace {

class DeviceDocTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        writeIni({});
    }

    void writeScript(const std::string& text)
    {
        QFile file(m_dir.filePath("s.scl"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.c_str());
    }
};

}  // namespace

TEST_F(DeviceDocTest, EveryEntryOfTheDeviceTypeListLoads)
{
    startProgram();
    GwCore* list = child("SCANNER_TYPE");
    ASSERT_GT(list->item_count(), 2);
    for (int i = 0; i < list->item_count(); ++i) {
        const GwString type = list->item_text(i);
        EXPECT_TRUE(doc()->SetDeviceType(type)) << type;
        EXPECT_NE(doc()->GetRepository(), nullptr) << type;
        EXPECT_EQ(list->item_text(list->selected_item()), type);
    }
    EXPECT_EQ(boxTexts(), std::vector<GwString>{});
}

// The same type again gives a new repository; its pages, device view and tree stay (they show
// what pages built afresh would: WindowTrustTest).
TEST_F(DeviceDocTest, SameTypeAgainRenewsTheRepositoryAndKeepsThePages)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    const auto repositoryAlive = doc()->GetRepository();
    std::shared_ptr<bool> viewAlive = doc()->GetPageRoot()->dialog()->alive_token();
    GwTreeEntry* entry = doc()->GetDeviceEntry();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    EXPECT_TRUE(*viewAlive);
    EXPECT_NE(doc()->GetRepository(), nullptr);
    EXPECT_NE(doc()->GetRepository(), repositoryAlive);
    EXPECT_EQ(doc()->GetPageRoot()->GetRepo(), doc()->GetRepository());
    EXPECT_EQ(doc()->GetDeviceEntry(), entry);
    EXPECT_EQ(m_frame->Tree()->root_count(), 1);
    EXPECT_EQ(doc()->GetDeviceEntry()->text(), "DXP73x");
    // Another type builds everything anew.
    ASSERT_TRUE(doc()->SetDeviceType("MPT175"));
    EXPECT_FALSE(*viewAlive);
    EXPECT_EQ(m_frame->Tree()->root_count(), 1);  // the old entries went with the old view
}

TEST_F(DeviceDocTest, IncompleteDescriptionsAreRefusedWithTheirMessage)
{
    struct Case {
        const char* missing;
        unsigned message;
    };
    const Case cases[] = {{"DXP73x.cgw", 31}, {"3PRF1", 5}, {"DXP73x.prf", 5}};
    for (const Case& c : cases) {
        const GwString data = dataCopy("DXP73x", [&](const QString& dir) { QFile::remove(dir + "/" + c.missing); });
        startProgram(GwString(), data);
        GwTest::reset();
        if (std::string(c.missing) == "DXP73x.prf") {
            // Without its profile the family is not even listed; ask for it directly.
            child("SCANNER_TYPE")->add_item("DXP73x");
        }
        EXPECT_FALSE(doc()->SetDeviceType("DXP73x")) << c.missing;
        EXPECT_EQ(doc()->GetRepository(), nullptr);
        EXPECT_EQ(doc()->GetPageRoot(), nullptr);
        const auto texts = boxTexts();
        ASSERT_EQ(texts.size(), 1u) << c.missing;
        EXPECT_TRUE(texts[0].startsWith(ErrorHandler::error_msg(c.message, 1))) << texts[0];
        EXPECT_TRUE(texts[0].endsWith(GwString("/") + c.missing)) << texts[0];
        m_frame.reset();
        gw_def_mgr()->reset();
        QDir(QString::fromStdString(data.str())).removeRecursively();
    }
}

TEST_F(DeviceDocTest, ProfileThatBuildsNoRepositoryFailsTheDeviceType)
{
    const GwString data = dataCopy("DXP73x", [](const QString& dir) {
        QFile prf(dir + "/DXP73x.prf");
        ASSERT_TRUE(prf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        prf.write("[GeneralInformation]\nVersion: DXP73x\n[Derivates]\nModel1: DXP73x\n");
    });
    startProgram(GwString(), data);
    GwTest::reset();
    EXPECT_FALSE(doc()->SetDeviceType("DXP73x"));
    EXPECT_EQ(doc()->GetRepository(), nullptr);
    EXPECT_EQ(doc()->GetPageRoot(), nullptr);
    bool named = false;
    for (const GwString& text : boxTexts())
        named = named || (text.startsWith(ErrorHandler::error_msg(5, 1)) && text.endsWith("/DXP73x.prf"));
    EXPECT_TRUE(named) << ::testing::PrintToString(boxTexts());
}

TEST_F(DeviceDocTest, CameraReaderOpensItsQuickStartPage)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("MPT175"));
    GwCore* tabs = child("ID_TAB");
    ASSERT_NE(tabs->active_tab(), nullptr);
    EXPECT_EQ(tabs->active_tab()->id(), "Edit Quickstart");
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));  // a scanner does not
    EXPECT_EQ(tabs->active_tab()->id(), "Edit Reading Conf");
}

TEST_F(DeviceDocTest, ScriptHeaderNamesTheDeviceTypeOrSaysWhatIsWrong)
{
    struct Case {
        const char* name;
        std::string text;
        const char* type;          // empty: refused
        unsigned warning;          // the first message of the refusal (0: an error)
        unsigned error;
    };
    const std::string head = "[Norv AG, Script DXP Language]\n";
    const Case cases[] = {
        {"comment", head + "[DXP_Type_Target]\n  Type=73x   ; the scanner\n", "DXP73x", 0, 0},
        {"short 785", head + "[DXP_Type_Target]\nType=785\n", "DXP78x", 0, 0},
        {"last Type wins", head + "[DXP_Type_Target]\nType=175\nVersion=2\nType=73x\n", "DXP73x", 0, 0},
        {"Type outside", head + "[DXP_Type_Target]\n[Other]\nType=73x\n", "", 24, 0},
        {"no header", "[DXP_Type_Target]\nType=73x\n", "", 0, 11},
        {"no target", head + "[Other]\nType=73x\n", "", 20, 0},
        {"type no family knows", head + "[DXP_Type_Target]\nType=999\n", "", 24, 0},
    };
    startProgram();
    for (const Case& c : cases) {
        GwTest::reset();
        writeScript(c.text);
        GwString type;
        const int result = doc()->ReadScriptHeader(path("s.scl"), type);
        EXPECT_EQ(result, *c.type ? 1 : 0) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        const auto texts = boxTexts();
        if (*c.type) {
            EXPECT_TRUE(texts.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(texts.size(), 1u) << c.name;
        const GwString first = c.warning ? ErrorHandler::warning(c.warning, 1) : ErrorHandler::error_msg(c.error, 1);
        EXPECT_TRUE(texts[0].startsWith(first)) << c.name << ": " << texts[0];
    }
    // Opened from the menu, that script is refused by the header check alone, which names its type;
    // the file exists, so nothing says it does not.
    GwTest::reset();
    GwTest::queue_file(path("s.scl"));
    EXPECT_EQ(doc()->ReadFromFile(child("OPEN")), 0);
    EXPECT_EQ(boxTexts(),
              std::vector<GwString>{ErrorHandler::warning(24, 1) + "\n" +
                                    ErrorHandler::GetStr(87, "Warnings", "999", path("s.scl"))});
    GwString type;
    EXPECT_EQ(doc()->ReadScriptHeader(path("none.scl"), type), 0);
    EXPECT_EQ(doc()->ReadScriptHeader(GwString(), type), 0);
}
