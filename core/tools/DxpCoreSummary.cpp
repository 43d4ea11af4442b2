// dxpcore-summary: builds the static repository and the repository of every device family found in
// the data folder's device descriptions, and prints what they hold. Messages that the builders
// would show in boxes are printed instead.
//
//   dxpcore-summary [data folder]

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/EwType.h"
#include "core/InitMgr.h"
#include "core/ProfileReader.h"
#include "core/ScanRepoBuilder.h"
#include "core/StaticRepo.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTest.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <memory>

namespace {

// Sums the parameters over all data sets of the repository.
int ParameterCount(const EwRepository& repo)
{
    int count = 0;
    for (int i = 0; i < repo.size(); ++i)
        count += repo.at(i)->size();
    return count;
}

// Counts only the parameters that have display texts.
int MappedCount(const EwRepository& repo)
{
    int count = 0;
    for (int i = 0; i < repo.size(); ++i)
        for (int p = 0; p < repo.at(i)->size(); ++p)
            count += repo.at(i)->at(p)->Mapping() ? 1 : 0;
    return count;
}

void PrintFamily(const GwString& family)
{
    // The profile path comes from the settings' device description lookup for family.prf.
    const GwString profile = gb_InitMgr->device_description_file(family, family + ".prf");
    ScanRepoBuilder builder;
    builder.SetMessageSink(ErrorHandler::error_box_sink());
    const std::unique_ptr<EwRepository> repo = builder.build_repo(profile);
    std::printf("Family %s (%s)\n", family.c_str(), profile.c_str());
    // Models and the profile's group count print only when the builder has a reader; the counts
    // below print in any case.
    if (const ProfileReader* reader = builder.Reader()) {
        std::printf("  models:");
        for (const GwString& model : reader->Derivates())
            std::printf(" %s", model.c_str());
        std::printf("\n  groups in profile: %d\n", reader->number_of_groups());
    }
    std::printf("  data sets: %d, parameters: %d, with display texts: %d\n", repo->size(), ParameterCount(*repo),
                MappedCount(*repo));
}

void PrintStatic()
{
    // Reading the settings after building fills the repository with stored values before they are
    // printed; the repository is deleted again once printing is done.
    InitStaticRepo(ErrorHandler::error_box_sink());
    gb_InitMgr->ReadInitFile();
    std::printf("Static repository (%s): %d data sets, %d parameters\n",
                gb_InitMgr->data_file("statrepo.ini").c_str(), gb_StaticRepo->size(), ParameterCount(*gb_StaticRepo));
    for (const char* name : {"INTERFACESELECTION", "COMID", "COMPARBAUDRATE", "COMPARPARITY", "FRAMEStartRx",
                             "FRAMEStopRx", "IPADRESS", "IPPORT", "CHNCANTHROUGH"})
        std::printf("  %-20s %s\n", name, gb_StaticRepo->value(name, false).c_str());
    DeleteStaticRepo();
}

}  // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform so the tool runs without a display, unless the caller already
    // chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GwTest::enable(false);
    if (argc > 1)
        gb_InitMgr->SetDataDir(argv[1]);
    // Reading the user's settings only; nothing is written back.
    gb_InitMgr->SetFN(GwString());

    PrintStatic();
    const QDir folder(gb_InitMgr->data_dir().toQString() + "/DevDescr");
    // Each subfolder of DevDescr is taken as one family, in name order.
    for (const QString& family : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        PrintFamily(GwString::fromQString(family));

    // Collected boxes are printed at the end, and any one of them makes the exit status 1.
    for (const GwTest::BoxRecord& box : GwTest::boxes())
        std::printf("message: %s: %s\n", box.title.c_str(), box.text.c_str());
    const int status = GwTest::boxes().empty() ? 0 : 1;
    GwTest::disable();
    GwCleanupApplication();
    return status;
}
