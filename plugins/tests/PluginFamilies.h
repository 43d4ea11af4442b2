#pragma once
// The world of the plug-in tests: the eight family plug-ins of the build loaded by the real loader,
// the model layer's texts and dialogs, and models made by identifier on the description files of
// their family (the demo families in data/, the others in the fixture folder).

#include "platform/testing/TestPaths.h"
#include "readerbasis/tests/ModelBaseFixture.h"

#include <string>
#include <vector>

namespace plugintest {

// The plug-ins, in the order the loader takes them (file names in byte order), with the models
// each registers.
struct PluginModels {
    const char* file;
    std::vector<std::string> models;
};

inline const std::vector<PluginModels>& Plugins()
{
    static const std::vector<PluginModels> plugins{
        {"DXP705.so", {"DXP705"}},
        {"DXP73x.so", {"DXP735", "DXP738", "DXP733"}},
        {"Dxp725.so", {"DXP725"}},
        {"Dxp76x.so", {"DXP765", "DXP768", "DXP763"}},
        {"Dxp77x.so", {"DXP775", "DXP773"}},
        {"Dxp78x.so", {"DXP785", "DXP783", "DXP787"}},
        {"MPT12x.so", {"MPT125", "MPT123", "MPT122"}},
        {"MPT17x.so", {"MPT175", "MPT172", "MPT172-3L", "MPT170-3L", "MPT174", "MPT174-3L"}},
    };
    return plugins;
}

// The protected operations the tests call on a model, reached through its virtual table.
struct ModelInternals : DXPReaderBasis {
    using DXPReaderBasis::ComputeMaxScanFrequency;
    using DXPReaderBasis::GetDepthOfFieldInfo;
    using DXPReaderBasis::GetNrOfFacets;
    using DXPReaderBasis::GetReadingFieldHeight;
    using DXPReaderBasis::GetReadSituationInfo;
};

inline DXPReadSituationInfo ReadSituationOf(DXPReaderBasis& model)
{
    DXPReadSituationInfo info;
    EXPECT_TRUE((model.*&ModelInternals::GetReadSituationInfo)(info)) << model.GetId().str();
    return info;
}

inline long MaxScanFrequency(DXPReaderBasis& model, const DXPReadSituationSetup& setup)
{
    return (model.*&ModelInternals::ComputeMaxScanFrequency)(setup, ReadSituationOf(model));
}

inline double ReadingFieldHeight(DXPReaderBasis& model, const DXPReadSituationSetup& setup)
{
    return (model.*&ModelInternals::GetReadingFieldHeight)(setup, ReadSituationOf(model));
}

// The data folder that holds the model's family: the demo families' own, else the fixture.
inline QString DataDirFor(const std::string& model)
{
    const bool demo = model.rfind("DXP73", 0) == 0 || model.rfind("MPT1", 0) == 0;
    return demo ? QString(testpaths::Join(DXP_SOURCE_DIR, "/data")) : QString(FIXTURE_DATA_DIR);
}

class PluginWorld : public modeltest::ModelWorld {
protected:
    // A model made by identifier, offline, on its family's description files.
    std::unique_ptr<DXPReaderBasis> Make(const std::string& id)
    {
        UseDataDir(DataDirFor(id));
        std::unique_ptr<DXPReaderBasis> model(DXPReaderBasis::CreateInstance(GwString(id), &m_frame));
        EXPECT_NE(model, nullptr) << id << ": " << BoxTexts();
        return model;
    }

    void UseDataDir(const QString& dir)
    {
        gb_InitMgr->SetDataDir(GwString::fromQString(dir));
        m_bDataDirChanged = true;
    }

    static std::vector<std::string> List(const DXPReaderBasis& model, const char* key)
    {
        std::vector<std::string> values;
        if (const std::vector<GwString>* list = model.GetConfigurationList(GwString(key)))
            for (const GwString& v : *list)
                values.push_back(v.str());
        return values;
    }
};

}  // namespace plugintest
