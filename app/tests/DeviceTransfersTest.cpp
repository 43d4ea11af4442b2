// Transfers across a device-type change: reading a device whose type is not the document's sets its
// type on the way, which replaces the document's session whole (pages kept for the same type, built
// anew for another); the upload goes on in the new session. The sanitizers of the test build catch
// any use of the session the change freed.

#include "AppFixture.h"

#include "pages/CDlgHandler.h"

namespace apptest {
namespace {

class DeviceTransfersTest : public DeviceAppTest {};

TEST_F(DeviceTransfersTest, ConnectAndUploadReadsIntoTheSessionOfTheConnectedType)
{
    startDevice("DXP73x");
    m_server->withDevice([](sim::SimDevice& d) { d.setValue("LKX", "0321"); });
    writeIni({.askForSave = false});
    startProgram();
    for (const char* before : {"MPT175", "DXP73x"}) {
        SCOPED_TRACE(before);
        // As the device-type list does it: the type's interface on the connection.
        ASSERT_TRUE(doc()->SetDeviceType(before));
        ASSERT_TRUE(doc()->ChangeCom());
        GwTest::reset();
        ASSERT_TRUE(doc()->Transfers().ConnectAndUpload());
        EXPECT_EQ(doc()->GetInterface()->GetFamilyName(), "DXP73x");
        EXPECT_EQ(doc()->GetRepository()->value("LKX", true), "0321");
        EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});
        EXPECT_EQ(doc()->GetRepository()->HasChanged(), 0);
        EXPECT_EQ(doc()->GetPageRoot()->GetRepo(), doc()->GetRepository());
        EXPECT_EQ(doc()->GetFileInterface()->device(), doc()->GetInterface());
        EXPECT_EQ(boxTexts(), std::vector<GwString>{});
    }
}

}  // namespace
}  // namespace apptest
