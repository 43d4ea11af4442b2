// The main road end to end, for each demo family over TCP and over a pseudo-terminal through the
// port server: the device's parameters come into the repository, show in a bound dialog, are
// edited and range-checked there, go back to the device temporarily and permanently, and come
// back again.

#include "DeviceRoadSupport.h"

#include "core/EwExtraCommands.h"

#include <tuple>

using namespace roadtest;

namespace {

// Per family: the dialog and field of the edit, the device value preset before the upload with
// the text it shows, a text the range check refuses, and what one backspace leaves of it.
struct Road {
    const char* family;
    const char* dialog;
    const char* field;
    const char* preset;
    const char* presetShown;
    const char* tooLarge;
    const char* afterBackspace;
    const char* stored;
};

constexpr Road kRoads[] = {
    {"DXP73x", "Laser", "LKX", "0123", "123", "9999", "999", "0999"},
    {"MPT17x", "Imager", "LKX", "0123", "123", "9999", "999", "0999"},
};

const Road& roadOf(const std::string& family)
{
    for (const Road& r : kRoads)
        if (family == r.family)
            return r;
    return kRoads[0];
}

class MainRoad : public DeviceRoad, public ::testing::WithParamInterface<std::tuple<const char*, Transport>> {
protected:
    void SetUp() override
    {
        DeviceRoad::SetUp();
        ASSERT_TRUE(start(std::get<0>(GetParam()), std::get<1>(GetParam())));
        m_road = roadOf(m_family);
    }

    Road m_road{};
};

TEST_P(MainRoad, UploadEqualsTheWorkingSetAndShowsInTheDialog)
{
    setSimValue(m_road.field, m_road.preset);
    auto repository = profile();
    ASSERT_TRUE(repository);
    EXPECT_FALSE(differences(*repository).empty());  // the profile's values are not the device's

    ASSERT_TRUE(m_device->Upload(repository.get(), nullptr, nullptr));
    EXPECT_EQ(differences(*repository), std::vector<std::string>{});
    EXPECT_EQ(repository->HasChanged(), 0);
    EXPECT_EQ(simMode(), "11");

    GwView* view = page(m_road.dialog, repository.get());
    GwCore* field = view->child(m_road.field);
    ASSERT_NE(field, nullptr);
    field->set_text("");
    ASSERT_TRUE(view->lesen());
    EXPECT_EQ(field->text(), GwString(m_road.presetShown));
    // Every bound field shows its parameter's display form.
    for (EwCtrlVw* ctrlVw : *view->GetCtrlArray())
        EXPECT_EQ(ctrlVw->value(), repository->value(ctrlVw->DataBaseID(), false)) << ctrlVw->id();
    expectNoBoxes();
}

TEST_P(MainRoad, EditGoesToTheDeviceTemporarilyThenPermanentlyAndComesBack)
{
    auto repository = profile();
    ASSERT_TRUE(m_device->Upload(repository.get(), nullptr, nullptr));
    GwView* view = page(m_road.dialog, repository.get());
    ASSERT_TRUE(view->lesen());
    GwCore* field = view->child(m_road.field);
    GwCore* label = view->child((GwString("L_") + m_road.field).c_str());
    ASSERT_NE(field, nullptr);
    ASSERT_NE(label, nullptr);
    const std::string before = simValue(m_road.field);

    field->set_text("");
    ASSERT_TRUE(GwTest::type(field, m_road.tooLarge));
    EXPECT_EQ(field->foreground(), colour("red"));
    EXPECT_EQ(label->foreground(), colour("red"));
    ASSERT_TRUE(GwTest::key(field, GwKEY_BACKSPACE));
    EXPECT_EQ(field->text(), GwString(m_road.afterBackspace));
    EXPECT_FALSE(field->has_foreground());  // the kit's normal colour again
    EXPECT_FALSE(label->has_foreground());
    EXPECT_EQ(repository->value(m_road.field, true).str(), before);  // the check stores nothing

    ASSERT_TRUE(view->speichern());
    EXPECT_EQ(repository->value(m_road.field, true), GwString(m_road.stored));

    ASSERT_TRUE(m_device->Download(repository.get(), nullptr, 1));
    EXPECT_EQ(simValue(m_road.field), m_road.stored);
    EXPECT_EQ(simValue(m_road.field, true), before);  // not yet permanent
    EXPECT_EQ(differences(*repository), std::vector<std::string>{});

    ASSERT_TRUE(m_device->Download(repository.get(), nullptr, 2));
    EXPECT_EQ(m_device->LastStoreResult(), StoreResult::Stored);
    EXPECT_EQ(differences(*repository, true), std::vector<std::string>{});
    EXPECT_EQ(simMode(), "11");

    // A fresh repository and a fresh page see the stored value again.
    closePages();
    auto again = profile();
    ASSERT_TRUE(m_device->Upload(again.get(), nullptr, nullptr));
    EXPECT_EQ(again->value(m_road.field, true), GwString(m_road.stored));
    GwView* second = page(m_road.dialog, again.get());
    second->child(m_road.field)->set_text("");
    ASSERT_TRUE(second->lesen());
    EXPECT_EQ(second->child(m_road.field)->text(), GwString(m_road.afterBackspace));
    expectNoBoxes();
}

TEST_P(MainRoad, DownloadModes)
{
    struct Mode {
        int mode;
        bool permanent;
        bool defaultsOff;
    };
    auto repository = profile();
    ASSERT_TRUE(m_device->Upload(repository.get(), nullptr, nullptr));
    const GwString field(m_road.field);
    int step = 0;
    for (const Mode m : {Mode{1, false, false}, Mode{2, true, false}, Mode{3, false, true}, Mode{4, true, true}}) {
        SCOPED_TRACE(m.mode);
        const std::string before = simValue(m_road.field, true);
        const std::string next = "01" + std::to_string(10 + ++step);
        ASSERT_TRUE(repository->set_value(field, GwString(next), true));
        const long offs = seen("3DFTMPOFF");
        ASSERT_TRUE(m_device->Download(repository.get(), nullptr, m.mode));
        EXPECT_EQ(simValue(m_road.field), next);
        EXPECT_EQ(simValue(m_road.field, true), m.permanent ? next : before);
        EXPECT_EQ(seen("3DFTMPOFF") - offs, m.defaultsOff ? 1 : 0);
        EXPECT_EQ(simMode(), "11");
    }
    expectNoBoxes();
}

TEST_P(MainRoad, FailedUploadLeavesTheRepositoryAsItWas)
{
    auto repository = profile();
    ASSERT_TRUE(m_device->Upload(repository.get(), nullptr, nullptr));
    const auto before = snapshot(*repository);
    ASSERT_GT(repository->size(), 2);

    // The device changes values of early groups, then the link dies at the last group's read.
    setSimValue(m_road.field, "0777");
    const GwString lastGroup = repository->at(repository->size() - 1)->get_name();
    m_server->dropLinkOn("3?" + lastGroup.str());
    EXPECT_FALSE(m_device->Upload(repository.get(), nullptr, nullptr));
    EXPECT_EQ(snapshot(*repository), before);  // nothing of the new values mixed in
    EXPECT_TRUE(child("NOCONNECT")->is_visible());
}

TEST_P(MainRoad, GroupsTheProfileLacksTravelAsExtraLines)
{
    // A device with a group the profile does not describe.
    m_server->withDevice([](sim::SimDevice& d) { d.addExtraGroup("3XQA1B22"); });
    auto repository = profile();
    EwExtraCommands extras;
    GwTest::queue_answer(17);  // the notice about extra lines, "for all"
    ASSERT_TRUE(m_device->Upload(repository.get(), nullptr, &extras));
    ASSERT_NE(extras.item_list(), nullptr);
    ASSERT_EQ(extras.item_list()->size(), 1);
    EXPECT_EQ(extras.item_list()->stringAt(0), "3XQA1B22");
    EXPECT_EQ(differences(*repository), std::vector<std::string>{});

    // The user edits the line; the download writes it back.
    extras.clear_extras();
    ASSERT_TRUE(extras.add_item("3XQA7B99"));
    ASSERT_TRUE(m_device->Download(repository.get(), &extras, 1));
    std::vector<std::string> groups;
    m_server->withDevice([&](sim::SimDevice& d) { groups = d.config().extraGroups; });
    EXPECT_EQ(groups, std::vector<std::string>{"3XQA7B99"});
}

INSTANTIATE_TEST_SUITE_P(
    DemoFamilies, MainRoad,
    ::testing::Combine(::testing::Values("DXP73x", "MPT17x"), ::testing::Values(Transport::Tcp, Transport::Pty)),
    [](const ::testing::TestParamInfo<MainRoad::ParamType>& info) {
        return std::string(std::get<0>(info.param)) + transportName(std::get<1>(info.param));
    });

}  // namespace
