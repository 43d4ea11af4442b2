// The demo families' reading pulse, KLARO, OPC, scanner position, code properties and image
// acquisition pages, opened the way the user opens them: the fields show the family's defaults in
// the shape their dialog gives them, the scanner's orientation flips the sign of its offsets once
// per change, and the camera pages follow the model.

#include "app/tests/AppFixture.h"

#include "app/AppConstants.h"
#include "core/EwRepository.h"
#include "pages/CDlgHandler.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <algorithm>

using namespace apptest;

namespace {

class DemoReadingImagePagesTest : public AppTest {
protected:
    CDlgHandler* show(const char* name) const
    {
        doc()->GetPageRoot()->ShowDialog(name);
        return doc()->GetPageRoot()->FindPageByName(name);
    }
    // The text of a widget the user sees inside the main window.
    GwString seen(CDlgHandler* page, const char* name) const
    {
        GwCore* w = page ? page->child(name) : nullptr;
        if (!w || !w->widget() || !w->widget()->isVisible())
            return "<hidden>";
        QWidget* window = w->widget()->window();
        const QRect r(w->widget()->mapTo(window, QPoint(0, 0)), w->widget()->size());
        if (r.isEmpty() || !window->rect().contains(r))
            return "<outside>";
        return w->text();
    }
};

}  // namespace

TEST_F(DemoReadingImagePagesTest, PulseKlaroAndOpcShowTheDefaultsInTheirShapes)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    const struct {
        const char* page;
        const char* widget;
        const char* shown;
    } cases[] = {
        {"Edit Reading Pulse", "LTK_60", "12"},  // 1234 tenths of a mm: 12 m and 340 mm
        {"Edit Reading Pulse", "LTK", "340"},
        {"Edit Reading Pulse", "LTD_60", "2"},  // 125 s
        {"Edit Reading Pulse", "LTD", "5"},
        {"Edit Reading Pulse", "LTX", "500"},  // a four-character field: 50 tens of ms in ms
        {"Edit Reading Pulse", "SZF", "70"},
        {"Edit OPC", "SZF", "70"},
        {"Edit KLARO Parameters", "SZF", "7"},
        {"Edit Object Polling", "ODS", "100"},
        {"Edit Code Length List", "TFL2", "13"},
    };
    for (const auto& c : cases) {
        CDlgHandler* page = show(c.page);
        ASSERT_NE(page, nullptr) << c.page;
        EXPECT_EQ(seen(page, c.widget), c.shown) << c.page << " " << c.widget;
    }
}

TEST_F(DemoReadingImagePagesTest, OrientationFlipsTheOffsetsOncePerChange)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("KWR755"));
    CDlgHandler* page = show("Edit Scanner Position");
    ASSERT_NE(page, nullptr);
    EwRepository* repository = doc()->GetRepository();
    const char* offsets[] = {"{01}OPX", "{02}OPX", "{01}OPY", "{02}OPY"};
    auto signs = [&] {
        std::vector<int> result;
        for (const char* name : offsets)
            result.push_back(repository->Offset(name));
        return result;
    };
    GwCore* into = page->child("OPW")->child("45");
    GwCore* against = page->child("OPW")->child("225");
    ASSERT_TRUE(into && against);

    // Whatever the page chose while it read its values, "against" leaves the offsets positive.
    const std::vector<int> positive(4, 100), negative(4, -100);
    ASSERT_TRUE(GwTest::click(against));
    ASSERT_EQ(signs(), positive);
    EXPECT_FALSE(page->child("BMP_INTO")->is_enabled());
    EXPECT_TRUE(page->child("BMP_AGAINST")->is_enabled());
    ASSERT_TRUE(GwTest::click(into));
    EXPECT_EQ(signs(), negative);
    EXPECT_TRUE(page->child("BMP_INTO")->is_enabled());
    EXPECT_FALSE(page->child("BMP_AGAINST")->is_enabled());
    ASSERT_TRUE(GwTest::click(into));  // chosen again: no second flip
    EXPECT_EQ(signs(), negative);
    ASSERT_TRUE(GwTest::click(against));
    EXPECT_EQ(signs(), positive);
}

namespace {

std::pair<int, int> placeOf(CDlgHandler* page, const char* name)
{
    int x = 0;
    int y = 0;
    page->child(name)->position(&x, &y);
    return {x, y};
}

int heightOf(CDlgHandler* page, const char* name)
{
    int width = 0;
    int height = 0;
    page->child(name)->dimension(&width, &height);
    return height;
}

}  // namespace

// The three-line models put the external light where the internal one was and close the gap of
// the marking method; only the MPT174 models have erosion and dilation instead of mirroring.
TEST_F(DemoReadingImagePagesTest, CodePropertiesFollowTheModel)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("MPT175"));
    CDlgHandler* page = show("Edit Code Properties");
    ASSERT_NE(page, nullptr);
    const auto internal = placeOf(page, "Internal_Illumination");
    const int brightnessY = placeOf(page, "Brightness_CONT").second;
    const int geometryY = placeOf(page, "ImgGeo_CONT").second;
    const int frameHeight = heightOf(page, "GlobalCamSett_CONT");
    EXPECT_FALSE(page->child("External_Illumination")->is_visible());
    EXPECT_NE(seen(page, "IPI"), "<hidden>");

    const struct {
        const char* model;
        bool twoLights;
        bool mirroring;  // "IPH"
        bool erosion;    // "IPU_CONT"
    } cases[] = {
        {"MPT175", false, true, false},
        {"MPT172-3L", true, true, false},
        {"MPT174", false, false, true},
        {"MPT174-3L", true, false, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(doc()->SetDeviceType(c.model)) << c.model;
        page = show("Edit Code Properties");
        ASSERT_NE(page, nullptr) << c.model;
        const int up = c.twoLights ? 65 : 0;
        EXPECT_EQ(page->child("External_Illumination")->is_visible(), c.twoLights) << c.model;
        EXPECT_EQ(page->child("Internal_Illumination")->is_visible(), !c.twoLights) << c.model;
        EXPECT_EQ(page->child("MarkingMethod_CONT")->is_visible(), !c.twoLights) << c.model;
        if (c.twoLights) {
            EXPECT_EQ(placeOf(page, "External_Illumination"), internal) << c.model;
        }
        EXPECT_EQ(placeOf(page, "Brightness_CONT").second, brightnessY - up) << c.model;
        EXPECT_EQ(placeOf(page, "ImgGeo_CONT").second, geometryY - up) << c.model;
        EXPECT_EQ(heightOf(page, "GlobalCamSett_CONT"), frameHeight - up) << c.model;
        EXPECT_EQ(page->child("IPH")->is_visible(), c.mirroring) << c.model;
        EXPECT_EQ(page->child("IPU_CONT")->is_visible(), c.erosion) << c.model;
        EXPECT_EQ(page->child("BMP CTRL_ERoDilaInfo")->is_visible(), c.erosion) << c.model;
        // What is left on the page lies inside the window.
        for (const char* name : {"Brightness_CONT", "ImgGeo_CONT", "ID_INFO_CTRL1", "ATS"})
            EXPECT_NE(seen(page, name), "<outside>") << c.model << " " << name;
    }
}

// "Left and right alternating" swaps its two pictures on every second's tick, and the picture
// the user sees changes with it.
TEST_F(DemoReadingImagePagesTest, IlluminationPictureAlternatesEverySecond)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("MPT175"));
    CDlgHandler* page = show("Edit Code Properties");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(doc()->GetRepository()->set_value("IPI", "4", true));
    page->lesen();  // the rule of "IPI" starts the picture's timer
    GwCore* picture = page->child("PI_ILLU");
    ASSERT_TRUE(picture->timer_running());
    const GwString png = path("illumination.png");
    auto grabbed = [&] {
        EXPECT_TRUE(GwTest::grab(page->dialog(), png));
        int x = 0;
        int y = 0;
        picture->translate_to_top(&x, &y);
        int dx = 0;
        int dy = 0;
        page->dialog()->translate_to_top(&dx, &dy);
        return QImage(QString::fromStdString(png.str())).copy(x - dx, y - dy, 96, 96);
    };
    std::vector<GwString> shown;
    std::vector<QImage> pictures;
    for (int tick = 0; tick < 3; ++tick) {
        GwTest::advance(1000);
        shown.push_back(picture->bitmap());
        pictures.push_back(grabbed());
        EXPECT_TRUE(picture->timer_running()) << tick;
    }
    EXPECT_EQ(shown, (std::vector<GwString>{"PI_MPT17x_left_LEDs", "PI_MPT17x_right_LEDs", "PI_MPT17x_left_LEDs"}));
    EXPECT_FALSE(pictures[0].isNull());
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_EQ(pictures[0], pictures[2]);
}

// The image acquisition's warning shows while its check "LKD" is on.
TEST_F(DemoReadingImagePagesTest, ImageAcquisitionWarnsWhileTheCheckIsOn)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("MPT175"));
    CDlgHandler* page = show("Edit Image Acq");
    ASSERT_NE(page, nullptr);
    GwCore* start = page->child("IAS");
    for (const char* check : {"1", "0", "1"}) {
        ASSERT_TRUE(doc()->GetRepository()->set_value("LKD", check, true));
        ASSERT_TRUE(GwTest::click(start->child(GwString(check) == "1" ? "1" : "0")));
        EXPECT_EQ(page->child("BMP WarningIAS")->is_visible(), GwString(check) == "1") << check;
    }
    EXPECT_NE(seen(page, "BMP WarningIAS"), "<outside>");
}

namespace {

class DemoExtrasDeviceTest : public DeviceAppTest {
protected:
    void SetUp() override
    {
        DeviceAppTest::SetUp();
        startDevice("DXP73x");
        writeIni({.immediateConnect = false});
        startProgram();
        ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
        GwTest::reset();
    }
};

}  // namespace

// "Update info" fills the command text with the device's identity, one line per answer; those
// lines are no write telegrams, so a download after it sends none of them.
TEST_F(DemoExtrasDeviceTest, UpdateInfoShowsTheIdentityThatNeverTravels)
{
    ASSERT_TRUE(doc()->Upload());
    doc()->GetPageRoot()->ShowDialog("Edit Extras");
    CDlgHandler* page = doc()->GetPageRoot()->FindPageByName("Edit Extras");
    ASSERT_NE(page, nullptr);
    GwCore* text = page->child("ParamList");
    ASSERT_TRUE(GwTest::click(page->child("BT_UPDATE_INFO")));
    const QStringList lines = QString::fromStdString(text->text().str()).split('\n');
    ASSERT_EQ(lines.size(), 5) << text->text().str();  // four lines, each ended
    EXPECT_TRUE(lines[0].startsWith("Device type:\tDXP")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "Location name:\tdemo");
    EXPECT_TRUE(lines[2].startsWith("Firmware version:\t")) << lines[2].toStdString();
    EXPECT_GT(lines[2].size(), QString("Firmware version:\t").size());
    EXPECT_EQ(lines[3], "Serial number:\t12345678");
    EXPECT_EQ(lines[4], "");

    GwTest::answer_dialog(app::kDownloadModeDialog, app::kAnswerPermanent);
    EXPECT_TRUE(doc()->Download());
    for (const std::string& telegram : m_server->receivedTelegrams())
        EXPECT_EQ(telegram.find(":\t"), std::string::npos) << telegram;
}
