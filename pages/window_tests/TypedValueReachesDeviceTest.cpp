// A number typed into a field whose page converts it (a display offset, inches, a factor, minutes
// and seconds) reaches the device as the page shows it: the download writes the value the page
// stored, and the page then shows, and shows again when read back from the device, the text of
// what the device holds.

#include "app/tests/AppFixture.h"

#include "app/AppConstants.h"
#include "pages/CDlgHandler.h"

using namespace apptest;

namespace {

struct TypedField {
    const char* field;
    const char* typed;
    const char* shown;  // after the download and after reading the device back
};

struct TypedCase {
    const char* what;
    const char* unit;  // the program's unit setting
    const char* page;
    const char* parameter;
    std::vector<TypedField> fields;
    const char* device;  // what the device holds afterwards
    bool refused = false;  // the page marks the typed value and keeps the device's
};

std::ostream& operator<<(std::ostream& out, const TypedCase& c)
{
    return out << c.what;
}

// The DXP73x's beam blanking "LKB" carries a display offset of 1 in its profile (device 0 to 98,
// shown 1 to 99); its defaults: "LKB" 10, "LTT" 050, "LTD" 0125.
const TypedCase kTypedCases[] = {
    {"OffsetInHundredthsOfMm", "METRIC", "Edit Reading Conf", "LKB", {{"LKB", "57", "57"}}, "56"},
    {"OffsetInInches", "INCH", "Edit Reading Conf", "LKB", {{"LKB", "0.039", "0.039"}}, "98"},
    {"BelowTheOffsetIsRefused", "METRIC", "Edit Reading Conf", "LKB", {{"LKB", "0", "11"}}, "10", true},
    // The whole-number field takes no decimal point: what it holds is what the device gets.
    {"NoPointInAWholeNumber", "METRIC", "Edit Reading Conf", "LKB", {{"LKB", "5.5", "55"}}, "54"},
    {"TensOfMsShownInMs", "METRIC", "Edit Reading Pulse", "LTT", {{"LTT", "1230", "1230"}}, "123"},
    // The factor's whole-number division drops the odd milliseconds; the page then shows so.
    {"OddMsGoDown", "METRIC", "Edit Reading Pulse", "LTT", {{"LTT", "1235", "1230"}}, "123"},
    {"MinutesAndSeconds", "METRIC", "Edit Reading Pulse", "LTD", {{"LTD_60", "12", "12"}, {"LTD", "34", "34"}}, "0754"},
    {"SecondsCarry", "METRIC", "Edit Reading Pulse", "LTD", {{"LTD_60", "12", "13"}, {"LTD", "75", "15"}}, "0795"},
};

class TypedValueReachesDeviceTest : public DeviceAppTest, public ::testing::WithParamInterface<TypedCase> {
protected:
    CDlgHandler* page() const { return doc()->GetPageRoot()->FindPageByName(GetParam().page); }

    std::vector<std::string> shownTexts() const
    {
        std::vector<std::string> texts;
        for (const TypedField& f : GetParam().fields)
            texts.push_back(page()->child(f.field)->text().str());
        return texts;
    }

    std::vector<std::string> expectedTexts() const
    {
        std::vector<std::string> texts;
        for (const TypedField& f : GetParam().fields)
            texts.emplace_back(f.shown);
        return texts;
    }
};

}  // namespace

TEST_P(TypedValueReachesDeviceTest, AsThePageShowsIt)
{
    const TypedCase& c = GetParam();
    startDevice("DXP73x");
    writeIni({});
    startProgram();
    gb_InitMgr->set_unit(c.unit);
    ASSERT_TRUE(doc()->ConnectAndUpload());
    doc()->GetPageRoot()->ShowDialog(c.page);
    ASSERT_NE(page(), nullptr);
    for (const TypedField& f : c.fields) {
        GwCore* w = page()->child(f.field);
        ASSERT_NE(w, nullptr) << f.field;
        ASSERT_TRUE(w->is_shown() && w->is_sensitive()) << f.field;
        w->set_text(GwString());
        ASSERT_TRUE(GwTest::type(w, f.typed)) << f.field;
    }
    GwPixel red{};
    ASSERT_TRUE(GwCore::colour_by_name("red", &red));
    EXPECT_EQ(page()->child(c.fields.back().field)->foreground() == red, c.refused);
    EXPECT_TRUE(doc()->StoreActiveView());

    GwTest::answer_dialog(app::kDownloadModeDialog, app::kAnswerPermanent);
    ASSERT_TRUE(doc()->Download());
    EXPECT_EQ(simValue(c.parameter), c.device);
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});
    EXPECT_EQ(shownTexts(), expectedTexts()) << "after the download";

    ASSERT_TRUE(doc()->Upload());
    EXPECT_EQ(shownTexts(), expectedTexts()) << "read back from the device";
}

INSTANTIATE_TEST_SUITE_P(ConvertedFields, TypedValueReachesDeviceTest, ::testing::ValuesIn(kTypedCases),
                         [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.what); });
