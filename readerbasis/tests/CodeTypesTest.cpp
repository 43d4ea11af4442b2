// Code types: which length settings each type takes and how they are written, the model's maps,
// and switching the types on the simulated device.
#include "readerbasis/tests/ModelBaseFixture.h"
#include "readerbasis/tests/TestModel.h"

#include "core/EwRepository.h"

using namespace modeltest;

namespace {

using Maker = std::unique_ptr<DXPCodeTypeInfo> (*)();
template <typename T>
std::unique_ptr<DXPCodeTypeInfo> Make()
{
    return std::make_unique<T>();
}

DXPCodeTypeSetup Interval(const char* name, int lo, int hi)
{
    DXPCodeTypeSetup s;
    s.SetIntervalLength(name, lo, hi);
    return s;
}
DXPCodeTypeSetup Fixed(const char* name, std::vector<int> lengths)
{
    DXPCodeTypeSetup s;
    s.SetFixedLengths(name, static_cast<int>(lengths.size()), lengths.data());
    return s;
}
DXPCodeTypeSetup NoLength(const char* name)
{
    DXPCodeTypeSetup s;
    s.SetNoLength(name);
    return s;
}
DXPCodeTypeSetup Free(const char* name)
{
    DXPCodeTypeSetup s;
    s.SetFreeLength(name);
    return s;
}

class CodeTypes : public ModelWorld {};

// CheckSetup and the length value it leads to, side by side. Fixed entries are written by
// position, non-positive ones as 00; only positive entries are checked, and no more of them than
// the device has entries for.
TEST_F(CodeTypes, SetupsAreCheckedAndWrittenAsTheDeviceReadsThem)
{
    struct {
        const char* name;
        Maker type;
        DXPCodeTypeSetup setup;
        bool ok;
        unsigned message;   // when refused
        GwString argument;
        GwString length;    // when accepted
    } const cases[] = {
        {"even interval", Make<DXP25Interleaved>, Interval("2/5 Interleaved", 4, 20), true, 0, {}, "I04 20"},
        {"odd interval", Make<DXP25Interleaved>, Interval("2/5 Interleaved", 3, 21), false, 54, {}, {}},
        {"low end below", Make<DXPCodabar>, Interval("Codabar", 0, 10), false, 50, {}, {}},
        {"high end above", Make<DXPCodabar>, Interval("Codabar", 10, 60), false, 51, {}, {}},
        {"reversed", Make<DXPCodabar>, Interval("Codabar", 20, 10), false, 53, {}, {}},
        {"unused entries", Make<DXPCode39>, Fixed("Code 39", {0, -3, 12}), true, 0, {}, "E00 00 12"},
        {"fixed lengths", Make<DXPCode39>, Fixed("Code 39", {8, 10, 12}), true, 0, {}, "E08 10 12"},
        {"second entry above", Make<DXPCode39>, Fixed("Code 39", {12, 55}), false, 52, "2", {}},
        {"more than the device keeps", Make<DXPCode39>, Fixed("Code 39", {1, 2, 3, 4, 5, 6}), false, 52, "6", {}},
        {"one entry only", Make<DXPPharmacode>, Fixed("Pharmacode", {4, 20}), false, 52, "2", {}},
        {"no length for UPC", Make<DXPUPC>, NoLength("UPC"), true, 0, {}, ""},
        {"no length for Code 128", Make<DXPCode128>, NoLength("Code 128"), false, 49, {}, {}},
        {"free", Make<DXPCode128>, Free("Code 128"), true, 0, {}, "F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<DXPCodeTypeInfo> type = c.type();
        GwString message = "untouched";
        EXPECT_EQ(type->CheckSetup(c.setup, message), c.ok);
        if (c.ok) {
            EXPECT_EQ(message, "untouched");
            EXPECT_EQ(type->GetLengthValue(c.setup, message), c.length);
        } else {
            EXPECT_EQ(message, Assist(c.message, c.argument));
        }
    }
}

TEST_F(CodeTypes, ANewTypeReplacesTheOldOneOfTheSameIdOrName)
{
    TestModel73x model;
    EXPECT_TRUE(model.AddCodeType(new DXPCodabar));
    EXPECT_TRUE(model.AddCodeType(new DXPCode39));
    EXPECT_TRUE(model.AddCodeType(new DXPCodabar));  // the first one is deleted (ASan watches)
    // Same name, other identifier: the old "Codabar" goes too.
    EXPECT_TRUE(model.AddCodeType(new DXPCodeTypeInfo("CBR2", "Codabar", "a", 7, 2, 40, 5)));
    const DXPCodeTypeInfo* info = nullptr;
    EXPECT_FALSE(model.GetCodeTypeInfoById("CBAR", info));
    ASSERT_TRUE(model.GetCodeTypeInfoByName("Codabar", info));
    EXPECT_EQ(info->GetCodeID(), "CBR2");
    EXPECT_EQ(model.GetCodeNameForCodeID("C39"), "Code 39");
    EXPECT_EQ(model.GetCodeIDForCodeName("Code 39"), "C39");
    EXPECT_EQ(model.GetCodeNameForCodeID("CBAR"), "");
    EXPECT_TRUE(model.RemoveCodeType("C39"));
    EXPECT_FALSE(model.RemoveCodeType("C39"));
    EXPECT_EQ(model.GetCodeIDForCodeName("Code 39"), "");
}

TEST_F(CodeTypes, TheListShowsTheNamesInOrderWithCode39Chosen)
{
    TestModel73x model;
    for (DXPCodeTypeInfo* info : std::initializer_list<DXPCodeTypeInfo*>{new DXPUPC, new DXPCode39, new DXPCodabar})
        model.AddCodeType(info);
    GwCore list(GwKind::List, "CodeTypes", &m_frame);
    list.add_item("stale");
    EXPECT_TRUE(model.FillCodeTypeList(&list));
    ASSERT_EQ(list.item_count(), 3);
    EXPECT_EQ(list.item_text(0), "Codabar");
    EXPECT_EQ(list.item_text(1), "Code 39");
    EXPECT_EQ(list.item_text(2), "UPC");
    EXPECT_EQ(list.selected_item(), 1);
}

class CodeTypesOnTheDevice : public ModelWorld {
protected:
    void SetUp() override
    {
        ModelWorld::SetUp();
        const QString data = CopyOfDemoData("DXP73x", AddCodeTypeSwitches);
        ASSERT_TRUE(StartDevice("DXP73x", data));
        ASSERT_TRUE(Connect());
        ASSERT_TRUE(m_model->UpdateRepository()) << BoxTexts();
    }
};

TEST_F(CodeTypesOnTheDevice, AllTypesGoOnWithFreeLengths)
{
    GwString message;
    ASSERT_TRUE(m_model->ActivateAllCodeTypes(message, true)) << message << BoxTexts();
    for (const char* letter : {"a", "b", "e", "i", "j", "n"}) {
        EXPECT_EQ(m_sim.value(std::string("CO") + letter + "A"), "1") << letter;
        EXPECT_EQ(m_sim.value(std::string("CO") + letter + "L"), "F") << letter;
    }
    // A text narrower than its field of 13, another field after it: the device holds it filled.
    EXPECT_EQ(m_sim.value("COcC"), "113          ");
    EXPECT_EQ(m_sim.value("COdC"), "113          ");
}

TEST_F(CodeTypesOnTheDevice, OneTypeGoesOnAndEveryOtherOff)
{
    GwString message;
    ASSERT_TRUE(m_model->ActivateAllCodeTypes(message, true));
    ASSERT_TRUE(m_model->SetupCodeType(Interval("Code 39", 4, 20), message, true)) << message << BoxTexts();
    EXPECT_EQ(m_sim.value("CObA"), "1");
    EXPECT_EQ(m_sim.value("CObL"), "I04 20");
    for (const char* letter : {"a", "e", "i", "j", "n"})
        EXPECT_EQ(m_sim.value(std::string("CO") + letter + "A"), "0") << letter;
    EXPECT_EQ(m_sim.value("COcC"), "000          ");
}

// A refused write in the middle puts back what was already changed, on the device too, and
// names the value; a setup for a type the model lacks changes nothing.
TEST_F(CodeTypesOnTheDevice, AFailedSwitchLeavesTheDeviceAsItWas)
{
    const std::vector<std::string> before = m_sim.workingValues();
    GwString message;
    // Both tries of the device layer are refused.
    ASSERT_EQ(m_sim.control("on 3COjA err"), "");
    ASSERT_EQ(m_sim.control("on 3COjA err"), "");
    EXPECT_FALSE(m_model->SetupCodeType(Interval("Code 39", 4, 20), message, true));
    EXPECT_TRUE(message.contains("COjA")) << message;
    EXPECT_EQ(m_sim.workingValues(), before);
    EXPECT_EQ(m_model->GetScannerValue("CObL"), "F");

    EXPECT_FALSE(m_model->SetupCodeType(Interval("Code 11", 4, 20), message, true));
    EXPECT_EQ(message, Assist(48));
    EXPECT_EQ(m_sim.workingValues(), before);
}

}  // namespace
