// Models made by loaded plug-ins: lookup of identifiers, the error boxes of the registry, a live
// model that keeps its library loaded, and a picture that outlives the library that made it.

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "core/StaticRepo.h"
#include "kit/GwBitmap.h"
#include "kit/GwCore.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTest.h"
#include "readerbasis/DXPReaderBasis.h"
#include "readerbasis/DXPScannerCreator.h"
#include "readerbasis/ReaderBasisConstants.h"
#include "readerbasis/tests/PluginTree.h"
#include "readerbasis/tests/plugins/RbtModel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>
#include <iterator>

namespace {

bool IsLoaded(const std::string& path)
{
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

bool IsMapped(const std::string& path)
{
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return text.find(path) != std::string::npos;
}

class PluginModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + "/config").toUtf8());
        gb_InitMgr->SetSettingsFile(GwString());
        gb_InitMgr->SetDataDir(DXP_SOURCE_DIR "/data");
        GwTest::enable();
        gw_def_mgr()->reset();
        m_frame = std::make_unique<GwCore>(GwKind::Frame, "AF");
        ASSERT_EQ(ErrorHandler::init(m_frame.get(), "txts.ngw"), 0);
        ASSERT_EQ(DXPScannerCreator::LoadScannerDLLs(GwString(m_tree.Root()), "*.so"), 4);
    }
    void TearDown() override
    {
        DXPScannerCreator::FreeScannerDLLs();
        ErrorHandler::reset();
        m_frame.reset();
        DeleteStaticRepo();
        gw_def_mgr()->reset();
        GwTest::disable();
    }

    std::unique_ptr<DXPReaderBasis> Create(const GwString& id)
    {
        return std::unique_ptr<DXPReaderBasis>(DXPScannerCreator::CreateInstance(id, m_frame.get()));
    }
    static GwString Assist(unsigned number, const GwString& id)
    {
        return ErrorHandler::GetStr(number, readerbasis::kSectionAssistInfos, id);
    }

    QTemporaryDir m_dir;
    PluginTree m_tree;
    std::unique_ptr<GwCore> m_frame;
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
    const QImage expected(DXP_SOURCE_DIR "/data/bitmaps/PI_SCANNER.png");
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(picture.image().convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
}
