// The quick start page of the camera readers through the program's own start-up: the heading, logo
// and steps the model chooses, the assistant button, and the calibration of the lens models
// against the simulated device (telegrams, values shown in inches, a refused step).

#include "app/tests/AppFixture.h"
#include "platform/testing/TestPaths.h"

#include "core/EwRepository.h"
#include "pages/CDlgHandler.h"

#include <QFile>

using namespace apptest;

namespace {

// A widget's position on the page; the defaulted comparison lets EXPECT_EQ compare both
// coordinates at once.
struct Place {
    int x = 0, y = 0;
    bool operator==(const Place&) const = default;
};

// Shared fixture for the quick start page; manualClock is passed on to AppTest, and the device
// tests below pass false.
class QuickstartTest : public AppTest {
protected:
    explicit QuickstartTest(bool manualClock = true) : AppTest(manualClock) {}

    // The page is looked up by name on every call, and widget() uses it unchecked, so a test must
    // have set a device type whose page exists before asking for a widget.
    CDlgHandler* page() const { return doc()->GetPageRoot()->FindPageByName("Edit Quickstart"); }
    GwCore* widget(const char* name) const { return page()->child(name); }
    Place placeOf(const char* name) const
    {
        Place p;
        // position() writes the coordinates through its two out-pointers into the fresh Place.
        widget(name)->position(&p.x, &p.y);
        return p;
    }

    // A camera of the family that reports the model, on a free loopback port.
    void startCamera(const std::string& family, const std::string& model)
    {
        std::string error;
        auto device = sim::SimDevice::createForFamily(
            family, testpaths::Join(DXP_SOURCE_DIR, "/data"), error, [&](sim::SimDeviceConfig& c) {
                // The device type is the model padded with blanks to 11 characters, then "01":
                // "MPT172-3L" (9 characters) gets two blanks, giving "MPT172-3L  01". The
                // conditional keeps a model of 11 or more characters from producing a huge
                // unsigned count.
                c.deviceType = model + std::string(model.size() < 11 ? 11 - model.size() : 0, ' ') + "01";
            });
        ASSERT_TRUE(device) << error;
        m_server = std::make_unique<sim::SimServer>(std::move(device));
        // Port 0 lets the system choose a free port; the one chosen is read back through tcpPort()
        // and handed to seedTcp.
        ASSERT_TRUE(m_server->listenTcp("127.0.0.1", 0, error)) << error;
        ASSERT_TRUE(m_server->start());
        seedTcp(m_server->tcpPort());
    }
};

class QuickstartDeviceTest : public QuickstartTest {
protected:
    // The device tests run with manualClock false.
    QuickstartDeviceTest() : QuickstartTest(false) {}

    // The unit is set before startProgram, so the page first shows its values in that unit.
    void connectLensCamera(const char* unit = "METRIC")
    {
        gb_InitMgr->set_unit(unit);
        startCamera("MPT17x", "MPT172-3L");
        writeIni({.immediateConnect = true});
        startProgram();
        ASSERT_TRUE(doc()->ChangeCom());
        ASSERT_EQ(doc()->GetInterface()->GetDeviceName(), "MPT172-3L");
        ASSERT_NE(page(), nullptr);
        // OJD and OJF are only set on the page here; the calibration run writes them to the
        // device, as the expected "3OJD0300" and "3OJF0400" telegrams show.
        page()->GetCtrlVwFromCtrl(widget("OJD"))->set_value("0300");
        page()->GetCtrlVwFromCtrl(widget("OJF"))->set_value("0400");
        // The telegram count at this point is the baseline for sentSinceConnected, so the
        // connection's own traffic is left out of what a test compares.
        m_sent = telegrams().size();
        GwTest::reset();
    }

    std::vector<std::string> sentSinceConnected() const
    {
        const auto all = telegrams();
        // std::min clamps the baseline, so a telegram list shorter than the baseline yields an
        // empty vector instead of starting past the end.
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(m_sent, all.size())), all.end());
    }

    std::size_t m_sent = 0;
};

}  // namespace

TEST_F(QuickstartTest, TheModelChoosesHeadingLogoAndSteps)
{
    startProgram();
    struct Case {
        const char* type;
        const char* heading;
        const char* logo;  // the one shown
        const char* speedUnit;
        bool calibration;
    };
    // The lens model MPT172-3L is the only case with a calibration step and its own logo, and the
    // only one whose later steps are renumbered.
    const Case cases[] = {
        {"MPT122", "MPT122 quick start", "MPT_LOGO", "cm/s", false},
        {"MPT175", "MPT175 quick start", "MPT_LOGO", "mm/s", false},
        {"MPT172", "MPT172 quick start", "MPT_LOGO", "mm/s", false},
        {"MPT172-3L", "MPT172-3L Lenzora\n       quick start", "MPT_172_3L_LOGO", "mm/s", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(doc()->SetDeviceType(c.type));
        ASSERT_NE(page(), nullptr);
        doc()->GetPageRoot()->ShowDialog("Edit Quickstart");
        GwCore* heading = widget("Quickstart_Label");
        EXPECT_EQ(heading->text(), c.heading);
        EXPECT_TRUE(heading->is_shown());
        EXPECT_TRUE(widget(c.logo)->is_shown());
        // The MPT122 skips the check that exactly one logo is visible and all of the step checks,
        // and it keeps only the heading, logo and speed unit.
        const bool mpt12x = GwString(c.type) == "MPT122";
        if (!mpt12x) {
            EXPECT_NE(widget("MPT_LOGO")->is_visible(), widget("MPT_172_3L_LOGO")->is_visible());
        }
        EXPECT_EQ(widget("IPV_L")->text(), c.speedUnit);
        if (mpt12x)
            continue;
        EXPECT_EQ(widget("Calibration_CONT")->is_visible(), c.calibration);
        EXPECT_EQ(widget("Adjust_CONT_TITLE")->text(), c.calibration ? "3 Adjust the reader" : "2 Adjust the reader");
        EXPECT_EQ(widget("Adjust_CONT")->text(), widget("Adjust_CONT_TITLE")->text());
        EXPECT_EQ(widget("AutoSetup_CONT_TITLE")->text(), c.calibration ? "4 Assistant" : "3 Assistant");
        // The calibration step in the adjustment step's place; the later ones its height + 10 lower.
        const int shift = c.calibration ? 96 + 10 : 0;
        if (c.calibration) {
            EXPECT_EQ(placeOf("Calibration_CONT"), (Place{10, 158}));
        }
        EXPECT_EQ(placeOf("Adjust_CONT"), (Place{10, 158 + shift}));
        EXPECT_EQ(placeOf("AutoSetup_CONT"), (Place{10, 250 + shift}));
        // Only the lens model gives OJD a control view on this page.
        EXPECT_EQ(page()->GetCtrlVwFromCtrl(widget("OJD")) != nullptr, c.calibration);
    }
}

TEST_F(QuickstartTest, WithoutTheLensOptionStoringLeavesTheCalibrationValues)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("MPT172"));
    EwRepository* repository = doc()->GetRepository();
    // The value is read before the edit so that the comparison after speichern shows that the
    // typed "999" was not stored.
    const GwString before = repository->value("OJD", true);
    widget("OJD")->set_text("999");
    page()->speichern();
    EXPECT_EQ(repository->value("OJD", true), before);
}

TEST_F(QuickstartTest, TheAssistantButtonLetsTheFrameStartTheAssistantOnce)
{
    const QString marker = m_dir.filePath("started");
    const QString program = m_dir.filePath("assistant.sh");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Each run of the script appends one "run" line to the marker, so exactly "run\n" proves a
    // single start; the exit status 3 is not zero.
    script.write(("#!/bin/sh\necho run >> '" + marker + "'\nexit 3\n").toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    gb_InitMgr->WriteReg("AssistantProgram", GwString(program.toStdString()));
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("MPT175"));
    doc()->GetPageRoot()->ShowDialog("Edit Quickstart");
    ASSERT_TRUE(GwTest::click(widget("BT_ASSISTANT")));
    EXPECT_FALSE(QFile::exists(marker)) << "the page itself starts nothing";
    // The 200 ms advance lets the frame act on the click; until then the marker file must not
    // exist.
    GwTest::advance(200);
    QFile started(marker);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(started.readAll(), "run\n");
    // After the single start, the frame's assistant timer is no longer running.
    EXPECT_FALSE(child("TB_ASSISTANT")->timer_running());
}

TEST_F(QuickstartDeviceTest, CalibrationWithoutAConnectionSendsNothing)
{
    startCamera("MPT17x", "MPT172-3L");
    // The simulated camera runs, but no connection is made, so the calibrate click must end in
    // error message 83 and send no telegram.
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("MPT172-3L"));
    doc()->GetPageRoot()->ShowDialog("Edit Quickstart");
    GwTest::reset();
    const std::size_t before = telegrams().size();
    ASSERT_TRUE(GwTest::click(widget("BT_CALIBRATE")));
    const auto boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], ErrorHandler::error_msg(83)) << boxes[0].str();
    EXPECT_EQ(telegrams().size(), before);
}

TEST_F(QuickstartDeviceTest, CalibrationWritesLetsTheDeviceMeasureAndShowsInInches)
{
    connectLensCamera("INCH");
    m_server->withDevice([](sim::SimDevice& d) {
        // With the unit set to INCH, 254 reads as 2.54 mm (0.1 inch), and 0508 and 0762 read as
        // 508 mm and 762 mm, which are 20 and 30 inches.
        d.setCalibrationResult({{"OJM", "254"}, {"OJH", "0508"}, {"OJW", "0762"}, {"LKX", "0150"}});
    });
    doc()->GetPageRoot()->ShowDialog("Edit Quickstart");
    ASSERT_TRUE(GwTest::click(widget("BT_CALIBRATE")));
    // Into parametrisation the interface goes through operation first ("11", "13").
    EXPECT_EQ(sentSinceConnected(), (std::vector<std::string>{"11", "13", "3OJD0300", "3OJF0400", "11", "11", "13", "3?OJ",
                                                               "3?OJ", "3?OJ", "3?LK", "3?LK", "3?LK", "11"}));
    EXPECT_TRUE(boxTexts().empty()) << (boxTexts().empty() ? "" : boxTexts()[0].str());
    EXPECT_EQ(simValue("OJD"), "0300");
    EXPECT_EQ(doc()->GetRepository()->value("LKX", true), "0150");
    // 2.54 mm, 20 and 30 inches; stored back, they stay what the device measured.
    EXPECT_DOUBLE_EQ(widget("OJM")->text().toDouble(), 0.1);
    EXPECT_DOUBLE_EQ(widget("OJH")->text().toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(widget("OJW")->text().toDouble(), 30.0);
    // Storing the inch values must put back the device's own strings, not values rounded on their
    // way through inches.
    page()->speichern();
    EXPECT_EQ(doc()->GetRepository()->value("OJH", true), "0508");
    EXPECT_EQ(doc()->GetRepository()->value("OJW", true), "0762");
    // The unit setting outlives the test, so METRIC is restored for the tests that follow.
    gb_InitMgr->set_unit("METRIC");
}

TEST_F(QuickstartDeviceTest, ARefusedStepEndsTheRunInOperationWithOneBox)
{
    connectLensCamera();
    const GwString shownModule = widget("OJM")->text();
    // Refused on the write and on its retry.
    m_server->failNext(sim::SimFault::Err, 0, "3OJF");
    m_server->failNext(sim::SimFault::Err, 0, "3OJF");
    doc()->GetPageRoot()->ShowDialog("Edit Quickstart");
    ASSERT_TRUE(GwTest::click(widget("BT_CALIBRATE")));
    const auto sent = sentSinceConnected();
    ASSERT_FALSE(sent.empty());
    // The run still returns the interface to operation: "11" is the last telegram sent.
    EXPECT_EQ(sent.back(), "11");
    // A refused write stops the run before any measurement query is sent.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "3?OJ"), 0);
    const auto boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    // There is one box, which starts with error message 84 and names the refused telegram; OJM
    // keeps the text it had before the run.
    EXPECT_EQ(boxes[0].left(ErrorHandler::error_msg(84).length()), ErrorHandler::error_msg(84));
    EXPECT_TRUE(boxes[0].contains("3OJF")) << boxes[0].str();
    EXPECT_EQ(widget("OJM")->text(), shownModule);
}
