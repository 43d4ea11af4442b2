// Models made by loaded plug-ins: lookup of identifiers, the error boxes of the registry, a live
// model that keeps its library loaded, and a picture that outlives the library that made it.

#include "core/tests/CoreTestSupport.h"
#include "kit/GwBitmap.h"
#include "platform/testing/TestPaths.h"
#include "readerbasis/DXPReaderBasis.h"
#include "readerbasis/DXPScannerCreator.h"
#include "readerbasis/ReaderBasisConstants.h"
#include "readerbasis/tests/PluginTree.h"
#include "readerbasis/tests/plugins/RbtModel.h"

#include <gtest/gtest.h>

namespace {

class PluginModelTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InitMessages();
        ASSERT_EQ(DXPScannerCreator::LoadScannerDLLs(GwString(m_tree.Root()), "*.so"), 4);
    }
    void TearDown() override
    {
        DXPScannerCreator::FreeScannerDLLs();
        CoreTest::TearDown();
    }

    std::unique_ptr<DXPReaderBasis> Create(const GwString& id)
    {
        return std::unique_ptr<DXPReaderBasis>(DXPScannerCreator::CreateInstance(id, m_pFrame.get()));
    }
    static GwString Assist(unsigned number, const GwString& id)
    {
        return ErrorHandler::GetStr(number, readerbasis::kSectionAssistInfos, id);
    }

    PluginTree m_tree;
};

class FailingModel : public RbtModel {
protected:
    bool InitCodeTypeMap() override { return false; }
};

}  // namespace

TEST_F(PluginModelTest, LooksIdentifiersUpAsRegisteredCutOrWithX)
{
    const struct {
        const char* asked;
        const char* made;
    } cases[] = {
        {"abc12", "ABC12"},        // any case
        {" ABC12-7 ", "ABC12"},    // cut at '-' and trimmed
        {"ABC17-3", "ABC1X"},      // last character 'X'
        {"dxp731", "DXP731"},      // the first of two plug-ins
        {"MPT172-3L", "MPT172-3L"},
    };
    for (const auto& c : cases) {
        const auto model = Create(c.asked);
        ASSERT_TRUE(model) << c.asked;
        EXPECT_EQ(model->GetId(), GwString(c.made)) << c.asked;
    }
    EXPECT_EQ(Create("dxp731")->GetScannerType(), GwString("73"));
    EXPECT_TRUE(GwTest::boxes().empty());

    EXPECT_FALSE(Create("XYZ99"));
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_EQ(GwTest::boxes().back().text, Assist(readerbasis::kMsgUnknownModel, "XYZ99"));

    DXPScannerCreatorTempl<FailingModel> failing("FAIL1");
    EXPECT_FALSE(Create("fail1"));
    ASSERT_EQ(GwTest::boxes().size(), 2u);
    EXPECT_EQ(GwTest::boxes().back().text, Assist(readerbasis::kMsgModelNotCreated, "fail1"));
}

TEST_F(PluginModelTest, ALiveModelKeepsItsLibraryAndItsPictureOutlivesIt)
{
    const std::string family = m_tree.Path("rbt_dxp73x.so");
    auto model = Create("DXP730");
    ASSERT_TRUE(model);
    const GwBitmap picture = model->GetScannerBitmap();
    ASSERT_FALSE(picture.isEmpty());

    // Freeing keeps the busy library, frees the others (the duplicate of DXP731 among them) and
    // leaves the first plug-in's creator of DXP731 registered.
    DXPScannerCreator::FreeScannerDLLs();
    EXPECT_EQ(DXPScannerCreator::LoadedLibraries(), std::vector<std::string>{family});
    ASSERT_EQ(DXPScannerCreator::LastLoadReport().size(), 1u);
    EXPECT_EQ(DXPScannerCreator::LastLoadReport()[0].path, family);
    EXPECT_EQ(DXPScannerCreator::LastLoadReport()[0].reason, "kept: 1 model(s) still live");
    EXPECT_TRUE(IsLoaded(family));
    EXPECT_FALSE(IsLoaded(m_tree.Path("rbt_zdup.so")));
    auto second = Create("DXP731");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetScannerType(), GwString("73"));

    model.reset();
    DXPScannerCreator::FreeScannerDLLs();
    EXPECT_EQ(DXPScannerCreator::LastLoadReport().size(), 1u);  // the second model is still live
    EXPECT_TRUE(IsLoaded(family));
    second.reset();
    DXPScannerCreator::FreeScannerDLLs();
    EXPECT_TRUE(DXPScannerCreator::LastLoadReport().empty());
    EXPECT_FALSE(IsLoaded(family));
    EXPECT_FALSE(IsMapped(family));

    // The picture's pixels are its own: the plug-in's resource is gone with the library.
    const QImage expected(testpaths::Join(DXP_SOURCE_DIR, "/data/bitmaps/PI_SCANNER.png"));
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(picture.image().convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
}
