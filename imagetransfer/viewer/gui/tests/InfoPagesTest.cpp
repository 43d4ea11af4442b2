// The code and parcel panes on their real lists.

#include "imagetransfer/base/ProgramSettings.h"
#include "imagetransfer/base/tests/FileTestSupport.h"
#include "imagetransfer/gui/DynListCtrl.h"
#include "imagetransfer/viewer/gui/InfoPages.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

namespace {

// A square symbol or parcel of side 10 at (10 i, 0).
template <typename Item>
std::unique_ptr<Item> At(int i)
{
    auto item = std::make_unique<Item>();
    const int x = 10 * i;
    // m_pos holds four corners as x,y pairs: (x,0), (x+10,0), (x+10,10), (x,10). For i = 2, the
    // square covers x 20 to 30.
    item->m_pos = {x, 0, x + 10, 0, x + 10, 10, x, 10};
    return item;
}

int SelectedRow(const CDynListCtrl& list)
{
    const auto rows = list.selectionModel()->selectedRows();
    // -1 means no row is selected; otherwise this is the first selected row.
    return rows.isEmpty() ? -1 : rows.front().row();
}

class InfoPagesTest : public ::testing::Test {
protected:
    // The settings file goes into this per-test folder.
    void SetUp() override { m_sDir = basetest::MakeTempDir(); }
    void TearDown() override { std::filesystem::remove_all(m_sDir); }
    std::string m_sDir;
};

TEST_F(InfoPagesTest, CodeRowsCappedAndSelectedByPoint)
{
    CProgramSettings settings(m_sDir + "/settings.ini");
    // The lambda gives the page its camera type, fixed here at 1.
    CCodeInfoPage page(&settings, [] { return 1; });
    page.InitRows();
    std::vector<std::unique_ptr<CDiagSymbol>> symbols;
    for (int i = 0; i < 150; ++i) {
        symbols.push_back(At<CDiagSymbol>(i));
        symbols.back()->m_sType = "DMX" + std::to_string(i);
    }
    symbols[2]->m_verifier.m_grades[1].m_sValue = "3.2";
    symbols[2]->m_verifier.m_grades[1].m_nColour = 0xFF0000;  // blue as the file writes it (0x00BBGGRR)
    // Fill takes ownership of all 150 symbols, but the list shows at most 100 rows, DMX0 to DMX99.
    page.Fill(std::move(symbols));
    CDynListCtrl& list = *page.List();
    EXPECT_EQ(list.topLevelItemCount(), 100);
    EXPECT_EQ(page.OwnedCount(), 150u);
    EXPECT_EQ(list.topLevelItem(99)->text(0), "DMX99");
    // Column 12 carries grade 1 of the symbol, drawn in that grade's colour.
    EXPECT_EQ(list.topLevelItem(2)->foreground(12).color(), QColor(0, 0, 255));  // "Symbol Contrast" of type 1

    // The point (25, 5) lies in symbol 2 (x 20 to 30), which is row 2.
    page.SelectSymbolAt(25, 5);
    EXPECT_EQ(SelectedRow(list), 2);
    // The point x = 1195 lies in symbol 119 (x 1190 to 1200), beyond the 100 rows, so the earlier
    // selection stays.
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
        // Lengths "A", "B" and "C" identify the three parcels in fill order.
        parcels.back()->m_sLength = std::string(1, static_cast<char>('A' + i));
        parcels.back()->m_sDimensionUnit = "mm";
        parcels.back()->m_sVolume = "7";
        parcels.back()->m_sVolumeUnit = "l";
    }
    // The second argument appears in column 0 of the rows; row 1 checks it.
    page.Fill(std::move(parcels), "17");
    CDynListCtrl& list = *page.List();
    ASSERT_EQ(list.topLevelItemCount(), 3);
    // Rows are reversed against fill order: the last parcel, C, comes first.
    EXPECT_EQ(list.topLevelItem(0)->text(1), "C mm");
    EXPECT_EQ(list.topLevelItem(2)->text(1), "A mm");
    EXPECT_EQ(list.topLevelItem(1)->text(0), "17");
    EXPECT_EQ(list.topLevelItem(1)->text(4), "7 l");
    // The point (5, 5) lies in parcel 0 (A), which sits in the last row, 2.
    page.SelectParcelAt(5, 5);  // inside A
    EXPECT_EQ(SelectedRow(list), 2);
}

TEST_F(InfoPagesTest, ColumnLayoutsPerCameraTypeAreSaved)
{
    const std::string path = m_sDir + "/settings.ini";
    {
        CProgramSettings settings(path);
        int type = 0;
        // Changing type before InitRows switches the columns each rebuild uses.
        CCodeInfoPage page(&settings, [&] { return type; });
        // Each camera type keeps its column layout under its own key.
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
        // Type 2 has no column set, so the list is left with none.
        page.InitRows();
        EXPECT_EQ(page.List()->ColumnCount(), 0);
    }
    // The scope above has closed, so the page and settings are gone before the file is read. In
    // the ini file, QSettings writes a key's group separator as a backslash and the space as %20,
    // hence "Column%20Count".
    const auto read = basetest::RunPython(
        "import configparser, sys\nc = configparser.ConfigParser()\nc.read(sys.argv[1])\n"
        "s = c['PictureDropSettings']\nprint(s['SymbolListCtrl175\\\\Column%20Count'], s['SymbolListCtrl105\\\\Column%20Count'])",
        {path});
    EXPECT_EQ(read.output, "19 24\n");
}

// Each shown column is as wide as its widest value (or its caption) after every fill, and the last
// one reaches the list's right edge; rebuilding the columns for another camera type keeps the rows.
TEST_F(InfoPagesTest, ColumnsShowWholeValuesAndKeepTheRowsOnARebuild)
{
    CProgramSettings settings(m_sDir + "/settings.ini");
    int type = 1;
    CCodeInfoPage codes(&settings, [&] { return type; });
    codes.resize(1000, 200);
    codes.show();
    codes.InitRows();
    // A column must be at least as wide as its caption and strictly wider than every value, which
    // allows for cell padding. The right edge of the rightmost shown column must reach the
    // viewport width.
    const auto wholeValues = [](const CDynListCtrl& list) {
        const QFontMetrics metrics(list.font());
        int lastRight = 0;
        for (int column = 0; column < list.ColumnCount(); ++column) {
            if (!list.IsColumnVisible(column))
                continue;
            lastRight = std::max(lastRight,
                                 list.header()->sectionViewportPosition(column) + list.header()->sectionSize(column));
            EXPECT_GE(list.header()->sectionSize(column), metrics.horizontalAdvance(list.headerItem()->text(column)))
                << column;
            for (int row = 0; row < list.topLevelItemCount(); ++row)
                EXPECT_GT(list.header()->sectionSize(column),
                          metrics.horizontalAdvance(list.topLevelItem(row)->text(column)))
                    << list.topLevelItem(row)->text(column).toStdString();
        }
        EXPECT_GE(lastRight, list.viewport()->width()) << "the last column stretches";
    };
    std::vector<std::unique_ptr<CDiagSymbol>> symbols;
    symbols.push_back(At<CDiagSymbol>(0));
    symbols.back()->m_sType = "Data Matrix ECC 200";
    symbols.back()->m_sContent = "DEMO000123456789-DEMO000123456789-DEMO000123456789";
    symbols.back()->m_sCoding = "ASCII";
    symbols.back()->m_sLength = "50";
    codes.Fill(std::move(symbols));
    QCoreApplication::processEvents();
    wholeValues(*codes.List());

    // Type 0 has a different column set; InitRows rebuilds the columns, yet the filled row and its
    // content in column 1 must remain.
    type = 0;
    codes.InitRows();
    ASSERT_EQ(codes.List()->topLevelItemCount(), 1) << "the shown code stays through the new columns";
    EXPECT_EQ(codes.List()->topLevelItem(0)->text(1).toStdString(),
              "DEMO000123456789-DEMO000123456789-DEMO000123456789");
    QCoreApplication::processEvents();
    wholeValues(*codes.List());

    // The parcel page uses a narrower 600-pixel width, and its values come with units.
    CParcelInfoPage parcels(&settings);
    parcels.resize(600, 200);
    parcels.show();
    parcels.InitRows();
    std::vector<std::unique_ptr<CDiagParcel>> list;
    list.push_back(At<CDiagParcel>(0));
    list.back()->m_sLength = "1242.50";
    list.back()->m_sWidth = "842.25";
    list.back()->m_sHeight = "397.75";
    list.back()->m_sDimensionUnit = "mm";
    list.back()->m_sVolume = "416222.18";
    list.back()->m_sVolumeUnit = "cm3";
    parcels.Fill(std::move(list), "123456");
    QCoreApplication::processEvents();
    wholeValues(*parcels.List());
}

}  // namespace
