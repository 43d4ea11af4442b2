// The document's device session: a device-type change while a script file is open replaces
// everything of the old type at once, and the script-file and report managers work on the
// repositories of their own session - also on an operating-data repository renewed under them.
// The sanitizers of the test build catch any use of what the old session freed.

#include "AppFixture.h"

#include "app/DeviceSession.h"
#include "pages/CDlgHandler.h"
#include "views/FileRepositoryInterface.h"
#include "views/ScriptPrintMgr.h"

#include <QFile>

using namespace apptest;

namespace {

class DeviceSessionTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        writeIni({.askForSave = false});
        startProgram();
        ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
        GwTest::reset();
    }

    static std::string contents(const GwString& file)
    {
        QFile in(GwToQString(file));
        return in.open(QIODevice::ReadOnly) ? in.readAll().toStdString() : std::string();
    }

    // Everything the document hands out belongs to the one session of the moment.
    void expectOneSession() const
    {
        DeviceSession& session = doc()->Session();
        ASSERT_NE(session.Parameters(), nullptr);
        EXPECT_EQ(doc()->GetFileInterface()->device(), session.Interface());
        EXPECT_EQ(doc()->GetPrintMgr()->device(), session.Interface());
        EXPECT_EQ(doc()->GetPageRoot()->GetRepo(), session.Parameters());
    }
};

}  // namespace

TEST_F(DeviceSessionTest, TypeChangeWithAScriptOpenReplacesTheWholeSession)
{
    // The same type keeps its pages (they move to the new session); another family builds them anew.
    struct Case {
        const char* type;
        const char* scriptType;  // the "Type=" line its scripts carry
    };
    const Case cases[] = {{"DXP73x", "Type=73x"}, {"MPT175", "Type=175"}, {"DXP73x", "Type=73x"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const GwString file = path(("s" + std::to_string(n++) + ".scl").c_str());
        // A script of the type before is open: its manager holds the name and the repositories.
        GwTest::queue_file(file);
        ASSERT_EQ(doc()->SaveAsFile(), 1);
        ASSERT_GT(doc()->ReadFromFile(child("FILE0")), 0);
        ASSERT_EQ(doc()->GetFileTitle(), file);

        ASSERT_TRUE(doc()->SetDeviceType(c.type));
        expectOneSession();
        EXPECT_EQ(doc()->GetFileTitle(), "No File");
        EXPECT_EQ(doc()->GetRepository()->HasChanged(), 0);

        // The new managers write and read the new type's script.
        const GwString saved = path("saved.scl");
        GwTest::queue_file(saved);
        ASSERT_EQ(doc()->SaveAsFile(), 1);
        EXPECT_NE(contents(saved).find(c.scriptType), std::string::npos);
        ASSERT_GT(doc()->ReadFromFile(child("FILE0")), 0);
        expectOneSession();
    }
    for (const auto& box : GwTest::boxes())
        EXPECT_FALSE(box.title.contains("Error")) << box.text;
}

TEST_F(DeviceSessionTest, ManagersUseTheOperatingDataRenewedUnderThem)
{
    FileRepositoryInterface* files = doc()->GetFileInterface();
    ASSERT_NE(files, nullptr);
    // Reading the device's operating data replaces the repository while the managers live.
    doc()->CreateOperatingDataRepository("DXP73x");
    ASSERT_NE(doc()->GetOperatingDataRepository(), nullptr);
    ASSERT_EQ(doc()->GetFileInterface(), files);

    // Writing takes the renewed repository's values...
    ASSERT_TRUE(doc()->GetOperatingDataRepository()->set_value("IDv", "V7.77", true));
    const GwString saved = path("opdata.scl");
    ASSERT_EQ(files->repository_to_scriptfile(doc()->GetExtraCommands(), saved, 0, GwString()), 1);
    EXPECT_NE(contents(saved).find("IDv=V7.77"), std::string::npos);

    // ... and reading puts the script's values into it.
    doc()->CreateOperatingDataRepository("DXP73x");
    ASSERT_NE(doc()->GetOperatingDataRepository()->value("IDv", true), "V7.77");
    GwMessageBox* box = nullptr;
    EXPECT_EQ(files->scriptfile_to_repository(doc()->GetExtraCommands(), saved, box, GwString()), 1);
    ErrorHandler::msgbox_destroy(box);
    EXPECT_EQ(doc()->GetOperatingDataRepository()->value("IDv", true), "V7.77");
}

// A type that does not load leaves a session of its own with nothing in it, and the document still
// opens a script afterwards.
TEST_F(DeviceSessionTest, FailedTypeLeavesAnEmptySessionThatAScriptReplaces)
{
    const GwString file = path("kept.scl");
    GwTest::queue_file(file);
    ASSERT_EQ(doc()->SaveAsFile(), 1);
    EXPECT_FALSE(doc()->SetDeviceType("NoSuchType"));
    EXPECT_EQ(doc()->GetRepository(), nullptr);
    EXPECT_EQ(doc()->GetFileInterface(), nullptr);
    EXPECT_EQ(doc()->GetPrintMgr(), nullptr);
    EXPECT_EQ(doc()->GetPageRoot(), nullptr);
    ASSERT_NE(doc()->GetInterface(), nullptr);
    GwTest::reset();
    GwTest::queue_file(file);
    ASSERT_GT(doc()->ReadFromFile(child("OPEN")), 0);
    expectOneSession();
    EXPECT_EQ(doc()->GetInterface()->GetDeviceName(), "DXP73x");
}
