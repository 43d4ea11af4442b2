#pragma once
// What the end-to-end tests of the main road share: a simulated device of a demo family reached
// over loopback TCP or over a pseudo-terminal through the freshly built port server on a private
// bus, the device interface connected to it, the family's repository and sample dialogs bound to
// it, and the simulator's own state as the reference.
//
// The view layer and the device interface do not know each other; the one piece of glue the
// transfer of a view needs, the ControlParams of its control views, lives here.

#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "core/ScanRepoBuilder.h"
#include "core/StaticRepo.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CIfCreator.h"
#include "devicelink/CRS232Connection.h"
#include "devicelink/CTCPIPConnection.h"
#include "devicelink/tests/LinkPrivateBus.h"
#include "devicelink/tests/ProtocolTestSupport.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTest.h"
#include "platform/testing/TestPaths.h"
#include "sim/SimDevice.h"
#include "sim/SimServer.h"
#include "views/GwView.h"
#include "views/tests/ViewsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace roadtest {

enum class Transport { Tcp, Pty };

inline const char* transportName(Transport t) { return t == Transport::Tcp ? "Tcp" : "Pty"; }
inline void PrintTo(Transport t, std::ostream* os) { *os << transportName(t); }

// One ControlParam per parameter a control view stands for, in the view's order: the control's
// own id, or each of its parameters when its help id lists them; the help id as the widget has it
// (the controller reads its channels' names from there).
inline std::vector<ControlParam> controlParamsOf(GwView& view)
{
    return view.ControlParams();
}

// The interface class that serves a family.
inline GwString interfaceFor(const std::string& family)
{
    if (family == "MPT17x")
        return "MPT175";
    return GwString(family);
}

inline GwString familyPath(const std::string& family, const std::string& file)
{
    return GwString(testpaths::Join(DXP_SOURCE_DIR, "/data/DevDescr/")) + GwString(family) + "/" + GwString(file);
}

constexpr unsigned kTimeoutMs = 1000;  // a silent device is found out soon; loopback answers at once

class DeviceRoad : public prototest::ProtocolTest {
protected:
    void SetUp() override
    {
        gw_def_mgr()->reset();
        ProtocolTest::SetUp();
        GwTest::enable(false);  // real clock: the links wait on real time
        GwView::ResetCallBackMutex();
        m_saved = {gb_InitMgr->TimeoutStandard(), gb_InitMgr->TimeoutStandardPlus(), gb_InitMgr->TimeoutLong(),
                   gb_InitMgr->TimeoutLongPlus()};
        gb_InitMgr->SetTimeoutStandard(kTimeoutMs);
        gb_InitMgr->SetTimeoutStandardPlus(kTimeoutMs);
        gb_InitMgr->SetTimeoutLong(kTimeoutMs);
        gb_InitMgr->SetTimeoutLongPlus(kTimeoutMs);
        InitStaticRepo();
    }

    void TearDown() override
    {
        m_pages.clear();
        m_device.reset();
        m_connection.reset();
        if (m_server)
            m_server->stop();
        m_server.reset();
        m_bus.reset();
        DeleteStaticRepo();
        gb_InitMgr->SetTimeoutStandard(m_saved[0]);
        gb_InitMgr->SetTimeoutStandardPlus(m_saved[1]);
        gb_InitMgr->SetTimeoutLong(m_saved[2]);
        gb_InitMgr->SetTimeoutLongPlus(m_saved[3]);
        GwView::ResetCallBackMutex();
        ProtocolTest::TearDown();
        gw_def_mgr()->reset();
    }

    // Starts a simulated device of the family (its configuration may be changed first), connects
    // the family's interface to it over the transport in mode "11" and registers the family's
    // dialogs.
    bool start(const std::string& family, Transport transport,
               const std::function<void(sim::SimDeviceConfig&)>& tweak = {})
    {
        m_family = family;
        std::string error;
        auto device = sim::SimDevice::createForFamily(family, testpaths::Join(DXP_SOURCE_DIR, "/data"), error, tweak);
        if (!device) {
            ADD_FAILURE() << error;
            return false;
        }
        sim::SimServerOptions options;
        options.enforceLine = false;  // the port server sets the line; a pty cannot carry it anyway
        m_server = std::make_unique<sim::SimServer>(std::move(device), options);
        const bool open = transport == Transport::Tcp ? m_server->listenTcp("127.0.0.1", 0, error)
                                                      : m_server->openPty(error);
        if (!open || !m_server->start()) {
            ADD_FAILURE() << error;
            return false;
        }
        for (const auto& [name, byte] : {std::pair{"FRAMEStartRx", "02"}, {"FRAMEStopRx", "03"}, {"FRAMEStartTx", "02"},
                                         {"FRAMEStopTx", "03"}})
            gb_StaticRepo->set_value(name, byte, true);
        if (transport == Transport::Tcp ? !connectTcp() : !connectPty())
            return false;
        m_device.reset(CIfCreator().NewInterface(nullptr, interfaceFor(family)));
        const bool ok = m_device->Initialize(m_connection.get(), "11");
        if (!ok) {
            for (const std::string& t : m_server->receivedTelegrams())
                ADD_FAILURE() << "device saw: " << t;
        }
        expectNoBoxes();
        return ok && useDialogs();
    }

    // The family's repository as the program builds it, with the display texts of the command
    // text file; without them (a text file that does not exist) every value shows its device form.
    std::unique_ptr<EwRepository> profile(bool withTexts = true) const
    {
        ScanRepoBuilder builder;
        builder.SetCommandTextFile(withTexts ? GwString(testpaths::Join(DXP_SOURCE_DIR, "/data/cmdtxt.ngw"))
                                             : GwString(testpaths::Join(DXP_SOURCE_DIR, "/data/no-such-texts.ngw")));
        return std::unique_ptr<EwRepository>(builder.build_repo(familyPath(m_family, m_family + ".prf")));
    }

    // Every parameter of the repository whose device-form value differs from the simulator's
    // working (or permanent) value.
    std::vector<std::string> differences(const EwRepository& repository, bool permanent = false)
    {
        std::vector<std::string> diffs;
        m_server->withDevice([&](sim::SimDevice& d) {
            for (int s = 0; s < repository.size(); ++s)
                for (int p = 0; p < repository.at(s)->size(); ++p) {
                    const std::string name = repository.at(s)->at(p)->name().str();
                    const std::string mine = repository.value(GwString(name), true).str();
                    const std::string theirs = permanent ? d.permanentValue(name) : d.value(name);
                    if (mine != theirs)
                        diffs.push_back(name + ": " + mine + " / " + theirs);
                }
        });
        return diffs;
    }

    // Every device-form value of the repository, by name.
    static std::vector<std::pair<std::string, std::string>> snapshot(const EwRepository& repository)
    {
        std::vector<std::pair<std::string, std::string>> values;
        for (int s = 0; s < repository.size(); ++s)
            for (int p = 0; p < repository.at(s)->size(); ++p) {
                const GwString name = repository.at(s)->at(p)->name();
                values.emplace_back(name.str(), repository.value(name, true).str());
            }
        return values;
    }

    std::string simValue(const std::string& name, bool permanent = false)
    {
        std::string value;
        m_server->withDevice([&](sim::SimDevice& d) { value = permanent ? d.permanentValue(name) : d.value(name); });
        return value;
    }

    void setSimValue(const std::string& name, const std::string& value)
    {
        bool accepted = false;
        m_server->withDevice([&](sim::SimDevice& d) { accepted = d.setValue(name, value); });
        ASSERT_TRUE(accepted) << name << "=" << value;
    }

    std::string simMode()
    {
        std::string mode;
        m_server->withDevice([&](sim::SimDevice& d) { mode = d.mode(); });
        return mode;
    }

    std::string simChannel()
    {
        std::string channel;
        m_server->withDevice([&](sim::SimDevice& d) { channel = d.channel(); });
        return channel;
    }

    // How often the device has seen the telegram so far.
    long seen(const std::string& telegram)
    {
        const std::vector<std::string> all = m_server->receivedTelegrams();
        return std::count(all.begin(), all.end(), telegram);
    }

    // A page of the family's dialogs bound to the repository, as the page classes build it.
    FamilyPage* page(const char* dialog, EwRepository* repository)
    {
        m_pages.push_back(std::make_unique<FamilyPage>(dialog, m_pParent, repository));
        EXPECT_TRUE(m_pages.back()->is_valid()) << dialog;
        return m_pages.back().get();
    }

    void closePages() { m_pages.clear(); }

    void expectNoBoxes()
    {
        for (const auto& box : GwTest::boxes())
            ADD_FAILURE() << "box: " << box.text;
    }

    static GwPixel colour(const char* name)
    {
        GwPixel c = 0;
        GwCore::colour_by_name(name, &c);
        return c;
    }

    std::string m_family;
    std::unique_ptr<sim::SimServer> m_server;
    CDevConnectionPtr m_connection;
    std::unique_ptr<CDevRepoIf> m_device;

private:
    bool connectTcp()
    {
        gb_StaticRepo->set_value("INTERFACESELECTION", "TCPIP", true);
        gb_StaticRepo->set_value("IPADRESS", "127.0.0.1", true);
        gb_StaticRepo->set_value("IPPORT", GwString::number(m_server->tcpPort()), true);
        m_connection.reset(new CTCPIPConnection(&m_frame, &CDevRepoIf::ReceivedError_CB, &CDevRepoIf::ReceivedData_CB,
                                                &CDevRepoIf::SendData_CB));
        m_connection->Enable(true);
        return true;
    }

    bool connectPty()
    {
        m_bus = std::make_unique<linktest::PrivateBus>();
        if (!m_bus->started()) {
            ADD_FAILURE() << "no private bus";
            return false;
        }
        gb_StaticRepo->set_value("INTERFACESELECTION", "SERIAL", true);
        gb_StaticRepo->set_value("COMID", GwString(m_server->ptyPath()), true);
        for (const auto& [name, value] : {std::pair{"COMPARBAUDRATE", "9600"}, {"COMPARPARITY", "N"},
                                          {"COMPARDATABITS", "8"}, {"COMPARSTOPBITS", "1"}})
            gb_StaticRepo->set_value(name, value, true);
        m_connection.reset(new CRS232Connection(&m_frame, &CDevRepoIf::ReceivedError_CB, &CDevRepoIf::ReceivedData_CB,
                                                &CDevRepoIf::SendData_CB, m_bus->connection()));
        m_connection->Enable(true);
        return true;
    }

    bool useDialogs()
    {
        const GwString file = familyPath(m_family, m_family + ".cgw");
        if (!gw_def_mgr()->use(file) || !gw_def_mgr()->use_func_desc(g_ViewTestFuncDesc)) {
            ADD_FAILURE() << "cannot use " << file << ": " << gw_def_mgr()->last_error();
            return false;
        }
        GwCore* frame = gw_def_mgr()->load("ParentDialog");
        m_pParent = frame ? frame->child("AllDialogs") : nullptr;
        EXPECT_NE(m_pParent, nullptr);
        return m_pParent != nullptr;
    }

    std::array<unsigned, 4> m_saved{};
    std::unique_ptr<linktest::PrivateBus> m_bus;
    GwCore* m_pParent = nullptr;
    std::vector<std::unique_ptr<FamilyPage>> m_pages;
};

}  // namespace roadtest
