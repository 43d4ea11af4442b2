#pragma once
// The demo DXP73x device that the views' fuzz targets read into: its interface, its parameter
// repository built from the family's profile and its operating data, made once per process (every
// input starts from the family's defaults anyway). Include from the one source of a fuzz target.

#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "core/OpDtRepo.h"
#include "core/ScanRepoBuilder.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CIfCreator.h"
#include "views/RepositorySource.h"

#include <memory>

struct Dxp73xFuzzDevice {
    std::unique_ptr<CDevRepoIf> device;
    std::unique_ptr<EwRepository> parameters;
    std::unique_ptr<EwRepository> opData;
    // The two repositories as the script and report managers ask for them.
    RepositoryPair repositories;

    static Dxp73xFuzzDevice& Get()
    {
        static Dxp73xFuzzDevice demo;
        return demo;
    }

private:
    Dxp73xFuzzDevice()
    {
        gb_InitMgr->SetDataDir(DXP_SOURCE_DIR "/data");
        device.reset(CIfCreator().NewInterface(nullptr, "DXP73x"));
        ScanRepoBuilder builder;
        builder.SetCommandTextFile(DXP_SOURCE_DIR "/data/cmdtxt.ngw");
        parameters = builder.build_repo(DXP_SOURCE_DIR "/data/DevDescr/DXP73x/DXP73x.prf");
        opData.reset(NewOpDtRepo("DXP73x"));
        repositories.SetParameters(parameters.get());
        repositories.SetOperatingData(opData.get());
    }
};
