// The host's trigger, host-interface and focus choices turned into parameter values, and the two
// family bases, on the models of rbt_bases.so without a device (nothing can be sent).
#include "readerbasis/tests/ModelBaseFixture.h"

#include <map>

using namespace modeltest;

namespace {

// Fixture with the demo data in place but no device started, so every model it makes is offline
// and its setters can only change the values the model holds.
class OfflineBases : public ModelWorld {
protected:
    void SetUp() override
    {
        ModelWorld::SetUp();
        // The demo data must exist before Model creates an instance; SetUp runs first, so every
        // Model call finds it.
        CopyOfDemoData("DXP73x", AddCodeTypeSwitches);
    }

    // Each call drops the previous model, since m_model owns it, so the returned pointer is good
    // only until the next call or the end of the test. A refused identifier gives null, and the
    // expectation shows the boxes raised.
    DXPReaderBasis* Model(const char* id)
    {
        m_model.reset(DXPReaderBasis::CreateInstance(id, &m_frame));
        EXPECT_NE(m_model, nullptr) << BoxTexts();
        return m_model.get();
    }
};

using Values = std::map<std::string, std::string>;

// Lists every wanted name whose raw value differs, as "name=actual (wanted value)", so an empty
// result means all match. Names not in the map are never looked at.
std::string Differences(DXPReaderBasis& model, const Values& wanted)
{
    std::string wrong;
    for (const auto& [name, value] : wanted)
        if (model.GetScannerValue(name.c_str()).str() != value)
            wrong += name + "=" + model.GetScannerValue(name.c_str()).str() + " (wanted " + value + ") ";
    return wrong;
}

// All cases run in order on one model, and a refused call may already have written part of its
// values, so each case's expected values include what the cases before it left.
TEST_F(OfflineBases, ChoicesBecomeParameterValues)
{
    DXPReaderBasis* model = Model("DXP76T");
    ASSERT_NE(model, nullptr);
    using Call = std::function<bool(DXPReaderBasis&)>;
    struct Case {
        const char* what;
        Call call;
        bool ok;
        Values after;  // raw values read back; unnamed ones may be anything
    };
    // The lambdas turn plain numbers into the choice types, so numbers that no mask admits, such
    // as 0x20 or 8, still reach the setters.
    auto trigger = [](int t, int r, int n) {
        return [=](DXPReaderBasis& m) { return m.SetReadTrigger(TyStartTrigger(t), TyOutputResult(r), TyOutputNetwork(n)); };
    };
    auto host = [](int b, int d, int s, int h, int t, int f) {
        return [=](DXPReaderBasis& m) {
            return m.SetHostCommunication(TyHostBaudrate(b), TyDataParityBits(d), TyStopBits(s), TyHostHardware(h),
                                          TyProtocolType(t), TyProtocolFormat(f));
        };
    };
    auto focus = [](int mode, int preference, const char* window) {
        return [=](DXPReaderBasis& m) {
            return m.SetFocusConditions(TyAutoFocusMode(mode), TyPreferenceFocus(preference), window);
        };
    };
    // Worked through: trigger(1, 8, 1) is refused, yet LTM reads 1 while SZE keeps the 2 of the
    // case before, so the trigger is written before the result kind fails. The refused baud rate
    // 0x200 leaves HSB at 2 and SPT at 5, both from earlier cases.
    const Case cases[] = {
        {"trigger, first result kind", trigger(1, 1, 1), true, {{"LTM", "1"}, {"SZE", "0"}, {"MSB", "1"}}},
        {"result kind 4 is 2", trigger(2, 4, 2), true, {{"LTM", "2"}, {"SZE", "2"}, {"MSB", "2"}}},
        {"trigger outside the mask", trigger(0x20, 1, 1), false, {{"LTM", "2"}, {"SZE", "2"}}},
        {"result outside the mask stops after the trigger", trigger(1, 8, 1), false, {{"LTM", "1"}, {"SZE", "2"}}},
        {"0x20 baud is index 6, hardware 1", host(0x20, 1, 2, 1, 1, 1), true,
         {{"HSB", "6"}, {"HSD", "1"}, {"HSS", "2"}, {"HSH", "11"}, {"SPT", "1"}, {"SPB", "02"}, {"SPE", "03"}}},
        {"hardware 2, format 8", host(1, 2, 1, 2, 2, 8), true,
         {{"HSB", "1"}, {"HSD", "2"}, {"HSS", "1"}, {"HSH", "01"}, {"SPT", "2"}, {"SPB", "00"}, {"SPE", "0D"}}},
        {"hardware 0 writes nothing", host(2, 1, 1, 0, 1, 2), true,
         {{"HSB", "2"}, {"HSH", "01"}, {"SPB", "02"}, {"SPE", "0D"}}},
        {"format 3 passes the mask and writes no frame", host(2, 1, 1, 0, 4, 3), true,
         {{"SPT", "3"}, {"SPB", "02"}, {"SPE", "0D"}}},
        {"protocol index 5 writes only its type", host(2, 1, 1, 0, 0x10, 1), true,
         {{"SPT", "5"}, {"SPB", "02"}, {"SPE", "0D"}}},
        {"baud rate outside the mask", host(0x200, 1, 1, 0, 1, 1), false, {{"HSB", "2"}, {"SPT", "5"}}},
        {"focus mode 4 also sets trigger and interface", focus(4, 1, "1500"), true,
         {{"AFM", "3"}, {"LTM", "9"}, {"CNI", "01"}, {"AFV", "1"}, {"AFW", "1500"}}},
        {"another focus mode leaves them", focus(1, 2, "0800"), true,
         {{"AFM", "1"}, {"LTM", "9"}, {"AFV", "2"}, {"AFW", "0800"}}},
        {"a window the profile refuses", focus(2, 1, "99999"), false, {{"AFM", "2"}, {"AFV", "1"}, {"AFW", "0800"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(*model), c.ok) << c.what;
        EXPECT_EQ(Differences(*model, c.after), "") << c.what;
    }
    // No device is connected, so no case sends a telegram, refused or not.
    EXPECT_TRUE(SentTelegrams().empty());
}

TEST_F(OfflineBases, TheLineScannerFamilyWritesItsFrequencyAsOneCharacter)
{
    DXPReaderBasis* model = Model("DXP76T");
    ASSERT_NE(model, nullptr);
    // With nothing uploaded LKS is empty, and the frequency read from it is -2250.
    ASSERT_EQ(model->GetScannerValue("LKS"), "");  // nothing uploaded: no character, -2250 Hz
    EXPECT_EQ(model->GetScanFrequency(), -2250);
    struct {
        long frequency;
        bool ok;
    } const cases[] = {{300, true}, {800, true}, {350, true}, {299, false}, {325, false}, {850, false}, {0, false}};
    // Only 300, 800 and 350 are accepted. The refused 850 and 0 come last, and LKS still holds "4"
    // for 350, so a refused frequency writes nothing.
    for (const auto& c : cases)
        EXPECT_EQ(model->SetScanFrequency(c.frequency), c.ok) << c.frequency;
    EXPECT_EQ(model->GetScannerValue("LKS"), "4");
    EXPECT_EQ(model->GetScanFrequency(), 350);
    // Fixed answers of this family; the next test expects other answers from the older family.
    EXPECT_EQ(model->GetHelpSubdir(), "dxp77x");
    EXPECT_EQ(model->GetValidSoftwareVersion(), "0.31");
    EXPECT_EQ(model->GetEnabledOPModes(), "OP_MODES: 11,12,13,14,15,16,1J,1K");
    EXPECT_TRUE(model->SupportsAutosetup());
    EXPECT_TRUE(model->SupportsProfileProgramming());
    EXPECT_EQ(model->GetSupportedStartTriggerMask(), 0x9F);
    EXPECT_EQ(model->GetSupportedHostHardwareMask(), 3);

    GwCore list(GwKind::List, "CodeTypes", &m_frame);
    EXPECT_TRUE(model->FillCodeTypeList(&list));
    // Eight code types, with "Code 39" preselected.
    EXPECT_EQ(list.item_count(), 8);
    EXPECT_EQ(list.item_text(list.selected_item()), "Code 39");
    const DXPCodeTypeInfo* interleaved = nullptr;
    ASSERT_TRUE(model->GetCodeTypeInfoByName("2/5 Interleaved", interleaved));
    EXPECT_TRUE(interleaved->NeedsEvenLength());
    DXPCodeTypeSetup ean;
    ean.SetNoLength("EAN");
    GwString message;
    // Offline, with false as the last argument, the setup succeeds and COdC holds "113" without
    // padding.
    EXPECT_TRUE(model->SetupCodeType(ean, message, false)) << message;
    EXPECT_EQ(model->GetScannerValue("COdC"), "113");
}

// In the older family every frequency, even -5, is accepted and LKS keeps its value; only host
// hardware 0 is accepted, and it leaves HSH as it was.
TEST_F(OfflineBases, TheOlderFamilyKeepsItsFrequencyAndHasNoHostHardware)
{
    DXPReaderBasis* model = Model("DXP36T");
    ASSERT_NE(model, nullptr);
    const GwString frequency = model->GetScannerValue("LKS");
    for (long f : {325L, 350L, -5L})
        EXPECT_TRUE(model->SetScanFrequency(f)) << f;
    EXPECT_EQ(model->GetScannerValue("LKS"), frequency);
    const GwString handshake = model->GetScannerValue("HSH");
    for (int hardware : {1, 2, 3})
        EXPECT_FALSE(model->SetHostCommunication(TyHostBaudrate(1), TyDataParityBits(1), TyStopBits(1),
                                                 TyHostHardware(hardware), TyProtocolType(1), TyProtocolFormat(1)))
            << hardware;
    EXPECT_TRUE(model->SetHostCommunication(TyHostBaudrate(1), TyDataParityBits(1), TyStopBits(1), TyHostHardware(0),
                                            TyProtocolType(1), TyProtocolFormat(1)));
    EXPECT_EQ(model->GetScannerValue("HSH"), handshake);
    // Start trigger 0x10 is refused here, although the line-scanner family's mask 0x9F includes
    // it.
    EXPECT_FALSE(model->SetReadTrigger(TyStartTrigger(0x10), TyOutputResult(1), TyOutputNetwork(1)));
    EXPECT_EQ(model->GetHelpSubdir(), "Help");
    EXPECT_EQ(model->GetValidSoftwareVersion(), "6.90");
    EXPECT_EQ(model->GetEnabledOPModes(), "OP_MODES: 11,12,13,14,15");
    EXPECT_FALSE(model->SupportsAutosetup());
    EXPECT_FALSE(model->SupportsProfileProgramming());

    GwCore list(GwKind::List, "CodeTypes", &m_frame);
    EXPECT_TRUE(model->FillCodeTypeList(&list));
    // Ten code types in this family, with "Code 39" still preselected.
    EXPECT_EQ(list.item_count(), 10);
    EXPECT_EQ(list.item_text(list.selected_item()), "Code 39");
}

}  // namespace
