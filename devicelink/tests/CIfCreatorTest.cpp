// The factory: every family found by long name, short name and device ID, the trial order where
// names overlap, and the constants the rest of the system reads from the family classes.
#include "devicelink/CIfCreator.h"

#include "devicelink/CDXP3xxIf.h"
#include "devicelink/CDXP7xxIf.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CJNB755_WQE755If.h"
#include "devicelink/CKWR755If.h"
#include "devicelink/CMPT12x_17xIf.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <string>
#include <vector>

namespace {

// The tests dereference the result without a null check, so every name, even an unknown or empty
// one, must yield an interface; the unique_ptr deletes it when the test's scope ends.
std::unique_ptr<CDevRepoIf> create(const GwString& name)
{
    return std::unique_ptr<CDevRepoIf>(CIfCreator().NewInterface(nullptr, name));
}

// One row per device class: name is what GetDeviceName returns, id is what GetDeviceID returns,
// and familyName groups related classes, such as the six MPT17x rows.
struct Family {
    const char* name;
    const char* shortName;
    const char* id;
    const char* familyName;
};

// Every class of the trial order, in that order.
const std::vector<Family> kFamilies = {
    {"MPT175", "175", "MPT175", "MPT17x"},       {"MPT172", "172", "MPT172", "MPT17x"},
    {"MPT172-3L", "172-3L", "MPT172-3L", "MPT17x"}, {"MPT170-3L", "170-3L", "MPT170-3L", "MPT17x"},
    {"MPT174", "174", "MPT174", "MPT17x"},       {"MPT174-3L", "174-3L", "MPT174-3L", "MPT17x"},
    {"MPT125", "125", "MPT125", "MPT12x"},       {"MPT123", "123", "MPT123", "MPT12x"},
    {"MPT122", "122", "MPT122", "MPT12x"},       {"JNB755", "JNB755", "C7", "JNB755"},
    {"WQE755", "755", "C4", "WQE755"},           {"KWR755", "R755", "C5", "KWR755"},
    {"VELMODevice", "VELMO", "ED", "VELMODevice"}, {"DXQ705", "X705", "7A", "DXQ705"},
    {"DXP705", "705", "70", "DXP705"},           {"DXP715", "715", "74", "DXP715"},
    {"DXP712", "712", "7B", "DXP712"},           {"DXP72xQZT", "72xQZT", "79", "DXP72xQZT"},
    {"DXP72x", "72x", "72", "DXP72x"},           {"DXP77x", "77x", "77", "DXP77x"},
    {"DXP76x", "76x", "76", "DXP76x"},           {"DXP73x", "73x", "73", "DXP73x"},
    {"DXP78x", "78x", "18", "DXP78x"},           {"DXP752", "752", "39", "DXP752"},
    {"DXP302", "302", "88", "DXP302"},           {"DXP315", "315", "04", "DXP315"},
    {"DXP392", "392", "48", "DXP392"},           {"DXP325", "325", "01", "DXP325"},
    {"DXP365", "365", "80", "DXP365"},           {"DXP335", "335", "28", "DXP335"},
    {"DXP38x", "38x", "08", "DXP38x"},
};

TEST(CIfCreator, FindsEveryFamilyByNameShortNameAndId)
{
    // Pinning the count means a row dropped from or added to the table fails here instead of
    // silently shrinking the coverage.
    ASSERT_EQ(kFamilies.size(), 31u);
    for (const Family& f : kFamilies) {
        // Each class is looked up with four keys: its long name, that name in lowercase, its short
        // name and its ID. All four must reach the same class. Only the long name is lowered,
        // because IDs are matched case-sensitively ("7a" is unknown in the next test).
        for (const GwString& key : {GwString(f.name), GwString(f.name).lower(), GwString(f.shortName), GwString(f.id)}) {
            auto device = create(key);
            // Streaming the key into the failure message shows which of the four lookups went
            // wrong.
            EXPECT_EQ(device->GetDeviceName(), f.name) << key;
            EXPECT_EQ(device->GetDeviceID(), f.id) << key;
            EXPECT_EQ(device->GetShortDeviceName(), f.shortName) << key;
            EXPECT_EQ(device->GetFamilyName(), f.familyName) << key;
        }
    }
}

TEST(CIfCreator, OrderCaseAndFallback)
{
    // Names and short names ignore case but IDs do not: "x705" finds DXQ705 while "7a" and "c5"
    // are unknown. "17x" and "12X" reach the first MPT17x and MPT12x class in the trial order,
    // MPT175 and MPT125. A family name such as "MPT12x" is not accepted as a name. "755" is
    // WQE755's short name, so it does not reach JNB755 or KWR755.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", "Unknown"},        {"Unknown", "Unknown"}, {"00", "Unknown"},   {"7a", "Unknown"},
        {"7A", "DXQ705"},       {"x705", "DXQ705"},     {"17x", "MPT175"},   {"12X", "MPT125"},
        {"MPT12x", "Unknown"},  {"MPT17x", "Unknown"},  {"755", "WQE755"},   {"r755", "KWR755"},
        {"jnb755", "JNB755"},   {"7B", "DXP712"},       {"dxp712", "DXP712"}, {"c5", "Unknown"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(create(name)->GetDeviceName(), expected) << name;
}

// An interface that holds the very text it is replaced by.
class NameHolder : public CDXP705If {
public:
    // The name passed to NewInterface is a reference to this field of the very object being
    // replaced, so NewInterface must finish with the name before the old interface is deleted.
    GwString m_sHeld{"dxp705-a-name-long-enough-to-live-on-the-heap"};
};

TEST(CIfCreator, ReplacesTheOldInterfaceEvenWhenItOwnsTheName)
{
    // first is never deleted here: it is handed to NewInterface as the interface to replace.
    auto* first = new NameHolder();
    first->m_sHeld = "DXP705";
    std::unique_ptr<CDevRepoIf> second(CIfCreator().NewInterface(first, first->m_sHeld));
    // The result must be a new CDXP705If, not the old NameHolder object reused.
    EXPECT_NE(dynamic_cast<CDXP705If*>(second.get()), nullptr);
    EXPECT_EQ(dynamic_cast<NameHolder*>(second.get()), nullptr);
}

// The interfaces own the parser's lists: a copy would share them.
static_assert(!std::is_copy_constructible_v<CDXP73xIf> && !std::is_copy_assignable_v<CKWR755If>
              && !std::is_copy_constructible_v<CMPT125If>);

TEST(CIfCreator, FamilyConstants)
{
    auto dxp73 = create("DXP73x");
    EXPECT_EQ(dxp73->GetEnabledOPModes(), "OP_MODES: 11,12,13,14,15,16,1J,1K");
    EXPECT_EQ(dxp73->GetNetworkIDKey(), "GN");
    EXPECT_TRUE(dxp73->IsProfileEnable());
    EXPECT_TRUE(dxp73->IsProjectEnable());
    EXPECT_EQ(dxp73->GetDefaultCmdFile(), "3PRF1");
    EXPECT_EQ(dxp73->GetFactoryDefaultCmd(), "3DF");

    // The short name is enough to reach DXP78x, whose flags differ from DXP73x: network detection
    // and default-temp-on are enabled, projects are not.
    auto dxp78 = create("78x");
    EXPECT_TRUE(dxp78->IsNetworkDetectEnable());
    EXPECT_TRUE(dxp78->IsDefaultTmpOnEnable());
    EXPECT_FALSE(dxp78->IsProjectEnable());

    // DXQ705 lacks the 1J and 1K modes that DXP705 has, although their names differ by only one
    // letter.
    EXPECT_EQ(create("DXQ705")->GetEnabledOPModes(), "OP_MODES: 11,12,13,14,15");
    EXPECT_EQ(create("DXP705")->GetEnabledOPModes(), "OP_MODES: 11,12,13,14,15,1J,1K");
    EXPECT_EQ(create("DXP712")->GetHelpSubdir(), create("DXP705")->GetHelpSubdir());
    EXPECT_EQ(create("DXP335")->GetValidSoftwareVersion(), "7.20");
    EXPECT_EQ(create("DXP38x")->GetTerminalBaudrate(), "2400");
    // Without the hyphen the name matches nothing; lookup is by exact text apart from case.
    EXPECT_EQ(create("MPT1743L")->GetDeviceName(), "Unknown");
    EXPECT_EQ(create("174-3L")->GetDefaultCmdFile(), "3PRF43L");
    // This alternate short name is why "17x" resolves to MPT175 in the previous test.
    EXPECT_EQ(create("MPT172")->GetAltShortDeviceName(), "17x");
    EXPECT_EQ(create("MPT122")->GetDefaultCmdFile(), "3PRF3");
    EXPECT_EQ(create("VELMO")->GetTerminalBaudrate(), "57600");
    // The unknown interface has an empty mode list rather than the "OP_MODES: " prefix.
    EXPECT_EQ(create("")->GetEnabledOPModes(), "");

    auto camera = create("MPT122");
    // Frequency and resolution are only on CMPT12xIf, so the base pointer has to be cast down to
    // reach them.
    auto* mpt122 = dynamic_cast<CMPT12xIf*>(camera.get());
    ASSERT_NE(mpt122, nullptr);
    EXPECT_DOUBLE_EQ(mpt122->GetMaxFrequency(), 45000.0);
    EXPECT_DOUBLE_EQ(mpt122->GetMinResolution(), 0.0883);
    // release moves ownership to the raw pointer, which is why it is deleted by hand below.
    auto* mpt125 = dynamic_cast<CMPT12xIf*>(create("MPT125").release());
    ASSERT_NE(mpt125, nullptr);
    EXPECT_DOUBLE_EQ(mpt125->GetMaxFrequency(), 15000.0);
    delete mpt125;

    auto controller = create("KWR755");
    EXPECT_FALSE(controller->IsProjectEnable());
    EXPECT_FALSE(controller->IsCANSwitchingEnable());
    EXPECT_EQ(controller->GetEnabledOPModes(), "OP_MODES: ID_DEV_FUNC");
    EXPECT_EQ(controller->GetValidSoftwareVersion(), "2.00");
    // The mapping is static and goes from short name to long name without creating an interface.
    EXPECT_EQ(CDevRepoIf::ShortNameToLongName("73x"), "DXP73x");
}

}  // namespace
