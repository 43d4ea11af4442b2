// rbhost: a small host of the model layer, for the tests and for checks by hand.
//
//   rbhost --plugins DIR                    the libraries kept and refused (with the reason) and
//                                           every model identifier the plug-ins registered
//   rbhost --plugins DIR --connect HOST:PORT   also identifies the device on TCP and prints its
//                                           model and full identifier
//   --model ID                              works on that model: offline without --connect, with
//                                           it connected in place of the identified one
//   --data DIR                              the description files (DevDescr/, texts) from DIR
//   --do STEP (repeatable)                  runs the step on the model, in order, one line each
//                                           (see RbHostSteps.h)
//
// Message boxes do not wait for anybody: each is printed ("box: ...") and answered by its default.

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "core/StaticRepo.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CTCPIPConnection.h"
#include "kit/GwApplication.h"
#include "kit/GwCore.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTest.h"
#include "readerbasis/DXPReaderBasis.h"
#include "readerbasis/DXPScannerCreator.h"
#include "readerbasis/host/RbHostSteps.h"

#include <QApplication>

#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: rbhost --plugins DIR [--data DIR] [--connect HOST:PORT] [--model ID] [--do STEP]...\n";

void PrintPlugins(int kept)
{
    for (const std::string& path : DXPScannerCreator::LoadedLibraries())
        std::cout << "kept " << path << "\n";
    for (const DXPLoadRefusal& refusal : DXPScannerCreator::LastLoadReport())
        std::cout << "refused " << refusal.path << ": " << refusal.reason << "\n";
    GwCore list(GwKind::List, "ids");
    DXPScannerCreator::FillScannerIdList(&list);
    for (int i = 0; i < list.item_count(); ++i)
        std::cout << "model " << list.item_text(i) << "\n";
    std::cout << kept << " plug-ins kept\n";
}

struct Options {
    std::string plugins;
    std::string connect;
    std::string model;
    std::string data;
    std::vector<std::string> steps;
};

// The device behind HOST:PORT, identified by the plug-ins; null when none answers or is known.
std::unique_ptr<DXPReaderBasis> Connect(const std::string& address, GwCore* frame, CDevConnectionPtr& connection)
{
    const auto colon = address.rfind(':');
    gb_StaticRepo->set_value("INTERFACESELECTION", "TCPIP", true);
    gb_StaticRepo->set_value("IPADRESS", GwString(address.substr(0, colon)), true);
    gb_StaticRepo->set_value("IPPORT", GwString(address.substr(colon + 1)), true);
    connection.reset(new CTCPIPConnection(frame, &CDevRepoIf::ReceivedError_CB, &CDevRepoIf::ReceivedData_CB,
                                          &CDevRepoIf::SendData_CB));
    connection->Enable(true);
    std::unique_ptr<DXPReaderBasis> model(DXPReaderBasis::TryToConnect(frame, connection.get()));
    if (model) {
        std::cout << "model " << model->GetId() << "\n";
        std::cout << "full id " << model->GetFullScannerID() << "\n";
    }
    return model;
}

// Connects and makes the model the options ask for, then runs the steps; the exit code.
int Run(const Options& options, GwCore* frame)
{
    CDevConnectionPtr connection;
    std::unique_ptr<DXPReaderBasis> model;
    if (!options.connect.empty())
        model = Connect(options.connect, frame, connection);
    if (!options.model.empty() && (model || options.connect.empty())) {
        // The chosen model talks over the connection the identification opened, if any.
        model.reset();
        model.reset(DXPReaderBasis::CreateInstance(GwString(options.model), frame));
        if (model)
            std::cout << "using model " << model->GetId() << (model->IsOnline() ? " online" : " offline") << "\n";
    }
    // The steps work on the device's own values, so that a download sends back a whole set.
    if (model && model->IsOnline() && !options.steps.empty())
        std::cout << "upload " << (model->UpdateRepository() ? "ok" : "failed") << "\n";
    // The model layer hands on what its profile reader reported; the host shows it.
    if (model)
        for (const GwString& message : model->ProfileMessages())
            std::cout << "profile: " << message << "\n";
    const bool wanted = !options.connect.empty() || !options.model.empty();
    if (!model && wanted)
        std::cout << "no model\n";
    for (const auto& box : GwTest::boxes())
        std::cout << "box: " << box.text << "\n";
    if (!model)
        return wanted ? 1 : 0;
    int rc = 0;
    for (const std::string& step : options.steps)
        if (!rbhost::RunStep(*model, frame, step, std::cout))
            rc = 2;
    std::cout.flush();
    return rc;
}

bool ReadOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        const std::string option = argv[i];
        if (!hasValue)
            return false;
        if (option == "--plugins")
            options.plugins = argv[++i];
        else if (option == "--connect")
            options.connect = argv[++i];
        else if (option == "--model")
            options.model = argv[++i];
        else if (option == "--data")
            options.data = argv[++i];
        else if (option == "--do")
            options.steps.push_back(argv[++i]);
        else
            return false;
    }
    return !options.plugins.empty() &&
           (options.connect.empty() || options.connect.rfind(':') != std::string::npos) &&
           (options.steps.empty() || !options.connect.empty() || !options.model.empty());
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::cerr << kUsage;
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    GwTest::enable(false);  // boxes answer themselves; the clock stays real for the device
    int rc = 0;
    {
        GwCore frame(GwKind::Frame, "rbhost");
        if (!options.data.empty())
            gb_InitMgr->SetDataDir(GwString(options.data));
        // The connection settings as the main program keeps them (framing and the like).
        InitStaticRepo();
        StaticRepoFromStore(*gb_InitMgr);
        ErrorHandler::init(&frame, "txts.ngw");
        // The model layer's dialogs ("Download Mode") are the core library's.
        gw_def_mgr()->use(gb_InitMgr->data_dir() + "/dxpdll.cgw");
        PrintPlugins(DXPScannerCreator::LoadScannerDLLs(GwString(options.plugins), "*.so"));
        rc = Run(options, &frame);
        DXPScannerCreator::FreeScannerDLLs();
        ErrorHandler::reset();
        DeleteStaticRepo();
    }
    GwTest::disable();
    GwCleanupApplication();
    return rc;
}
