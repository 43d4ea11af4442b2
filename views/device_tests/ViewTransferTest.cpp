// One view's parameters to and from the device, with the ControlParams gathered from its control
// views: fields that stand for several parameters move all of them.

#include "DeviceRoadSupport.h"

using namespace roadtest;

namespace {

// "id|helpId" of each ControlParam, for readable comparisons.
std::vector<std::string> asText(const std::vector<ControlParam>& params)
{
    std::vector<std::string> texts;
    // One entry per ControlParam in the given order; an empty helpId leaves a trailing bar, as in
    // "LKS|".
    for (const ControlParam& c : params)
        texts.push_back(c.id.str() + "|" + c.helpId.str());
    return texts;
}

// Each TEST_P below runs once per transport listed at the instantiation, each run with its own
// SetUp.
class ViewTransfer : public DeviceRoad, public ::testing::WithParamInterface<Transport> {
protected:
    void SetUp() override
    {
        DeviceRoad::SetUp();
        // A fatal assertion here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(start("DXP73x", GetParam()));
        m_repository = profile();
        // The full upload gives the repository the simulator's values before any view is read or
        // written.
        ASSERT_TRUE(m_device->Upload(m_repository.get(), nullptr, nullptr));
        ASSERT_TRUE(m_device->DeviceIntoParametrization("13"));
    }

    std::unique_ptr<EwRepository> m_repository;
};

TEST_P(ViewTransfer, ControlParamsFollowTheViewsOrderAndItsParameterLists)
{
    GwView* view = page("DataProcessing", m_repository.get());
    // Each of the three shared fields yields one entry per parameter it moves, all carrying the
    // same ';'-joined list as helpId, grouped field by field in the view's order.
    const std::vector<std::string> expected = {
        "DPbz|DPbz;DPcz;DPdz", "DPcz|DPbz;DPcz;DPdz", "DPdz|DPbz;DPcz;DPdz",
        "DPbp|DPbp;DPcp;DPdp", "DPcp|DPbp;DPcp;DPdp", "DPdp|DPbp;DPcp;DPdp",
        "DPbL|DPbL;DPcL;DPdL", "DPcL|DPbL;DPcL;DPdL", "DPdL|DPbL;DPcL;DPdL"};
    EXPECT_EQ(asText(controlParamsOf(*view)), expected);

    GwView* laser = page("Laser", m_repository.get());
    std::vector<GwString> ids;
    for (const ControlParam& c : controlParamsOf(*laser)) {
        ids.push_back(c.id);
        // Laser's controls each stand for one parameter, so none has a help list.
        EXPECT_TRUE(c.helpId.isEmpty()) << c.id;
    }
    EXPECT_EQ(ids, (std::vector<GwString>{"LKS", "LKX", "LKY", "LKL", "LKV"}));
}

TEST_P(ViewTransfer, UploadViewBringsEveryParameterOfTheView)
{
    GwView* view = page("DataProcessing", m_repository.get());
    // Each parameter gets a distinct value, so a value landing in the wrong parameter shows up in
    // the comparisons below.
    for (const auto& [name, value] : {std::pair{"DPbL", "42"}, {"DPcL", "43"}, {"DPdL", "44"}, {"DPbz", "1"},
                                      {"DPdp", "0"}})
        setSimValue(name, value);
    setSimValue("LKX", "0555");  // not on this view

    ASSERT_TRUE(m_device->UploadView(m_repository.get(), controlParamsOf(*view)));
    for (const char* name : {"DPbL", "DPcL", "DPdL", "DPbz", "DPdp"})
        EXPECT_EQ(m_repository->value(name, true).str(), simValue(name)) << name;
    // LKX keeps the value from the full upload in SetUp, since the view's ControlParams do not
    // list it.
    EXPECT_NE(m_repository->value("LKX", true), GwString("0555"));
    ASSERT_TRUE(view->lesen());
    EXPECT_EQ(view->child("DPL")->text(), GwString("42"));  // a shared field shows its first parameter
    // DPz reads 1 from DPbz, the first of its parameters.
    EXPECT_EQ(view->child("DPz")->value(), 1);
    expectNoBoxes();
}

TEST_P(ViewTransfer, DownloadViewWritesWhatWasTypedIntoEveryParameter)
{
    GwView* view = page("DataProcessing", m_repository.get());
    ASSERT_TRUE(view->lesen());
    GwCore* length = view->child("DPL");
    length->set_text("");
    // Cleared first so the typed "17" replaces the old text instead of adding to it.
    ASSERT_TRUE(GwTest::type(length, "17"));
    // Flips DPp: a current value of 0 asks for on, anything else for off; pad then holds the value
    // the field ends with.
    ASSERT_TRUE(GwTest::toggle(view->child("DPp"), view->child("DPp")->value() == 0));
    const std::string pad = view->child("DPp")->value() ? "1" : "0";
    ASSERT_TRUE(view->speichern());
    const std::string untouched = simValue("LKX");
    ASSERT_TRUE(m_repository->set_value("LKX", "0666", true));  // changed, but on no control of the view

    ASSERT_TRUE(m_device->DownloadView(m_repository.get(), controlParamsOf(*view)));
    // One typed value is written to each of the three parameters behind the field.
    for (const char* name : {"DPbL", "DPcL", "DPdL"})
        EXPECT_EQ(simValue(name), "17") << name;
    for (const char* name : {"DPbp", "DPcp", "DPdp"})
        EXPECT_EQ(simValue(name), pad) << name;
    EXPECT_EQ(simValue("LKX"), untouched);
    expectNoBoxes();
}

TEST_P(ViewTransfer, AViewFailsWhenOneOfItsParametersFails)
{
    GwView* view = page("DataProcessing", m_repository.get());
    const std::vector<ControlParam> params = controlParamsOf(*view);
    // The device refuses the read of the middle set, and again after the retry.
    m_server->failNext(sim::SimFault::Err, 0, "3?DPc");
    m_server->failNext(sim::SimFault::Err, 0, "3?DPc");
    // One refused set is enough for the whole view transfer to report failure.
    EXPECT_FALSE(m_device->UploadView(m_repository.get(), params));

    ASSERT_TRUE(m_device->DeviceIntoParametrization("13"));
    ASSERT_TRUE(view->lesen());
    ASSERT_TRUE(m_repository->set_value("DPcL", "33", true));
    m_server->failNext(sim::SimFault::Err, 0, "3DPcL");
    // The write of DPcL is refused twice, matching the refusal and its retry on the read side.
    m_server->failNext(sim::SimFault::Err, 0, "3DPcL");
    EXPECT_FALSE(m_device->DownloadView(m_repository.get(), params));
    EXPECT_NE(simValue("DPcL"), "33");
}

// The camera reader's one switch for all four regions of interest, each a group of its own.
TEST_F(DeviceRoad, OneFieldMovesTheParameterOfEveryRegion)
{
    ASSERT_TRUE(start("MPT17x", Transport::Tcp));
    auto repository = profile();
    ASSERT_TRUE(m_device->Upload(repository.get(), nullptr, nullptr));
    ASSERT_TRUE(m_device->DeviceIntoParametrization("13"));
    GwView* view = page("Regions", repository.get());
    ASSERT_TRUE(view->lesen());
    // on is true when RIN is off now, so the toggle always flips it; each region then expects "1"
    // when on and "0" otherwise.
    const bool on = view->child("RIN")->value() == 0;
    ASSERT_TRUE(GwTest::toggle(view->child("RIN"), on));
    ASSERT_TRUE(view->speichern());
    ASSERT_TRUE(m_device->DownloadView(repository.get(), controlParamsOf(*view)));
    for (const char* name : {"RI0N", "RI1N", "RI2N", "RI3N"})
        EXPECT_EQ(simValue(name), on ? "1" : "0") << name;

    setSimValue("RI0N", on ? "0" : "1");
    setSimValue("RI3N", on ? "0" : "1");
    ASSERT_TRUE(m_device->UploadView(repository.get(), controlParamsOf(*view)));
    EXPECT_EQ(repository->value("RI3N", true).str(), on ? "0" : "1");
    ASSERT_TRUE(view->lesen());
    // RI0N, the field's first parameter, now holds the opposite of on, so the field reads 0 when
    // on and 1 otherwise.
    EXPECT_EQ(view->child("RIN")->value(), on ? 0 : 1);
    expectNoBoxes();
}

// Test names get a suffix from transportName, so a failure shows which link it ran over.
INSTANTIATE_TEST_SUITE_P(Links, ViewTransfer, ::testing::Values(Transport::Tcp, Transport::Pty),
                         [](const ::testing::TestParamInfo<Transport>& info) { return transportName(info.param); });

}  // namespace
