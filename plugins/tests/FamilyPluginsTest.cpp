// The eight family plug-ins as the loader keeps them: their models, identities, tables and rules,
// offline on their families' description files.
#include "platform/testing/TestPaths.h"
#include "plugins/tests/PluginFamilies.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

using namespace plugintest;

namespace {

// Collects the model identifiers every loaded plug-in has registered, in the order the creator
// fills its list. Callers compare the result against a sorted vector, so each check holds only if
// the list arrives in that order.
std::vector<std::string> RegisteredModels()
{
    GwCore list(GwKind::List, "ids");
    DXPScannerCreator::FillScannerIdList(&list);
    std::vector<std::string> ids;
    for (int i = 0; i < list.item_count(); ++i)
        ids.push_back(list.item_text(i).str());
    return ids;
}

// Takes its argument by value, so the caller's vector keeps its order. The sorted copy is what the
// registry's list is checked against.
std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Scans this process's memory map, which exists only on Linux, for a line naming a file under the
// plug-in folder that contains ".so". After the libraries are freed, a match means one of them is
// still mapped.
bool AnyPluginMapped()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(testpaths::Join(RB_PLUGIN_DIR, "/")) != std::string::npos
            && line.find(".so") != std::string::npos)
            return true;
    return false;
}

// Loads a picture from the plug-ins' source folder and converts it to ARGB32. Model bitmaps are
// converted the same way, so equality compares pixels rather than storage formats. A file that is
// not found yields a null image, which equals no real picture.
QImage ResourcePicture(const char* file)
{
    return QImage(QString(testpaths::Join(DXP_SOURCE_DIR, "/plugins/")) + file).convertToFormat(QImage::Format_ARGB32);
}

// Adds nothing to PluginWorld. Each case gets its model factory, data-folder switch and
// configuration-list reader, with a fresh world per case.
class FamilyPlugins : public PluginWorld { };

}  // namespace

TEST_F(FamilyPlugins, TheLoaderKeepsEightWithTheirModelsAndFreesThemWhole)
{
    // The expected paths follow the order of Plugins(), which lists the file names in byte order.
    // The expected models are pooled across all eight libraries: 1+3+1+3+2+3+3+6 gives the 22
    // checked below.
    std::vector<std::string> paths, all;
    for (const PluginModels& p : Plugins()) {
        paths.push_back(testpaths::Join(RB_PLUGIN_DIR, "/") + std::string(p.file));
        all.insert(all.end(), p.models.begin(), p.models.end());
    }
    EXPECT_EQ(DXPScannerCreator::LoadedLibraries(), paths);
    EXPECT_EQ(RegisteredModels(), Sorted(all));
    EXPECT_EQ(all.size(), 22u);

    // Each library registers exactly its own models, and takes them away again.
    DXPScannerCreator::FreeScannerDLLs();
    for (const PluginModels& p : Plugins()) {
        // A single file name loads exactly one library, so the return value counts libraries. The
        // "*.so" pattern further down must load all eight.
        ASSERT_EQ(DXPScannerCreator::LoadScannerDLLs(RB_PLUGIN_DIR, p.file), 1) << p.file;
        EXPECT_EQ(RegisteredModels(), Sorted(p.models)) << p.file;
        // Freeing after each library keeps every round to one plug-in. Otherwise the registry
        // would hold the previous library's models too.
        DXPScannerCreator::FreeScannerDLLs();
        EXPECT_TRUE(RegisteredModels().empty()) << p.file;
    }

    // A picture taken from a model outlives the model and its library.
    ASSERT_EQ(DXPScannerCreator::LoadScannerDLLs(RB_PLUGIN_DIR, "*.so"), 8);
    // The model is a temporary destroyed at the end of this statement, before the libraries are
    // freed. The bitmap must therefore keep its own pixels once both the model and its code are
    // gone.
    GwBitmap picture = Make("MPT170-3L")->GetScannerBitmap();
    DXPScannerCreator::FreeScannerDLLs();
    EXPECT_TRUE(RegisteredModels().empty());
    EXPECT_FALSE(AnyPluginMapped());
    ASSERT_FALSE(picture.isEmpty());
    // MPT170-3L has no picture of its own and shows the MPT172 three-lens picture.
    EXPECT_EQ(picture.image().convertToFormat(QImage::Format_ARGB32), ResourcePicture("MPT17x/MPT172_3L.png"));
}

TEST_F(FamilyPlugins, EachFamilyTellsItsIdentityMasksAndFlags)
{
    // One row per family, holding its identity strings, its capability masks, the counts of facets
    // and code types, and five feature flags.
    struct Row {
        const char* model;
        const char* family;
        const char* type;
        const char* help;
        const char* version;
        const char* modes;
        int trigger, hostHardware, protocolTypes, facets, codeTypes;
        bool testing, autosetup, profiles, distances, adjustment;
    };
    const char* const kModes = "OP_MODES: 11,12,13,14,15,16,1J,1K";
    const char* const kCameraHelp = "Help\\Devices\\MPT_xxx\\MPT_12x";
    const char* const kCameraModes = "OP_MODES: 11,12,13,14,15,16";
    const Row rows[] = {
        {"DXP705", "DXP705", "70", "Help\\Devices\\DXP_xxx\\DXPX_715_705\\DXP_705", "0.10",
         "OP_MODES: 11,12,13,14,15,1J,1K", 0x11F, 3, 0xFF, 8, 8, true, false, false, false, false},
        {"DXP775", "DXP77x", "77", "dxp77x", "0.31", kModes, 0x9F, 3, 0xFF, 8, 8, true, true, true, false, false},
        {"MPT125", "MPT12x", "12", kCameraHelp, "0.10", kCameraModes, 0x11F, 3, 0xFF, 8, 8, false, true, false, false,
         true},
        {"MPT175", "MPT17x", "17", kCameraHelp, "0.10", kCameraModes, 0x11F, 3, 0xFF, 8, 8, false, true, false, false,
         true},
        {"DXP725", "DXP72x", "72", "dxp77x", "0.31", kModes, 0x1F, 3, 0xFF, 7, 8, true, true, true, true, false},
        {"DXP765", "DXP76x", "76", "dxp77x", "0.31", kModes, 0x9F, 3, 0xFF, 8, 8, true, true, true, false, false},
        {"DXP735", "DXP73x", "73", "dxp77x", "0.31", kModes, 0x9F, 3, 0xFF, 8, 8, true, true, true, false, false},
        {"DXP785", "DXP78x", "18", "Help\\Devices\\DXP_xxx\\DXP_78x", "1.33", kCameraModes, 0x97, 0, 0x7F, 8, 9, true,
         true, true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.model);
        auto model = Make(r.model);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetFamilyID(), r.family);
        EXPECT_EQ(model->GetScannerType(), r.type);
        EXPECT_EQ(model->GetHelpSubdir(), r.help);
        EXPECT_EQ(model->GetValidSoftwareVersion(), r.version);
        EXPECT_EQ(model->GetEnabledOPModes(), r.modes);
        EXPECT_EQ(model->GetSupportedStartTriggerMask(), r.trigger);
        EXPECT_EQ(model->GetSupportedHostHardwareMask(), r.hostHardware);
        EXPECT_EQ(model->GetSupportedProtocolTypeMask(), r.protocolTypes);
        // GetNrOfFacets is protected, and ModelInternals re-exposes it with a using-declaration.
        // Calling it through the member pointer on the model dispatches virtually to the plug-in's
        // override.
        EXPECT_EQ((model.get()->*&ModelInternals::GetNrOfFacets)(), r.facets);
        EXPECT_EQ(model->SupportsTesting(), r.testing);
        EXPECT_EQ(model->SupportsAutosetup(), r.autosetup);
        EXPECT_EQ(model->SupportsProfileProgramming(), r.profiles);
        EXPECT_EQ(model->SupportsDistConfiguration(), r.distances);
        EXPECT_EQ(model->NeedsAdjustment(), r.adjustment);
        GwCore list(GwKind::List, "codes");
        model->FillCodeTypeList(&list);
        EXPECT_EQ(list.item_count(), r.codeTypes);
        // Only the boolean result is compared. The info pointer is just an out-parameter the call
        // needs.
        const DXPCodeTypeInfo* pharmacode = nullptr;
        EXPECT_EQ(model->GetCodeTypeInfoByName("Pharmacode", pharmacode), r.codeTypes == 9);
    }
}

TEST_F(FamilyPlugins, ModelsNameThemselvesAndShowTheirPicture)
{
    const QImage family = ResourcePicture("MPT17x/SCANNER.png");
    const QImage threeLens = ResourcePicture("MPT17x/MPT172_3L.png");
    // Each row holds its picture by reference. Models of a family share one decoded image, so a
    // mismatch shows which picture the model chose.
    const struct {
        const char* model;
        const char* deviceName;
        const QImage& picture;
    } rows[] = {
        {"MPT175", "MPT175", family},
        {"MPT172", "MPT172", family},
        {"MPT172-3L", "MPT172-3L", threeLens},
        {"MPT170-3L", "MPT170-3L", threeLens},
        {"MPT174", "MPT174", family},
        {"MPT174-3L", "MPT174-3L", threeLens},
        {"MPT122", "MPT122", ResourcePicture("MPT12x/SCANNER.png")},
        {"DXP773", "DXP77x", ResourcePicture("Dxp77x/SCANNER.png")},
        {"DXP787", "DXP78x", ResourcePicture("Dxp78x/SCANNER.png")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.model);
        auto model = Make(r.model);
        ASSERT_NE(model, nullptr);
        // MPT models report their full identifier. DXP773 and DXP787 report their family name
        // instead, so a row's expected name can differ from its model.
        EXPECT_EQ(model->GetMostDetailedID(), r.deviceName);
        EXPECT_EQ(model->GetScannerBitmap().image().convertToFormat(QImage::Format_ARGB32), r.picture);
    }
    // Every plug-in's picture is its own, though each names it "SCANNER".
    EXPECT_NE(ResourcePicture("DXP705/SCANNER.png"), ResourcePicture("DXP73x/SCANNER.png"));
    EXPECT_EQ(Make("DXP705")->GetScannerBitmap().image().convertToFormat(QImage::Format_ARGB32),
              ResourcePicture("DXP705/SCANNER.png"));
    // Both camera families give the same adjustment limit of 50.
    EXPECT_EQ(Make("MPT175")->GetAdjustmentLimit(), 50);
    EXPECT_EQ(Make("MPT122")->GetAdjustmentLimit(), 50);
}

TEST_F(FamilyPlugins, ConfigurationListsAreBuiltOnceAndFitTheFrequencyGrids)
{
    // Families without lists keep the base's answer.
    for (const char* id : {"DXP735", "MPT125", "MPT175"}) {
        auto model = Make(id);
        ASSERT_NE(model, nullptr);
        EXPECT_FALSE(model->InitConfigurationMap()) << id;
        EXPECT_EQ(model->GetSizeOfConfigMap(), 0) << id;
    }
    // "LKS": one code per frequency of the family's grid.
    const struct {
        const char* model;
        size_t codes;
        const char* keys;
    } rows[] = {{"DXP705", 7, "LKF,LKS,LKV"},
                {"DXP775", 11, "LKF,LKS,LKV"},
                {"DXP765", 11, "LKS,LKV"},
                {"DXP725", 13, "LKF,LKS,LKV"},
                {"DXP785", 13, "LKS"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.model);
        auto model = Make(r.model);
        ASSERT_NE(model, nullptr);
        ASSERT_TRUE(model->InitConfigurationMap());
        const std::vector<std::string> lks = List(*model, "LKS");
        const std::vector<std::string> lkf = List(*model, "LKF");
        EXPECT_EQ(lks.size(), r.codes);
        std::string keys;
        for (int i = 0; i < model->GetSizeOfConfigMap(); ++i)
            keys += (i ? "," : "") + model->GetConfigType(i).str();
        EXPECT_EQ(keys, r.keys);
        // A second call changes nothing.
        EXPECT_TRUE(model->InitConfigurationMap());
        EXPECT_EQ(List(*model, "LKS"), lks);
        EXPECT_EQ(List(*model, "LKF"), lkf);
    }
    // The DXP72x focus positions are twice the DXP77x ones, place by place, and rise throughout.
    auto wide = Make("DXP725");
    auto narrow = Make("DXP775");
    ASSERT_TRUE(wide->InitConfigurationMap() && narrow->InitConfigurationMap());
    const auto w = List(*wide, "LKF");
    const auto n = List(*narrow, "LKF");
    // The DXP72x list has one more focus position than the DXP77x list. Only the first 15 are
    // compared pairwise, each wide value against twice the narrow one.
    ASSERT_EQ(w.size(), 16u);
    ASSERT_EQ(n.size(), 15u);
    for (size_t i = 0; i < n.size(); ++i)
        EXPECT_EQ(std::stoi(w[i]), 2 * std::stoi(n[i])) << i;
    // is_sorted together with the absence of equal neighbours requires that no two consecutive
    // entries match.
    EXPECT_TRUE(std::is_sorted(w.begin(), w.end()) && std::adjacent_find(w.begin(), w.end()) == w.end());
}

TEST_F(FamilyPlugins, ScanFrequenciesOffTheGridAreRefusedWithNothingWritten)
{
    const struct {
        const char* model;
        long frequency;
        // A refused frequency must return false and leave LKS exactly as it read before the call.
        const char* written;  // nullptr: refused, "LKS" unchanged
    } rows[] = {
        {"DXP705", 600, "6"},
        {"DXP705", 1000, ":"},
        {"DXP705", 1200, "<"},
        {"DXP705", 650, nullptr},
        {"DXP705", 1300, nullptr},
        {"DXP705", 500, nullptr},
        {"DXP725", 400, "5"},
        {"DXP725", 1000, "A"},
        {"DXP725", 1050, nullptr},
        {"DXP725", 425, nullptr},
        {"DXP785", 200, "1"},
        {"DXP785", 800, "="},
        {"DXP785", 150, nullptr},
        {"DXP775", 300, "3"},
        {"DXP765", 800, "="},
        // The DXP73x read situations reach 1200 Hz, its codes only 800 Hz.
        {"DXP735", 800, "="},
        {"DXP735", 850, nullptr},
        {"DXP735", 1200, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.model) + " " + std::to_string(r.frequency));
        auto model = Make(r.model);
        ASSERT_NE(model, nullptr);
        // The value is read before the attempt, so a refusal can be checked as leaving it
        // untouched.
        const GwString before = model->GetScannerValue("LKS");
        // On failure the texts the model layer has shown are printed, so a refusal message is
        // visible.
        EXPECT_EQ(model->SetScanFrequency(r.frequency), r.written != nullptr) << BoxTexts();
        EXPECT_EQ(model->GetScannerValue("LKS"), r.written ? GwString(r.written) : before);
    }
    // The cameras' frequency is their own: any value, nothing written.
    for (const char* id : {"MPT122", "MPT174"}) {
        auto model = Make(id);
        const GwString before = model->GetScannerValue("LKS");
        EXPECT_TRUE(model->SetScanFrequency(12345)) << id;
        EXPECT_TRUE(model->SetScanFrequency(-1)) << id;
        EXPECT_EQ(model->GetScannerValue("LKS"), before) << id;
    }
}

TEST_F(FamilyPlugins, TheDXP72xBandsOfModuleWidthAndDistance)
{
    auto model = Make("DXP725");
    ASSERT_NE(model, nullptr);
    const struct {
        double width, distance;
        long frequency;
    } rows[] = {
        {0.2, 500, 0},    {0.2499, 100, 0}, {0.25, 2000, 700}, {0.3, 100, 700},  {0.3001, 800, 800},
        {0.45, 800, 800}, {0.45, 801, 700}, {0.45, 950, 700},  {0.45, 951, 600}, {0.46, 5000, 800},
        {0.9, 100, 800},  {0.9, 5000, 800}, {0.91, 900, 1000}, {0.91, 901, 800}, {2.0, 0, 1000},
    };
    for (const auto& r : rows) {
        DXPReadSituationSetup setup;
        setup.SetModuleWidth(r.width);
        setup.SetMaxReadingDistance(r.distance);
        EXPECT_EQ(MaxScanFrequency(*model, setup), r.frequency) << r.width << " mm at " << r.distance << " mm";
    }
}

TEST_F(FamilyPlugins, EveryScannerComputesAFrequencyOnItsOwnGrid)
{
    for (const char* id : {"DXP705", "DXP775", "DXP773", "DXP725", "DXP765", "DXP768", "DXP763", "DXP735", "DXP738",
                           "DXP733", "DXP785", "DXP783", "DXP787"}) {
        SCOPED_TRACE(id);
        auto model = Make(id);
        ASSERT_NE(model, nullptr);
        const DXPReadSituationInfo info = ReadSituationOf(*model);
        GwCore widths(GwKind::List, "widths");
        info.FillModuleWidthList(&widths);
        ASSERT_GT(widths.item_count(), 0);
        // Takes the middle width of the list: with three widths, index 3/2 = 1. FindDistanceInfo
        // must then find a row for that exact width.
        const double width = widths.item_text(widths.item_count() / 2).toDouble();
        const DXPReadSituationDistanceInfo* row = info.FindDistanceInfo(width);
        ASSERT_NE(row, nullptr);
        const double near = row->GetMinDistance(), far = row->GetMaxDistance();

        DXPReadSituationSetup setup;
        // The read direction is passed as the raw enumerator value 1.
        setup.SetReadDirection(TyReadDirection(1));
        setup.SetSpeed(0.5);
        // Trims a quarter of the span from each end so the setup lies well inside the row. For a
        // 500 to 1600 mm row the span is 1100, so the setup runs from 775 to 1325 mm.
        setup.SetMinReadingDistance(near + (far - near) / 4);
        setup.SetMaxReadingDistance(far - (far - near) / 4);
        setup.SetCodeHeight(20);
        setup.SetCodeLength(40);
        setup.SetModuleWidth(width);
        setup.SetScansPerReadingWindowMin(1);
        long frequency = 0;
        double ratio = 0;
        GwString message;
        ASSERT_TRUE(model->ComputeScanFrequency(setup, frequency, ratio, message)) << message.str();
        EXPECT_GE(frequency, info.GetFrequencyMin());
        EXPECT_LE(frequency, info.GetFrequencyMax());
        // The result must lie on the record's grid: within its minimum and maximum, and an exact
        // number of steps above the minimum.
        EXPECT_EQ((frequency - info.GetFrequencyMin()) % info.GetFrequencyStepWidth(), 0) << frequency;
    }
}

TEST_F(FamilyPlugins, CamerasAnswerFromTheirRecordWhateverTheSetup)
{
    const struct {
        const char* model;
        long frequency;
        double height;
    } rows[] = {{"MPT125", 15000, 82},
                {"MPT123", 15000, 42},
                {"MPT122", 45000, 42},
                {"MPT175", 15000, 30},
                {"MPT174-3L", 15000, 30}};
    // One setup is left default and one is extreme. Identical answers from both show the cameras
    // ignore the setup.
    DXPReadSituationSetup empty, wide;
    wide.SetModuleWidth(1.0);
    wide.SetMinReadingDistance(10);
    wide.SetMaxReadingDistance(5000);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.model);
        auto model = Make(r.model);
        ASSERT_NE(model, nullptr);
        for (const DXPReadSituationSetup* setup : {&empty, &wide}) {
            EXPECT_EQ(MaxScanFrequency(*model, *setup), r.frequency);
            EXPECT_EQ(ReadingFieldHeight(*model, *setup), r.height);
        }
    }
}

namespace {

// A model's read situation as one line: the record's seven values, then "width:min-max" per row.
std::string ReadSituationLine(DXPReaderBasis& model)
{
    // The values are printed with %g, so trailing zeros vanish: a width of 1.0 prints as "1" and
    // 0.35 as "0.35".
    const DXPReadSituationInfo info = ReadSituationOf(model);
    char head[160];
    std::snprintf(head, sizeof head, "%g,%g,%g,%ld,%ld,%ld,%g |", info.GetModuleWidthMax(),
                  info.GetAmplifierBandwidth(), info.GetInternalLightWay(), info.GetFrequencyMin(),
                  info.GetFrequencyMax(), info.GetFrequencyStepWidth(), info.GetApertureAngle());
    std::string line = head;
    GwCore widths(GwKind::List, "widths");
    info.FillModuleWidthList(&widths);
    for (int i = 0; i < widths.item_count(); ++i) {
        const double width = widths.item_text(i).toDouble();
        const DXPReadSituationDistanceInfo* row = info.FindDistanceInfo(width);
        char cell[80];
        // A width in the list without a distance row prints as -1 to -1, so the gap shows up in
        // the pinned line.
        std::snprintf(cell, sizeof cell, " %g:%g-%g", width, row ? row->GetMinDistance() : -1,
                      row ? row->GetMaxDistance() : -1);
        line += cell;
    }
    return line;
}

// The base points of a depth-of-field table, per module width in the order they were added:
// "width focus:min-max ...", the widths separated by "; ".
struct DepthOfFieldPoints : CDepthOfFieldInfo {
    std::string Line() const
    {
        std::string line;
        // Visits each distinct width once by jumping past all its entries with upper_bound. Within
        // a width, entries keep the order in which they were added.
        for (auto width = m_aRdMin.begin(); width != m_aRdMin.end(); width = m_aRdMin.upper_bound(width->first)) {
            char head[32];
            std::snprintf(head, sizeof head, "%s%g", line.empty() ? "" : "; ", width->first);
            line += head;
            auto mins = m_aRdMin.equal_range(width->first);
            auto maxs = m_aRdMax.equal_range(width->first);
            // Minima and maxima of one width are paired by position. A maximum with a different
            // focus, or none left, prints "?". The max cursor advances only while entries remain.
            for (auto lo = mins.first, hi = maxs.first; lo != mins.second; ++lo) {
                const bool paired = hi != maxs.second && hi->second.focus == lo->second.focus;
                line += " " + std::to_string(lo->second.focus) + ":" + std::to_string(lo->second.distance) + "-"
                    + (paired ? std::to_string(hi->second.distance) : std::string("?"));
                if (hi != maxs.second)
                    ++hi;
            }
            // Flags a width whose minima and maxima counts differ, even when the visible pairs
            // already matched.
            if (std::distance(maxs.first, maxs.second) != std::distance(mins.first, mins.second))
                line += " (unpaired)";
        }
        // A maximum whose width has no minimum at all is never visited above. Such a maximum is
        // reported once for each of its points.
        for (const auto& [width, point] : m_aRdMax)
            if (m_aRdMin.find(width) == m_aRdMin.end())
                line += " (a maximum curve without its minimum)";
        return line;
    }
};

}  // namespace

// A mistyped value here silently changes computed frequencies and focus chains: every model's
// record and rows are pinned as the models state them.
TEST_F(FamilyPlugins, EveryModelStatesItsReadSituation)
{
    // All six MPT17x models share one record and one set of rows.
    const char* const kMpt17x = "0.5,0,0,0,15000,1,30 | 0.2:69-87 0.35:64-96 0.5:58-106";
    const struct {
        const char* model;
        const char* line;
    } rows[] = {
        {"DXP705", "1,10.4,40,600,1200,100,56 | 0.3:500-1600 0.35:500-1900 0.5:500-2200"},
        {"DXP775", "1,2,23,300,800,50,50 | 0.2:60-245 0.25:60-380 0.35:50-530 0.5:58-660 1:150-840"},
        {"DXP773", "1,2,23,300,800,50,50 | 0.15:30-225 0.2:30-336 0.25:30-345"},
        {"MPT125", "0.5,0,0,0,15000,1,82 | 0.25:96-104 0.35:93-107 0.5:90-110"},
        {"MPT123", "0.25,0,0,0,15000,1,42 | 0.1:59-61 0.15:59-61 0.25:58-63"},
        {"MPT122", "0.5,0,0,0,45000,1,42 | 0.35:53-63 0.5:53-67"},
        {"MPT175", kMpt17x},
        {"MPT172", kMpt17x},
        {"MPT172-3L", kMpt17x},
        {"MPT170-3L", kMpt17x},
        {"MPT174", kMpt17x},
        {"MPT174-3L", kMpt17x},
        {"DXP725", "1,6,23,400,1000,50,50 | 0.25:180-550 0.35:165-1000 0.5:150-1200 1:130-1600"},
        {"DXP765", "1,2,23,300,800,50,50 | 0.35:220-500 0.5:170-580"},
        // the 0.35 mm row starts farther out than the 0.25 mm one, as the model states it
        {"DXP768", "1,2,23,300,800,50,50 | 0.25:172-330 0.35:240-400 0.5:90-430"},
        {"DXP763", "1,2,23,300,800,50,50 | 0.2:110-190 0.35:70-230 0.5:60-260"},
        {"DXP735", "1,1.8,23,400,1200,50,50 | 0.2:150-200 0.35:100-250 0.5:75-275 1:50-365"},
        {"DXP738", "1,1.8,23,400,1200,50,50 | 0.35:210-480 0.5:175-560 1:50-730"},
        {"DXP733", "1,1.8,23,400,1200,50,50 | 0.15:90-140 0.2:80-150 0.35:50-175 0.5:40-200"},
        {"DXP785", "1,1,23,200,800,50,60 | 0.2:150-210 0.35:110-240 0.5:70-280 1:50-380"},
        {"DXP783", "1,1,23,200,800,50,60 | 0.1:52-79 0.15:45-86 0.2:45-93"},
        {"DXP787", "1,1,23,200,800,50,60 | 0.2:41-99"},  // a single row
    };
    // Collects every model that was pinned. The comparison below requires that set to equal the
    // set of all registered models.
    std::set<std::string> seen;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.model);
        auto model = Make(r.model);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(ReadSituationLine(*model), r.line);
        seen.insert(r.model);
    }
    std::vector<std::string> all;
    for (const PluginModels& p : Plugins())
        all.insert(all.end(), p.models.begin(), p.models.end());
    EXPECT_EQ(seen, std::set<std::string>(all.begin(), all.end())) << "a model without its read situation pinned";
}

TEST_F(FamilyPlugins, DepthOfFieldTablesOfTheThreeFocusingScanners)
{
    const struct {
        const char* model;
        const char* points;  // nullptr: the model has no table
    } rows[] = {
        // no 1.0 mm curve, though the read situation has a 1.0 mm row
        {"DXP775",
         "0.2 90:62-128 140:110-190 180:160-245; 0.25 90:60-130 140:95-205 215:165-330 250:210-380; "
         "0.35 90:50-130 140:70-230 215:140-400 280:220-500 300:250-530; "
         "0.5 90:55-165 140:60-260 215:90-430 280:170-580 350:250-660"},
        {"DXP773",
         "0.15 35:30-40 70:61-79 125:110-140 200:177-223; "
         "0.2 35:29-41 70:59-81 125:107-143 200:172-228 250:216-284 300:262-338; "
         "0.25 35:28-42 70:57-83 125:102-148 200:164-236 250:209-291 300:255-345"},
        {"DXP725",
         "0.25 200:180-225 350:310-380 500:450-550; "
         "0.35 200:165-238 350:290-410 500:405-570 750:640-860 880:770-1000; "
         "0.5 200:150-260 350:265-440 500:380-615 750:575-925 980:770-1200; "
         "1 200:130-310 350:210-510 500:300-680 750:500-1050 980:680-1400 1200:900-1600"},
        {"DXP705", nullptr},
        {"DXP735", nullptr},
        {"DXP785", nullptr},
        {"MPT175", nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.model);
        auto model = Make(r.model);
        ASSERT_NE(model, nullptr);
        DepthOfFieldPoints table;
        // The table type derives from CDepthOfFieldInfo, so the protected getter fills it
        // directly. Line() can then read the filled table's protected point maps.
        const bool has = (model.get()->*&ModelInternals::GetDepthOfFieldInfo)(table);
        EXPECT_EQ(has, r.points != nullptr);
        if (has) {
            // Each of the three tables has 8 distance configurations, even though their widths
            // carry three to six focus points.
            EXPECT_EQ(table.GetNumberOfDistConf(), 8);
            EXPECT_EQ(table.Line(), r.points);
        }
    }
}
