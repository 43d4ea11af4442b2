#include "ImageTestSupport.h"

#include "imagetransfer/base/AppPaths.h"
#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"

#include <gtest/gtest.h>

using namespace imagetest;
using namespace diagxml;

namespace {

class VisualSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { m_sDir = MakeTempDir(); }
    std::string File(const std::string& content)
    {
        const std::string path = m_sDir + "/VisualSettings.ini";
        WriteFileBytes(path, content);
        return path;
    }
    static std::vector<std::pair<std::string, int>> Map(const CDiagOverlay& overlay) { return overlay.m_visibility.Entries(); }
    std::string m_sDir;
};

TEST_F(VisualSettingsTest, Loads)
{
    struct {
        const char* what;
        const char* content;
        int fontScale;
        std::vector<std::pair<std::string, int>> map;
    } const cases[] = {
        {"empty file", "", 100, {{"Info", 0}}},
        {"FontScale 0", "[Settings]\r\nFontScale=0\r\n", 100, {{"Info", 0}}},
        {"Info shown", "[Settings]\r\nFontScale=25\r\n[XML-Tags]\r\nInfo=1\r\nb=0\r\n", 25, {{"Info", 1}, {"b", 0}}},
        {"file order", "[XML-Tags]\nz=1\na=0\n[Settings]\nFontScale=150\n", 150, {{"z", 1}, {"a", 0}}},
    };
    for (const auto& c : cases) {
        CDiagOverlay overlay;
        EXPECT_TRUE(overlay.LoadSettingsFile(File(c.content), false)) << c.what;
        EXPECT_EQ(overlay.m_nFontScale, c.fontScale) << c.what;
        EXPECT_EQ(Map(overlay), c.map) << c.what;
    }

    CDiagOverlay unchanged;
    unchanged.m_nFontScale = 50;
    EXPECT_FALSE(unchanged.LoadSettingsFile(m_sDir + "/no/such/VisualSettings.ini", false));
    EXPECT_EQ(unchanged.m_nFontScale, 50);
    EXPECT_TRUE(Map(unchanged).empty());

    // The application-data file is made empty when missing: a new installation hides Info.
    CDiagOverlay fresh;
    ASSERT_TRUE(fresh.LoadSettings(false));
    EXPECT_EQ(fresh.m_nFontScale, 100);
    EXPECT_EQ(Map(fresh), (std::vector<std::pair<std::string, int>>{{"Info", 0}}));
}

TEST_F(VisualSettingsTest, SavedFileReadsBackInConfigParser)
{
    CDiagOverlay overlay;
    overlay.LoadSettingsFile(File(""), false);
    overlay.m_nFontScale = 25;
    // Names no ini value name can hold are drawn but never stored, so no file breaks the settings.
    const std::string xml = "<i><dot name=\"Spot\"/><dot name=\"a=b\"/><dot name=\"[x]\"/><dot name=\";c\"/><dot name=\"\"/>"
                            "<dot name=\"Info\"/><text name=\"Label 1\"/></i>";
    CXmlObject document;
    document.Parse(xml.data(), xml.size());
    overlay.ReadElementTree(document.GetRoot(), nullptr);
    EXPECT_EQ(overlay.m_dots.size(), 5u);  // Info stays hidden
    const std::string path = m_sDir + "/saved.ini";
    ASSERT_TRUE(overlay.LoadSettingsFile(path, true));

    const auto result = basetest::RunPython(
        "import configparser, sys\n"
        "p = configparser.RawConfigParser(delimiters=('=',), interpolation=None)\n"
        "p.optionxform = str\n"
        "p.read(sys.argv[1], encoding='latin-1')\n"
        "for s in p.sections():\n"
        "    print('[%s]' % s + ''.join(' %s=%s' % kv for kv in p.items(s)))\n"
        "print('crlf' if b'\\r\\n' in open(sys.argv[1], 'rb').read() and b'\\n' not in open(sys.argv[1], 'rb').read().replace(b'\\r\\n', b'') else 'lf')\n",
        {path});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "[Settings] FontScale=25\n[XML-Tags] Info=0 Spot=1 Label 1=1\ncrlf\n");

    CDiagOverlay reloaded;
    ASSERT_TRUE(reloaded.LoadSettingsFile(path, false));
    EXPECT_EQ(reloaded.m_nFontScale, 25);
    EXPECT_EQ(Map(reloaded), Map(overlay));
    std::vector<std::string> names;
    reloaded.GetItemNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Info", "Spot", "Label 1"}));
}

}  // namespace
