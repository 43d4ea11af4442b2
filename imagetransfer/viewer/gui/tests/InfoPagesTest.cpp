// The code and parcel panes on their real lists.

#include "imagetransfer/server/ProgramSettings.h"
#include "imagetransfer/server/gui/DynListCtrl.h"
#include "imagetransfer/server/tests/FtpTestSupport.h"
#include "imagetransfer/viewer/gui/InfoPages.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A square symbol or parcel of side 10 at (10 i, 0).
template <typename Item>
std::unique_ptr<Item> At(int i)
{
    auto item = std::make_unique<Item>();
    const int x = 10 * i;
    item->m_pos = {x, 0, x + 10, 0, x + 10, 10, x, 10};
    return item;
}

int SelectedRow(const CDynListCtrl& list)
{
    const auto rows = list.selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

class InfoPagesTest : public ::testing::Test {
protected:
    void SetUp() override { m_sDir = ftptest::MakeTempDir(); }
    void TearDown() override { std::filesystem::remove_all(m_sDir); }
    std::string m_sDir;
};

TEST_F(InfoPagesTest, CodeRowsCappedAndSelectedByPoint)
{
    CProgramSettings settings(m_sDir + "/settings.ini");
    CCodeInfoPage page(&settings, [] { return 1; });
    page.InitRows();
    std::vector<std::unique_ptr<CDiagSymbol>> symbols;
    for (int i = 0; i < 150; ++i) {
        symbols.push_back(At<CDiagSymbol>(i));
        symbols.back()->m_sType = "DMX" + std::to_string(i);
    }
    symbols[2]->m_verifier.m_grades[1].m_sValue = "3.2";
    symbols[2]->m_verifier.m_grades[1].m_nColour = 0xFF0000;  // blue as the file writes it (0x00BBGGRR)
    page.Fill(std::move(symbols));
    CDynListCtrl& list = *page.List();
    EXPECT_EQ(list.topLevelItemCount(), 100);
    EXPECT_EQ(page.OwnedCount(), 150u);
    EXPECT_EQ(list.topLevelItem(99)->text(0), "DMX99");
    EXPECT_EQ(list.topLevelItem(2)->foreground(12).color(), QColor(0, 0, 255));  // "Symbol Contrast" of type 1

    page.SelectSymbolAt(25, 5);
    EXPECT_EQ(SelectedRow(list), 2);
    page.SelectSymbolAt(1195, 5);  // the 120th symbol has no row: nothing changes
    EXPECT_EQ(SelectedRow(list), 2);
    page.SelectSymbolAt(-5, 50);  // outside every symbol: no selection
    EXPECT_EQ(SelectedRow(list), -1);
}

TEST_F(InfoPagesTest, ParcelsNewestOnTop)
{
    CProgramSettings settings(m_sDir + "/settings.ini");
    CParcelInfoPage page(&settings);
    page.InitRows();
    std::vector<std::unique_ptr<CDiagParcel>> parcels;
    for (int i = 0; i < 3; ++i) {
        parcels.push_back(At<CDiagParcel>(i));
        parcels.back()->m_sLength = std::string(1, static_cast<char>('A' + i));
        parcels.back()->m_sDimensionUnit = "mm";
        parcels.back()->m_sVolume = "7";
        parcels.back()->m_sVolumeUnit = "l";
    }
    page.Fill(std::move(parcels), "17");
    CDynListCtrl& list = *page.List();
    ASSERT_EQ(list.topLevelItemCount(), 3);
    EXPECT_EQ(list.topLevelItem(0)->text(1), "C mm");
    EXPECT_EQ(list.topLevelItem(2)->text(1), "A mm");
    EXPECT_EQ(list.topLevelItem(1)->text(0), "17");
    EXPECT_EQ(list.topLevelItem(1)->text(4), "7 l");
    page.SelectParcelAt(5, 5);  // inside A
    EXPECT_EQ(SelectedRow(list), 2);
}

TEST_F(InfoPagesTest, ColumnLayoutsPerCameraTypeAreSaved)
{
    const std::string path = m_sDir + "/settings.ini";
    {
        CProgramSettings settings(path);
        int type = 0;
        CCodeInfoPage page(&settings, [&] { return type; });
        page.SetColumnKey("SymbolListCtrl175");
        page.InitRows();
        EXPECT_EQ(page.List()->ColumnCount(), 19);
        EXPECT_TRUE(page.List()->IsColumnVisible(3));   // "Symbol Size"
        EXPECT_FALSE(page.List()->IsColumnVisible(2));  // "Code Length"
        type = 1;
        page.SetColumnKey("SymbolListCtrl105");
        page.InitRows();  // saves the layout of type 0 first
        EXPECT_EQ(page.List()->ColumnCount(), 24);
        type = 2;
        page.InitRows();
        EXPECT_EQ(page.List()->ColumnCount(), 0);
    }
    const auto read = ftptest::RunPython(
        "import configparser, sys\nc = configparser.ConfigParser()\nc.read(sys.argv[1])\n"
        "s = c['PictureDropSettings']\nprint(s['SymbolListCtrl175\\\\Column%20Count'], s['SymbolListCtrl105\\\\Column%20Count'])",
        {path});
    EXPECT_EQ(read.output, "19 24\n");
}

}  // namespace
