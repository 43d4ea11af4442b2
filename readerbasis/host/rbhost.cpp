// rbhost: a small host of the model layer, for the tests and for checks by hand.
//
//   rbhost --plugins DIR                    the libraries kept and refused (with the reason) and
//                                           every model identifier the plug-ins registered
//   rbhost --plugins DIR --connect HOST:PORT   also identifies the device on TCP and prints its
//                                           model and full identifier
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

#include <QApplication>

#include <cstring>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr const char* kUsage = "usage: rbhost --plugins DIR [--connect HOST:PORT]\n";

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

// The device behind HOST:PORT, identified by the plug-ins; 0 when a model was made.
int Connect(const std::string& address, GwCore* frame)
{
    const auto colon = address.rfind(':');
    if (colon == std::string::npos) {
        std::cerr << kUsage;
        return 2;
    }
    gb_StaticRepo->set_value("INTERFACESELECTION", "TCPIP", true);
    gb_StaticRepo->set_value("IPADRESS", GwString(address.substr(0, colon)), true);
    gb_StaticRepo->set_value("IPPORT", GwString(address.substr(colon + 1)), true);
    CDevConnectionPtr connection(new CTCPIPConnection(frame, &CDevRepoIf::ReceivedError_CB,
                                                      &CDevRepoIf::ReceivedData_CB, &CDevRepoIf::SendData_CB));
    connection->Enable(true);
    std::unique_ptr<DXPReaderBasis> model(DXPReaderBasis::TryToConnect(frame, connection.get()));
    if (!model) {
        std::cout << "no model\n";
        return 1;
    }
    std::cout << "model " << model->GetId() << "\n";
    std::cout << "full id " << model->GetFullScannerID() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string plugins;
    std::string connect;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--plugins") == 0 && hasValue)
            plugins = argv[++i];
        else if (std::strcmp(argv[i], "--connect") == 0 && hasValue)
            connect = argv[++i];
        else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (plugins.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    GwTest::enable(false);  // boxes answer themselves; the clock stays real for the device
    int rc = 0;
    {
        GwCore frame(GwKind::Frame, "rbhost");
        // The connection settings as the main program keeps them (framing and the like).
        InitStaticRepo();
        StaticRepoFromStore(*gb_InitMgr);
        ErrorHandler::init(&frame, "txts.ngw");
        // The model layer's dialogs ("Download Mode") are the core library's.
        gw_def_mgr()->use(gb_InitMgr->data_dir() + "/dxpdll.cgw");
        PrintPlugins(DXPScannerCreator::LoadScannerDLLs(GwString(plugins), "*.so"));
        if (!connect.empty())
            rc = Connect(connect, &frame);
        for (const auto& box : GwTest::boxes())
            std::cout << "box: " << box.text << "\n";
        DXPScannerCreator::FreeScannerDLLs();
        ErrorHandler::reset();
        DeleteStaticRepo();
    }
    GwTest::disable();
    GwCleanupApplication();
    return rc;
}
