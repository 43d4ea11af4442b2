// The controller end to end: one repository for the controller and the two scanners behind its
// gateway, its dialogs naming each field's parameters with their channel, single parameters and
// permanent storage per channel, and a gateway that refuses to switch.

#include "DeviceRoadSupport.h"

#include "core/EwExtraCommands.h"
#include "core/OpDtRepo.h"
#include "devicelink/CKWR755If.h"

using namespace roadtest;

namespace {

// The fixture owns the controller's profile repository. Its helpers find the ControlParam behind a
// field, type a value into a field and store the view, and check that the simulation is back on
// the controller in operation.
class ControllerRoad : public DeviceRoad {
protected:
    // Fails when the KWR755 link cannot start, when no profile is made or when the first Upload,
    // run without operating data or extras, fails.
    bool startController(Transport transport)
    {
        if (!start("KWR755", transport))
            return false;
        m_repository = profile();
        return m_repository && m_device->Upload(m_repository.get(), nullptr, nullptr);
    }

    // The ControlParam of the view's field whose help id names the parameter first.
    static ControlParam paramFor(GwView& view, const char* widget)
    {
        // The help id of the field is the key of the search, so two widgets with the same help id
        // yield the same ControlParam.
        const GwString help = view.child(widget)->help_id();
        for (const ControlParam& c : controlParamsOf(view))
            if (c.helpId == help)
                return c;
        // A widget without a match fails the test but does not stop it; the empty ControlParam is
        // returned and the caller goes on with it.
        ADD_FAILURE() << "no control " << widget;
        return {};
    }

    // Types the text into the field and stores the view.
    static void typeInto(GwView& view, const char* widget, const char* text)
    {
        GwCore* field = view.child(widget);
        ASSERT_NE(field, nullptr) << widget;
        // Emptying the field first makes the typed text its whole content.
        field->set_text("");
        ASSERT_TRUE(GwTest::type(field, text)) << widget;
        // An ASSERT inside a void helper returns only from the helper, so the calling test goes
        // on; the widget name tags each failure message.
        ASSERT_TRUE(view.speichern()) << widget;
    }

    // Back on the controller itself, in operation.
    void expectHome()
    {
        // Tests end with this check, so a channel switch or a parametrisation mode left behind by
        // any transfer fails the test.
        EXPECT_EQ(simChannel(), "");
        EXPECT_EQ(simMode(), "11");
    }

    // Filled by startController or by the test itself, and kept until teardown.
    std::unique_ptr<EwRepository> m_repository;
};

// Each TEST_P of this class runs once per transport listed in the instantiation below.
class ControllerLinks : public ControllerRoad, public ::testing::WithParamInterface<Transport> {};

// A full Upload with operating data, then a Download of changes on two channels, must leave no
// differences between the repository and the simulation.
TEST_P(ControllerLinks, WholeTransferCoversAllThreeChannels)
{
    ASSERT_TRUE(start("KWR755", GetParam()));
    // The connected ID is checked right after start, before any profile is taken.
    EXPECT_EQ(CDevRepoIf::GetConnectedID(), "C5");
    // Values set in the simulation before the upload must show up in the repository; the braces
    // name the channel.
    setSimValue("{00}OMP", "250");
    setSimValue("{02}LKX", "0321");
    m_repository = profile();
    ASSERT_TRUE(m_repository);
    COpDtRepoKWR755 opData;
    ASSERT_TRUE(m_device->Upload(m_repository.get(), &opData, nullptr));
    // An empty list of differences means every value came through.
    EXPECT_EQ(differences(*m_repository), std::vector<std::string>{});
    EXPECT_EQ(m_repository->value("{02}LKX", true), GwString("0321"));
    // The identity of each device comes through its own channel.
    EXPECT_TRUE(opData.value("{00}IDt", true).startsWith("KWR755")) << opData.value("{00}IDt", true);
    for (const char* scanner : {"{01}IDt", "{02}IDt"})
        EXPECT_TRUE(opData.value(scanner, true).startsWith("DXP715")) << scanner << " " << opData.value(scanner, true);
    expectHome();

    // The controller's own way into parametrisation.
    auto* controller = dynamic_cast<CKWR755If*>(m_device.get());
    ASSERT_NE(controller, nullptr);
    // Mode "13" in the simulation marks parametrisation; switching back to operation lets
    // expectHome hold later.
    EXPECT_TRUE(controller->DeviceIntoParametrization());
    EXPECT_EQ(simMode(), "13");
    EXPECT_TRUE(controller->DeviceIntoOperation());

    ASSERT_TRUE(m_repository->set_value("{01}LKY", "1234", true));
    ASSERT_TRUE(m_repository->set_value("{00}DIN", "LINE 4", true));
    // With argument 2 the download must end in StoreResult::Stored, and the second differences
    // call, with true, also compares stored values.
    ASSERT_TRUE(m_device->Download(m_repository.get(), nullptr, 2));
    EXPECT_EQ(m_device->LastStoreResult(), StoreResult::Stored);
    EXPECT_EQ(differences(*m_repository), std::vector<std::string>{});
    EXPECT_EQ(differences(*m_repository, true), std::vector<std::string>{});  // each channel stored its own
    expectHome();
    // No message box may have appeared at any point of the test.
    expectNoBoxes();
}

// One parameter at a time on the Scanners page: a read or write reaches only the channel the field
// names, and the controller's own parameter goes to channel 00.
TEST_P(ControllerLinks, SingleParametersOfEachChannelThroughTheDialog)
{
    ASSERT_TRUE(startController(GetParam()));
    GwView* scanners = page("Scanners", m_repository.get());
    ASSERT_TRUE(scanners->lesen());

    // Read: only the one parameter, from its own channel.
    setSimValue("{01}LKX", "0444");
    setSimValue("{02}LKX", "0555");
    // A non-empty result marks a successful read; channel 02 must not come in with it, which the
    // check after next proves.
    EXPECT_FALSE(m_device->UploadOneParameter(m_repository.get(), paramFor(*scanners, "LKX1")).isEmpty());
    EXPECT_EQ(m_repository->value("{01}LKX", true), GwString("0444"));
    EXPECT_NE(m_repository->value("{02}LKX", true), GwString("0555"));
    ASSERT_TRUE(scanners->lesen());
    // The stored "0444" shows as 444, without the leading zero.
    EXPECT_EQ(scanners->child("LKX1")->text(), GwString("444"));
    expectHome();

    // Write: a field of channel 01, then one field for both scanners.
    GwCore* near = scanners->child("LKX1");
    near->set_text("");
    ASSERT_TRUE(GwTest::type(near, "9999"));
    // 9999 is refused by the field and shown in red; one backspace leaves 999, which is accepted
    // and clears the colour.
    EXPECT_EQ(near->foreground(), colour("red"));
    ASSERT_TRUE(GwTest::key(near, GwKEY_BACKSPACE));
    EXPECT_FALSE(near->has_foreground());
    ASSERT_TRUE(scanners->speichern());
    EXPECT_TRUE(m_device->DownloadOneParameter(m_repository.get(), paramFor(*scanners, "LKX1")));
    // The 999 of the field goes out as "0999", padded to four digits, while channel 02 keeps the
    // value set above.
    EXPECT_EQ(simValue("{01}LKX"), "0999");
    EXPECT_EQ(simValue("{02}LKX"), "0555");
    // LKY is one field for both scanners, so one download writes both channels.
    typeInto(*scanners, "LKY", "1500");
    EXPECT_TRUE(m_device->DownloadOneParameter(m_repository.get(), paramFor(*scanners, "LKY")));
    EXPECT_EQ(simValue("{01}LKY"), "1500");
    EXPECT_EQ(simValue("{02}LKY"), "1500");
    expectHome();

    // The controller's own parameter, on channel 00.
    GwView* controller = page("Controller", m_repository.get());
    ASSERT_TRUE(controller->lesen());
    typeInto(*controller, "OMP", "300");
    EXPECT_TRUE(m_device->DownloadOneParameter(m_repository.get(), paramFor(*controller, "OMP")));
    EXPECT_EQ(simValue("{00}OMP"), "300");

    // Permanent storage reaches every channel.
    EXPECT_EQ(m_device->StoreParameterPermanent(m_repository.get()), 0);
    EXPECT_EQ(simValue("{00}OMP", true), "300");
    EXPECT_EQ(simValue("{01}LKX", true), "0999");
    EXPECT_EQ(simValue("{02}LKY", true), "1500");
    expectHome();
    expectNoBoxes();
}

// The LKF field converts between the shown number and the controller's axis value: 98 stands for
// 119, a typed value goes back converted, and an upload shows the typed number again.
TEST_P(ControllerLinks, FocusShowsInDisplayUnitsAndGoesBackInAxisUnits)
{
    ASSERT_TRUE(startController(GetParam()));
    GwView* scanners = page("Scanners", m_repository.get());
    ASSERT_TRUE(scanners->lesen());
    EXPECT_EQ(scanners->child("LKF1")->text(), GwString("98"));  // 119 on the controller's axis
    typeInto(*scanners, "LKF1", "98");
    // Typing the shown 98 stores the axis value 0119, so the conversion holds both ways.
    EXPECT_EQ(m_repository->value("{01}LKF", true), GwString("0119"));
    typeInto(*scanners, "LKF1", "197");
    EXPECT_TRUE(m_device->DownloadOneParameter(m_repository.get(), paramFor(*scanners, "LKF1")));
    // The exact axis value for 197 is left open; device and repository must agree, and it must not
    // be the typed number.
    const std::string axis = simValue("{01}LKF");
    EXPECT_EQ(axis, m_repository->value("{01}LKF", true).str());
    EXPECT_NE(axis, "0197");
    // The write to channel 01 leaves the second scanner's LKF at its fixed value.
    EXPECT_EQ(simValue("{02}LKF"), "0219");

    // Back from the device it shows as typed.
    ASSERT_TRUE(m_repository->set_value("{01}LKF", "0000", true));
    EXPECT_FALSE(m_device->UploadOneParameter(m_repository.get(), paramFor(*scanners, "LKF1")).isEmpty());
    ASSERT_TRUE(scanners->lesen());
    EXPECT_EQ(scanners->child("LKF1")->text(), GwString("197"));
    expectHome();
}

// Writing a new SZE to the controller must reset the output settings of all three channels to 0000
// in the simulation.
TEST_P(ControllerLinks, NewControllerModeResetsTheOutputsOfEveryChannel)
{
    ASSERT_TRUE(startController(GetParam()));
    setSimValue("{00}OMR", "1111");
    setSimValue("{01}TRO", "1111");
    setSimValue("{02}TRO", "1010");
    GwView* controller = page("Controller", m_repository.get());
    ASSERT_TRUE(controller->lesen());
    ASSERT_TRUE(GwTest::choose(controller->child("SZE"), GwString("2")));
    ASSERT_TRUE(controller->speichern());
    EXPECT_EQ(m_repository->value("{00}SZE", true), GwString("2"));
    EXPECT_TRUE(m_device->DownloadOneParameter(m_repository.get(), paramFor(*controller, "SZE")));
    EXPECT_EQ(simValue("{00}SZE"), "2");
    // The outputs were set to non-zero values above, so 0000 shows that the reset happened.
    for (const char* output : {"{00}OMR", "{01}TRO", "{02}TRO"})
        EXPECT_EQ(simValue(output), "0000") << output;
    expectHome();
}

// UploadView and DownloadView move just the ControlParams of the Scanners page, each to its own
// channel.
TEST_P(ControllerLinks, ScannerViewUpAndDown)
{
    ASSERT_TRUE(startController(GetParam()));
    GwView* scanners = page("Scanners", m_repository.get());
    setSimValue("{01}TRI", "0");
    setSimValue("{02}TRI", "1");
    setSimValue("{01}OPX", "-123");
    ASSERT_TRUE(m_device->UploadView(m_repository.get(), controlParamsOf(*scanners)));
    ASSERT_TRUE(scanners->lesen());
    // TRI1 and TRI2 show the same parameter from channels 01 and 02.
    EXPECT_EQ(scanners->child("TRI1")->value(), 0);
    EXPECT_EQ(scanners->child("TRI2")->value(), 1);
    // A negative value comes through unchanged.
    EXPECT_EQ(m_repository->value("{01}OPX", true), GwString("-123"));

    typeInto(*scanners, "LKX2", "777");
    typeInto(*scanners, "OPX1", "45");
    ASSERT_TRUE(m_device->DownloadView(m_repository.get(), controlParamsOf(*scanners)));
    EXPECT_EQ(simValue("{02}LKX"), "0777");
    // For OPX the repository value, not the typed 45, is the reference.
    EXPECT_EQ(simValue("{01}OPX"), m_repository->value("{01}OPX", true).str());
    EXPECT_EQ(differences(*m_repository), std::vector<std::string>{});
    expectHome();
    expectNoBoxes();
}

// Each parameterised test is named after its transport.
INSTANTIATE_TEST_SUITE_P(Links, ControllerLinks, ::testing::Values(Transport::Tcp, Transport::Pty),
                         [](const ::testing::TestParamInfo<Transport>& info) { return transportName(info.param); });

// An upload that fails at the switch to channel 02 must leave the repository as it was.
TEST_F(ControllerRoad, UploadCutOffAtTheGatewayChangesNothing)
{
    ASSERT_TRUE(startController(Transport::Tcp));
    const auto before = snapshot(*m_repository);
    setSimValue("{00}OMP", "999");
    setSimValue("{01}LKX", "2222");
    // The new values on channels 00 and 01 would show in the snapshot if the upload kept what it
    // had read before the failing switch.
    m_server->failNext(sim::SimFault::Err, 0, "OCHN02");
    EXPECT_FALSE(m_device->Upload(m_repository.get(), nullptr, nullptr));
    EXPECT_EQ(snapshot(*m_repository), before);  // neither channel 00 nor 01 came in alone

    // The next upload finds its way through all three channels again.
    GwTest::reset();
    GwTest::enable(false);
    ASSERT_TRUE(m_device->Upload(m_repository.get(), nullptr, nullptr));
    EXPECT_EQ(differences(*m_repository), std::vector<std::string>{});
    expectHome();
    expectNoBoxes();
}

// A group that only scanner 01 has comes in on upload as an extra line named with its channel, and
// on download goes back to that scanner alone.
TEST_F(ControllerRoad, GroupOnlyAScannerKnowsTravelsWithItsChannel)
{
    ASSERT_TRUE(start("KWR755", Transport::Tcp));
    m_server->withDevice([](sim::SimDevice& d) { d.subDevice("01")->addExtraGroup("3XQA1B22"); });
    m_repository = profile();
    EwExtraCommands extras;
    GwTest::queue_answer(17);  // the notice about extra lines, "for all"
    ASSERT_TRUE(m_device->Upload(m_repository.get(), nullptr, &extras));
    ASSERT_NE(extras.item_list(), nullptr);
    ASSERT_EQ(extras.item_list()->size(), 1);
    // The channel is placed after the leading "3" of the group line.
    EXPECT_EQ(extras.item_list()->stringAt(0), "3{01}XQA1B22");

    extras.clear_extras();
    // The edited extra carries the channel too; the download must send it to scanner 01 without it
    // and leave the controller's own groups empty.
    ASSERT_TRUE(extras.add_item("3{01}XQA7B99"));
    GwTest::reset();
    GwTest::enable(false);
    ASSERT_TRUE(m_device->Download(m_repository.get(), &extras, 1));
    std::vector<std::string> scanner;
    std::vector<std::string> own;
    m_server->withDevice([&](sim::SimDevice& d) {
        scanner = d.subDevice("01")->config().extraGroups;
        own = d.config().extraGroups;
    });
    EXPECT_EQ(scanner, std::vector<std::string>{"3XQA7B99"});
    EXPECT_EQ(own, std::vector<std::string>{});
    expectHome();
    expectNoBoxes();
}

// Each way of reaching a scanner fails at a refused gateway switch: single write, single read,
// permanent store and full download, and last a refused store command.
TEST_F(ControllerRoad, FailedGatewaySwitchStopsWithFailure)
{
    ASSERT_TRUE(startController(Transport::Tcp));
    GwView* scanners = page("Scanners", m_repository.get());
    ASSERT_TRUE(scanners->lesen());
    const std::string near1 = simValue("{01}LKX");
    const std::string near2 = simValue("{02}LKX");

    // A write whose channel cannot be reached goes nowhere, not to the controller either.
    typeInto(*scanners, "LKX1", "1111");
    m_server->failNext(sim::SimFault::Err, 0, "OCHN01");
    // seen counts how often the simulation received the write; an unchanged count proves it went
    // to no channel.
    const long writes = seen("3LKX1111");
    EXPECT_FALSE(m_device->DownloadOneParameter(m_repository.get(), paramFor(*scanners, "LKX1")));
    EXPECT_EQ(seen("3LKX1111"), writes);
    EXPECT_EQ(simValue("{01}LKX"), near1);

    // A read likewise: nothing comes back, the repository keeps its value.
    setSimValue("{02}LKX", "0888");
    m_server->failNext(sim::SimFault::Err, 0, "OCHN02");
    // An empty result marks the failed read.
    EXPECT_TRUE(m_device->UploadOneParameter(m_repository.get(), paramFor(*scanners, "LKX2")).isEmpty());
    EXPECT_EQ(m_repository->value("{02}LKX", true).str(), near2);

    // Permanent storage that cannot reach a channel is reported as temporary only.
    GwTest::reset();
    GwTest::enable(false);
    setSimValue("{02}LKX", "0999");
    m_server->failNext(sim::SimFault::Err, 0, "OCHN02");
    // A non-zero return with StoreResult::TemporaryOnly is how this failure must be reported, and
    // the stored {02}LKX must stay as it was.
    EXPECT_NE(m_device->StoreParameterPermanent(m_repository.get()), 0);
    EXPECT_EQ(m_device->LastStoreResult(), StoreResult::TemporaryOnly);
    EXPECT_NE(simValue("{02}LKX", true), "0999");
    EXPECT_FALSE(GwTest::boxes().empty());

    // A whole download that cannot reach a channel fails and says so.
    GwTest::reset();
    GwTest::enable(false);
    ASSERT_TRUE(m_repository->set_value("{02}LKY", "2000", true));
    m_server->failNext(sim::SimFault::Err, 0, "OCHN02");
    EXPECT_FALSE(m_device->Download(m_repository.get(), nullptr, 1));
    EXPECT_NE(simValue("{02}LKY"), "2000");
    EXPECT_FALSE(GwTest::boxes().empty());
    // The failed download leaves the device to be put back into operation here, so the last step
    // starts from the controller in operation.
    ASSERT_TRUE(m_device->DeviceIntoOperation());

    // A channel that refuses its "3EEW" is reported the same way.
    GwTest::reset();
    GwTest::enable(false);
    // This time the channel switch works, but the storing command "3EEW" is refused.
    m_server->failNext(sim::SimFault::Err, 0, "3EEW");
    EXPECT_NE(m_device->StoreParameterPermanent(m_repository.get()), 0);
    EXPECT_EQ(m_device->LastStoreResult(), StoreResult::TemporaryOnly);
    EXPECT_FALSE(GwTest::boxes().empty());
    expectHome();
}

}  // namespace
