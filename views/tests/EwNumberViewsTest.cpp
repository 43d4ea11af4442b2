// Sliders, scaled numbers and chained labels on the compound test dialog.

#include "CompoundFixture.h"

#include "views/EwNumberViews.h"

namespace {

TEST_F(CompoundTest, SliderPositionsAndLabels)
{
    auto* slider = bind<EwSliderCont>("IAC");
    EXPECT_TRUE(slider->set_value("40"));
    EXPECT_DOUBLE_EQ(child("IAC")->value_double(), 20.0);
    EXPECT_EQ(child("IAC_V")->text(), "40");
    EXPECT_EQ(child("IAC_I")->text(), "60");
    EXPECT_EQ(slider->value(), "40");

    // The user moves it: the view asks for the value, which refreshes the labels.
    ASSERT_TRUE(GwTest::scroll(child("IAC"), 45));
    EXPECT_EQ(child("IAC_V")->text(), "90");
    EXPECT_EQ(child("IAC_I")->text(), "10");
    EXPECT_TRUE(slider->set_value("250"));
    EXPECT_EQ(slider->value(), "100") << "clamped to the maximum";
    EXPECT_TRUE(slider->set_value("-3"));
    EXPECT_EQ(slider->value(), "0");

    // Without "_MIN" the minimum is 0; equal ends or equal limits read back the minimum.
    auto* noMin = bind<EwSliderCont>("IBC");
    EXPECT_TRUE(noMin->set_value("50"));
    EXPECT_DOUBLE_EQ(child("IBC")->value_double(), 25.0);
    auto* flat = bind<EwSliderCont>("IDC");
    EXPECT_TRUE(flat->set_value("7"));
    EXPECT_EQ(flat->value(), "5");

    slider->HighLight();
    EXPECT_TRUE(child("IAC_MAX")->has_foreground());
    slider->ResetHighLight();
    EXPECT_FALSE(child("IAC_MAX")->has_foreground());
}

TEST_F(CompoundTest, DegreesAndReadOnlyReals)
{
    auto* half = bind<EwDegreeEdit>("DGA", 0.0, 0.5);
    const std::pair<const char*, const char*> shown[] = {{"5", "3"}, {"-5", "-3"}, {"4", "2"}};
    for (const auto& [value, text] : shown) {
        EXPECT_TRUE(half->set_value(value));
        EXPECT_EQ(child("DGA")->text(), text) << value;
    }
    child("DGA")->set_text("7");
    EXPECT_EQ(half->value(), "14");
    child("DGA")->set_text("7x");
    EXPECT_EQ(half->value(), "7x") << "no number: stays as typed";
    EXPECT_FALSE(half->set_value("abc"));
    EXPECT_FALSE(half->set_value("1e300"));

    EwDegreeEdit zero(child("DGA"), 10.0, 0.0);
    EXPECT_FALSE(zero.set_value("5"));
    EXPECT_EQ(zero.value(), "");

    auto* voltage = bind<EwReadOnlyFloat>("FLV");
    const std::pair<const char*, const char*> reals[] = {{"125", "12.5"}, {"0", "XXXXX"}, {"abc", "XXXXX"}, {"-30", "-3"}};
    for (const auto& [value, text] : reals) {
        EXPECT_TRUE(voltage->set_value(value));
        EXPECT_EQ(child("FLV")->text(), text) << value;
        EXPECT_EQ(voltage->value(), value);
    }
}

TEST_F(CompoundTest, ChainedLabelsWrapAndRipple)
{
    constexpr int kRightLimit = 300;
    auto* start = bind<EwChainedLabel>("SPB", "SPB_title", 5, kRightLimit, "<", ">");
    auto* header = bind<EwChainedLabel>("SPH", "SPH_title", 5, kRightLimit, "", "");
    auto* tail = bind<EwChainedLabel>("TFH", "TFH_title", 5, kRightLimit, "", "");
    start->SetSuccessor(header);
    header->SetPredecessor(start);
    header->SetSuccessor(tail);
    tail->SetPredecessor(header);

    EXPECT_TRUE(header->set_value("HD"));
    EXPECT_TRUE(tail->set_value("T"));
    EXPECT_TRUE(start->set_value("AB"));
    const GwRectangle a = child("SPB")->rectangle();
    const GwRectangle b = child("SPH")->rectangle();
    const GwRectangle c = child("TFH")->rectangle();
    EXPECT_EQ(child("SPB")->text(), "<AB>");
    EXPECT_EQ(a.x, 5);
    EXPECT_EQ(b.x, a.x + a.width + 5);
    EXPECT_EQ(c.x, b.x + b.width + 5);
    EXPECT_EQ(b.y, a.y);
    EXPECT_GE(a.width, 40) << "at least the partner's width";
    // The partner stands directly above its label.
    EXPECT_EQ(child("SPH_title")->rectangle(), (GwRectangle{b.x, b.y - b.height, b.width, b.height}));

    // A longer text pushes the tail past the limit: it wraps two lines down and the ripple moves it.
    EXPECT_TRUE(header->set_value(GwString(std::string(40, 'W'))));
    const GwRectangle b2 = child("SPH")->rectangle();
    const GwRectangle c2 = child("TFH")->rectangle();
    ASSERT_GE(b2.x + b2.width + 5 + c2.width, kRightLimit);
    EXPECT_EQ(c2.x, 10);
    EXPECT_EQ(c2.y, b2.y + 2 * b2.height);

    // A chain linked into a ring places each label once and stops.
    tail->SetSuccessor(start);
    EXPECT_TRUE(start->set_value("X"));
    header->HighLight();
    EXPECT_TRUE(child("SPH_title")->has_foreground());
    header->ResetHighLight();
    EXPECT_FALSE(child("SPH_title")->has_foreground());
}

}  // namespace
