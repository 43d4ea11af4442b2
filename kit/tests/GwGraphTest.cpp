// Graph areas with plots and axes: what a plot holds, and how its curve lands on the screen.

#include "KitFixture.h"

#include "kit/GwCore.h"

#include <QImage>

namespace {

class GwGraphTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ASSERT_TRUE(gw_def_mgr()->use_text("graph", R"(<gwresource>
  <dialog name="G" w="220" h="140">
    <graph name="AREA" x="20" y="0" w="200" h="100">
      <plot name="P" xaxis="X" yaxis="Y" fg="#FF0000" buffersize="3"/>
    </graph>
    <axis name="Y" x="0" y="0" w="20" h="100" min="-1.5" max="1.5"/>
    <axis name="X" x="20" y="100" w="200" h="20" min="0" max="10" mintomax="1"/>
    <axis name="Z" x="20" y="120" w="200" h="20"/>
  </dialog>
</gwresource>)"));
        m_dialog = gw_def_mgr()->load("G");
        ASSERT_NE(m_dialog, nullptr);
        m_plot = m_dialog->child("P");
    }

    // The columns of the grabbed graph area that hold a pixel of the curve's colour.
    std::vector<int> redRows(int column)
    {
        const QImage image = m_dialog->child("AREA")->widget()->grab().toImage();
        std::vector<int> rows;
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(column, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                rows.push_back(y);
        }
        return rows;
    }

    GwCore* m_dialog = nullptr;
    GwCore* m_plot = nullptr;
};

TEST_F(GwGraphTest, APlotFindsItsAxesBesideTheGraphArea)
{
    ASSERT_EQ(m_plot->x_axis(), m_dialog->child("X"));
    ASSERT_EQ(m_plot->y_axis(), m_dialog->child("Y"));
    EXPECT_DOUBLE_EQ(m_plot->y_axis()->range_start(), -1.5);
    EXPECT_TRUE(m_plot->x_axis()->min_to_max());
    EXPECT_FALSE(m_plot->y_axis()->min_to_max());
    EXPECT_EQ(m_dialog->child("AREA")->x_axis(), nullptr) << "only plots have axes";
}

TEST_F(GwGraphTest, APlotKeepsTheLastSamplesWithinItsBuffer)
{
    EXPECT_EQ(m_plot->buffer_size(), 3);
    m_plot->set_plot_data({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    ASSERT_EQ(m_plot->plot_data().size(), 3u);
    EXPECT_EQ(m_plot->plot_data().front().x, 1.0);
    m_plot->set_buffer_size(2);
    ASSERT_EQ(m_plot->plot_data().size(), 2u);
    EXPECT_EQ(m_plot->plot_data().front().x, 2.0);
    m_plot->set_buffer_size(0);
    m_plot->set_plot_data(std::vector<GwPlotSample>(500));
    EXPECT_EQ(m_plot->plot_data().size(), 500u);
}

TEST_F(GwGraphTest, TheCurveIsDrawnOverTheRangesItWasHandedWith)
{
    m_dialog->show();
    // A flat line at y = 0, the middle of the Y axis; the X axis runs from the right (min-to-max).
    m_plot->set_plot_data({{0, 0}, {10, 0}});
    std::vector<int> rows = redRows(100);
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(rows.front(), 50, 2);
    // Showing the axis in other units afterwards moves nothing.
    m_plot->y_axis()->set_range(-150, 150);
    EXPECT_EQ(redRows(100), rows);
    // A degenerate range draws nothing, and never divides by zero.
    m_dialog->child("Y")->set_range(1, 1);
    m_plot->set_plot_data({{0, 0}, {10, 0}});
    EXPECT_TRUE(redRows(100).empty());
}

}  // namespace
