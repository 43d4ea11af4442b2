// Trend charts: the archive's ring and channel mapping, the time axis that follows the newest
// sample, freezing, zooming and scrolling through the container's own buttons, the axis's
// conversions, and a shape area printed whole.

#include "KitFixture.h"

#include "kit/GwPrinterDCEx.h"
#include "kit/GwShape.h"
#include "kit/GwTrend.h"

#include <QImage>

namespace {

// Builds the dialog T, whose shape area holds the trend G with its grid and plot, the axis T and a
// hidden cursor line, beside buttons and two sliders, then attaches an in-memory archive A with
// channels X and V to the graph.
class GwTrendTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ASSERT_TRUE(gw_def_mgr()->use_text("trend", R"(<gwresource>
  <dialog name="T" w="400" h="200">
    <shapearea name="AREA" x="0" y="0" w="320" h="140">
      <trend name="G" x="0" y="0" w="308" h="100">
        <grid name="GRID1" x="4" y="4" w="300" h="40"/>
        <plot name="P" xaxis="T" grid="GRID1" fg="#FF0000"/>
      </trend>
      <axis name="T" x="4" y="100" w="300" h="20"/>
      <shapeline name="CUR" x="0" y="0" w="1" h="100" visible="0"/>
    </shapearea>
    <button name="FRZ" text="Freeze"><callback event="activate" name="Mark_CB"/></button>
    <button name="GO" text="Run"/>
    <button name="OUT" text="Zoom out"/>
    <slider name="XS" w="200" h="20"/>
    <slider name="YS" w="100" h="20"/>
  </dialog>
</gwresource>)"));
        m_dialog = gw_def_mgr()->load("T");
        ASSERT_NE(m_dialog, nullptr);
        // The dynamic casts check the resource built objects of the expected classes; a null one
        // fails the next assertion.
        m_graph = dynamic_cast<GwTrendContainer*>(m_dialog->child("G"));
        m_axis = dynamic_cast<GwShapeBaseAxis*>(m_dialog->child("T"));
        m_plot = dynamic_cast<GwShapePlot*>(m_dialog->child("P"));
        ASSERT_TRUE(m_graph && m_axis && m_plot);
        m_archive = std::make_unique<GwMemoryTrendArchiv>("A", m_graph);
        m_archive->set_sample_rate(10);
        m_archive->set_period(GwVTime::duration(0, 0, 0, 1, 0));  // a ring of 10 records
        m_archive->define_channel(0, "X");
        m_archive->define_channel(1, "V");
        m_archive->create();
        // The graph's channel 0 is the axis T; the plot draws channel X over time and channel V as
        // its values.
        m_graph->define_channel(0, "T");
        m_plot->define_channel(0, "X");
        m_plot->define_channel(1, "V");
        // Value i of each write goes to archive channel i.
        m_mapping.map_channel(0, 0);
        m_mapping.map_channel(1, 1);
        ASSERT_TRUE(m_graph->attach_archive("A"));
        // The axis starts at 0..100 and moves with the data while autoscaling is on.
        m_axis->set_range(0, 100);
        m_axis->set_autoscaling(1);
    }
    void TearDown() override
    {
        m_archive.reset();
        KitTest::TearDown();
    }

    // Writes one record of time and value through the fixture's mapping; false means the archive
    // refused it, as after stop().
    bool put(double t, double v)
    {
        const double values[] = {t, v};
        return m_archive->data_target()->write(values, 2, m_mapping);
    }

    GwCore* m_dialog = nullptr;
    GwTrendContainer* m_graph = nullptr;
    GwShapeBaseAxis* m_axis = nullptr;
    GwShapePlot* m_plot = nullptr;
    std::unique_ptr<GwMemoryTrendArchiv> m_archive;
    GwSourceTargetMapping m_mapping;
};

}  // namespace

TEST_F(GwTrendTest, TheRingKeepsTheNewestRecordsOfItsMappedChannels)
{
    // Value 0 goes to channel 1 and value 1 to channel 0, so apply returns the pair reordered.
    GwSourceTargetMapping swapped;
    swapped.map_channel(0, 1);
    swapped.map_channel(1, 0);
    swapped.map_channel(16, 0);  // beyond the channels: ignored
    const double values[] = {7, 9};
    EXPECT_EQ(swapped.apply(values, 2)[0], 9);
    EXPECT_EQ(swapped.apply(values, 2)[1], 7);

    ASSERT_EQ(m_archive->capacity(), 10);
    // Twelve records into a ring of 10 drop times 0 and 1: record(0) holds time 2, record(9) time
    // 11 with value 11 % 2 = 1, and record(10) is beyond the count and null.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(put(i, i % 2));
    ASSERT_EQ(m_archive->record_count(), 10);
    EXPECT_EQ(m_archive->record(0)[0], 2);
    EXPECT_EQ(m_archive->record(9)[0], 11);
    EXPECT_EQ(m_archive->record(9)[1], 1);
    EXPECT_EQ(m_archive->record(10), nullptr);
    EXPECT_EQ(m_archive->channel_index("V"), 1);
    EXPECT_EQ(m_archive->channel_index("W"), -1);

    m_archive->stop();
    // After stop() writes are refused and the count stays at 10.
    EXPECT_FALSE(put(12, 0));
    EXPECT_EQ(m_archive->record_count(), 10);
}

TEST_F(GwTrendTest, RunningFollowsTheNewestSampleFrozenStandsStill)
{
    m_graph->set_shift_level(20);
    // Binds resource buttons and the X slider to the graph's own actions.
    m_graph->set_own_button(GwTrendContainer::OwnButton::Freeze, "FRZ");
    m_graph->set_own_button(GwTrendContainer::OwnButton::Run, "GO");
    m_graph->set_own_button(GwTrendContainer::OwnButton::ZoomOut, "OUT");
    m_graph->set_scroll_bar(GwTrendContainer::ScrollBar::X, "XS");
    put(50, 1);
    EXPECT_EQ(m_axis->axis_min(), 0);
    put(150, 0);  // past the end: the axis moves on, 20 % of the span ahead
    // 150 lies past the end at 100, so the max becomes 150 + 20 % of the span 100 = 170 and the
    // min 70.
    EXPECT_DOUBLE_EQ(m_axis->axis_max(), 170);
    EXPECT_DOUBLE_EQ(m_axis->axis_min(), 70);
    // While the graph runs, the X scroll bar is disabled.
    EXPECT_FALSE(m_dialog->child("XS")->is_enabled());

    ASSERT_TRUE(GwTest::click(m_dialog->child("FRZ")));
    EXPECT_TRUE(m_graph->frozen());
    // The graph adds its own activate callback beside the resource's Mark_CB.
    EXPECT_EQ(m_dialog->child("FRZ")->callbacks(GwCB_ACTIVATE).size(), 2u);  // the resource's own stays
    put(300, 1);
    // Frozen, so the sample at 300 leaves the axis at 70..170.
    EXPECT_DOUBLE_EQ(m_axis->axis_max(), 170);

    m_graph->zoom_in();
    m_graph->zoom_in();
    // Each step halves the span: 100, then 50, then 25.
    EXPECT_DOUBLE_EQ(m_axis->axis_max() - m_axis->axis_min(), 25);
    ASSERT_TRUE(GwTest::click(m_dialog->child("OUT")));
    EXPECT_EQ(m_graph->zoom_steps(), 1);
    // Asking for more steps than remain stops at 0 and restores 70..170.
    m_graph->zoom_out(5);
    EXPECT_EQ(m_graph->zoom_steps(), 0);
    EXPECT_DOUBLE_EQ(m_axis->axis_min(), 70);

    // Scrolled to the start of the archive's span, then back to running.
    ASSERT_TRUE(GwTest::scroll(m_dialog->child("XS"), 0));
    // Position 0 is the archive's earliest record, time 50.
    EXPECT_DOUBLE_EQ(m_axis->axis_min(), 50);
    ASSERT_TRUE(GwTest::click(m_dialog->child("GO")));
    EXPECT_FALSE(m_graph->frozen());
    // Running again follows the newest sample 300: max = 300 + 20 = 320.
    EXPECT_DOUBLE_EQ(m_axis->axis_max(), 320);
}

// A range dragged with the left button zooms in on its times, and Zoom out takes it back; a click
// is no range.
TEST_F(GwTrendTest, ADraggedRangeZoomsInAndZoomOutTakesItBack)
{
    m_graph->set_own_button(GwTrendContainer::OwnButton::ZoomOut, "OUT");
    put(50, 1);
    m_graph->freeze();
    // 300 pixels for 0..100 from x = 4: x = 34 is 10, x = 94 is 30.
    ASSERT_TRUE(GwTest::mouse_button(m_graph, GwSTATE_PRESSED | GwSTATE_BUTTON1, 34, 50));
    ASSERT_TRUE(GwTest::mouse_move(m_graph, GwSTATE_BUTTON1, 94, 50));
    // While dragging, the press x and the current x are reported in pixels.
    EXPECT_EQ(m_graph->drag_from(), 34);
    EXPECT_EQ(m_graph->drag_to(), 94);
    // On release the range 10..30 becomes the axis, one zoom step is counted, and the drag is
    // cleared to -1.
    ASSERT_TRUE(GwTest::mouse_button(m_graph, GwSTATE_RELEASED | GwSTATE_BUTTON1, 94, 50));
    EXPECT_DOUBLE_EQ(m_axis->axis_min(), 10);
    EXPECT_DOUBLE_EQ(m_axis->axis_max(), 30);
    EXPECT_EQ(m_graph->zoom_steps(), 1);
    EXPECT_EQ(m_graph->drag_from(), -1);

    // Dragged right to left, the same; a click (less than the least drag) changes nothing.
    ASSERT_TRUE(GwTest::mouse_button(m_graph, GwSTATE_PRESSED | GwSTATE_BUTTON1, 304, 50));
    // Dragged across the whole drawing area, 304 to 4, the same 10..30 is kept but a second step
    // is counted.
    ASSERT_TRUE(GwTest::mouse_button(m_graph, GwSTATE_RELEASED | GwSTATE_BUTTON1, 4, 50));
    EXPECT_DOUBLE_EQ(m_axis->axis_min(), 10);
    EXPECT_DOUBLE_EQ(m_axis->axis_max(), 30);
    EXPECT_EQ(m_graph->zoom_steps(), 2);
    ASSERT_TRUE(GwTest::mouse_button(m_graph, GwSTATE_PRESSED | GwSTATE_BUTTON1, 100, 50));
    // A move of 2 pixels is taken as a click and adds no step.
    ASSERT_TRUE(GwTest::mouse_button(m_graph, GwSTATE_RELEASED | GwSTATE_BUTTON1, 102, 50));
    EXPECT_EQ(m_graph->zoom_steps(), 2);
    // The right button drags nothing.
    ASSERT_TRUE(GwTest::mouse_button(m_graph, GwSTATE_PRESSED | GwSTATE_BUTTON3, 34, 50));
    ASSERT_TRUE(GwTest::mouse_button(m_graph, GwSTATE_RELEASED | GwSTATE_BUTTON3, 94, 50));
    EXPECT_EQ(m_graph->zoom_steps(), 2);

    // Two zoom outs undo both steps and return to the range before the first drag.
    ASSERT_TRUE(GwTest::click(m_dialog->child("OUT")));
    ASSERT_TRUE(GwTest::click(m_dialog->child("OUT")));
    EXPECT_EQ(m_graph->zoom_steps(), 0);
    EXPECT_DOUBLE_EQ(m_axis->axis_min(), 0);
    EXPECT_DOUBLE_EQ(m_axis->axis_max(), 100);
}

// The Y scroll bar moves bands that reach below the graph into view; while all fit it is off.
TEST_F(GwTrendTest, TheYScrollBarMovesBandsThatDoNotFit)
{
    m_graph->set_scroll_bar(GwTrendContainer::ScrollBar::Y, "YS");
    GwCore* bar = m_dialog->child("YS");
    // Bound but disabled while every band fits, with no overflow.
    EXPECT_FALSE(bar->is_enabled());
    EXPECT_DOUBLE_EQ(m_graph->band_overflow(), 0);

    m_dialog->child("GRID1")->move(4, 80);  // 80 + 40 + 4 margin: 24 pixels below the graph
    m_graph->freeze();
    EXPECT_TRUE(bar->is_enabled());
    EXPECT_DOUBLE_EQ(m_graph->band_overflow(), 24);
    m_plot->set_line_width(2);
    put(0, 0);
    put(100, 0);
    m_dialog->show();
    // Rows in column 150 whose pixel is pure red, the plot's colour.
    auto redRows = [this] {
        const QImage image = m_graph->widget()->grab().toImage();
        std::vector<int> rows;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(150, y) == QColor(255, 0, 0))
                rows.push_back(y);
        return rows;
    };
    EXPECT_TRUE(redRows().empty()) << "the low curve lies below the graph";
    // ScrollSteps is the bar's last position; it offsets the bands by the whole overflow of 24,
    // moving GRID1 from 80..120 to 56..96.
    ASSERT_TRUE(GwTest::scroll(bar, GwTrendContainer::ScrollSteps));
    EXPECT_DOUBLE_EQ(m_graph->band_offset(), 24);
    const std::vector<int> rows = redRows();
    ASSERT_FALSE(rows.empty());
    // The band now spans 56..96; the low curve is drawn near its bottom.
    EXPECT_GE(rows.front(), 85);
    EXPECT_LE(rows.back(), 96);
}

TEST_F(GwTrendTest, AxisConversionsSpanTheGraphsDrawingArea)
{
    // The drawing area is the graph less 4 pixels on each side: 300 pixels for 0..100.
    EXPECT_DOUBLE_EQ(m_axis->coordinate_of(0), 4);
    // coordinate = 4 + value × 300 / 100, so 100 maps to 304; value_at reverses it: (154 − 4) ×
    // 100 / 300 = 50.
    EXPECT_DOUBLE_EQ(m_axis->coordinate_of(100), 304);
    EXPECT_DOUBLE_EQ(m_axis->value_at(154), 50);
    // 0 reverses the direction: the max value 100 maps to the left edge 4.
    m_axis->set_axis_min_to_max(0);
    EXPECT_DOUBLE_EQ(m_axis->coordinate_of(100), 4);
    m_axis->set_axis_min_to_max(1);
    m_axis->set_axis_min_value(-100);
    // With 100 as max, the span is 200, so the middle pixel 154 is value 0.
    EXPECT_DOUBLE_EQ(m_axis->value_at(154), 0);
}

TEST_F(GwTrendTest, TheCurveIsDrawnInItsBandAndTheAreaPrintsWhole)
{
    m_plot->set_line_width(2);
    // A step from 0 to 1 between times 50 and 50.1.
    put(0, 0);
    put(50, 0);
    put(50.1, 1);
    put(100, 1);
    m_dialog->show();
    const QImage image = m_graph->widget()->grab().toImage();
    auto red = [&image](int x, int y) { return image.pixelColor(x, y) == QColor(255, 0, 0); };
    // Low in the band on the left, high on the right; nothing below the band.
    bool lowLeft = false, highRight = false, outside = false;
    for (int y = 0; y < image.height(); ++y) {
        // GRID1 spans y 4..44: value 0 is drawn near its bottom, value 1 near its top.
        lowLeft |= red(50, y) && y > 30 && y <= 44;
        highRight |= red(250, y) && y >= 4 && y < 18;
        outside |= red(250, y) && y > 50;
    }
    EXPECT_TRUE(lowLeft);
    EXPECT_TRUE(highRight);
    EXPECT_FALSE(outside);

    auto* area = dynamic_cast<GwShapeContainer*>(m_dialog->child("AREA"));
    ASSERT_NE(area, nullptr);
    // Only CAPTION is shown; HIDDEN is created but never shown, so the printed page holds one
    // text.
    GwCore* caption = area->create_text("CAPTION", GwRectangle{10, 120, 50, 20}, "TIME 1:");
    caption->show();
    area->create_text("HIDDEN", GwRectangle{10, 130, 50, 20}, "not shown");
    GwPrinterDCEx dc;
    ASSERT_TRUE(dc.start_doc("area"));
    ASSERT_TRUE(dc.start_page());
    EXPECT_TRUE(area->print(dc, GwRectangle{0, 0, 320, 140}));
    dc.end_page();
    dc.end_doc();
    // One page with the caption at its world y of 120 and one image as wide as the printer's width
    // resolution.
    ASSERT_EQ(GwTest::printed_pages().size(), 1u);
    const auto& page = GwTest::printed_pages().back();
    ASSERT_EQ(page.texts.size(), 1u);
    EXPECT_EQ(page.texts[0].text, "TIME 1:");
    EXPECT_DOUBLE_EQ(page.texts[0].worldY, 120);
    ASSERT_EQ(page.images.size(), 1u);
    EXPECT_EQ(page.images[0].width, dc.width_resolution());
}
