// The demo families' pages as a user of the demo device meets them: started as the program starts,
// read from the simulator, shown in the main window, and written back.

#include "app/tests/AppFixture.h"

#include "app/AppConstants.h"
#include "pages/CDlgHandler.h"

#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <initializer_list>
#include <string>

using namespace apptest;

namespace {

class DemoPagesTest : public DeviceAppTest {
protected:
    CDlgHandler* page(const char* name) const { return doc()->GetPageRoot()->FindPageByName(name); }

    // Shows the page as its tree entry does; each widget named is visible, of some size and lies
    // inside the main window.
    CDlgHandler* show(const char* name, std::initializer_list<const char*> widgets)
    {
        doc()->GetPageRoot()->ShowDialog(name);
        CDlgHandler* p = page(name);
        if (!p) {
            ADD_FAILURE() << "no page " << name;
            return nullptr;
        }
        QWidget* window = m_frame->window()->widget();
        for (const char* widget : widgets) {
            GwCore* child = p->child(widget);
            if (!child || !child->widget()) {
                ADD_FAILURE() << name << ": no " << widget;
                continue;
            }
            QWidget* w = child->widget();
            // A page larger than the tab area is scrolled to the widget, as the user would.
            for (QWidget* up = w->parentWidget(); up; up = up->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(up)) {
                    area->ensureWidgetVisible(w, 0, 0);
                    break;
                }
            EXPECT_TRUE(w->isVisible()) << name << ": " << widget;
            const QRect area(w->mapTo(window, QPoint(0, 0)), w->size());
            EXPECT_FALSE(area.isEmpty()) << name << ": " << widget;
            EXPECT_TRUE(window->rect().contains(area)) << name << ": " << widget;
        }
        return p;
    }

    EwCtrlVw* view(CDlgHandler* p, const char* widget) const { return p->GetCtrlVwFromCtrl(p->child(widget)); }

    static GwPixel colour(const char* name)
    {
        GwPixel pixel = 0;
        EXPECT_TRUE(GwCore::colour_by_name(name, &pixel)) << name;
        return pixel;
    }

    void download()
    {
        GwTest::answer_dialog(app::kDownloadModeDialog, app::kAnswerPermanent);
        EXPECT_TRUE(doc()->Download());
    }

    // One radio group of a page: the device's value before, the button that shows it, the button
    // the user clicks, the value the device gets and the group telegram that carries it.
    struct RadioCase {
        const char* page;
        const char* widget;
        const char* device;
        const char* shown;
        const char* click;
        const char* written;
        const char* telegram;  // the group's write telegram begins so and holds the fragment
        const char* fragment;
    };

    static GwString buttonOn(GwCore* group)
    {
        for (int i = 0; i < group->child_count(); ++i)
            if (group->nth_child(i)->value() != 0)
                return group->nth_child(i)->id();
        return "(none)";
    }

    // Each group shows the device's value on its page, takes the click, is stored, and the download
    // sends the new value.
    void changeRadioGroups(const char* family, std::initializer_list<RadioCase> cases)
    {
        startDevice(family);
        m_server->withDevice([&](sim::SimDevice& d) {
            for (const RadioCase& c : cases)
                d.setValue(c.widget, c.device);
        });
        writeIni({});
        startProgram();
        ASSERT_TRUE(doc()->ConnectAndUpload());
        for (const RadioCase& c : cases) {
            SCOPED_TRACE(std::string(c.page) + " " + c.widget);
            CDlgHandler* p = show(c.page, {c.widget});
            ASSERT_NE(p, nullptr);
            // The same parameter may have been stored from another page; every widget stands for one.
            EXPECT_TRUE(p->lesen());
            GwCore* group = p->child(c.widget);
            EXPECT_EQ(buttonOn(group), c.shown);
            ASSERT_NE(group->child(c.click), nullptr);
            ASSERT_TRUE(GwTest::click(group->child(c.click)));
            EXPECT_TRUE(p->speichern());
            EXPECT_EQ(doc()->GetRepository()->value(c.widget, true).str(), c.written);
        }
        const size_t mark = telegrams().size();
        download();
        const std::vector<std::string> all = telegrams();
        for (const RadioCase& c : cases) {
            EXPECT_EQ(simValue(c.widget), c.written) << c.widget;
            const bool sent = std::any_of(
                all.begin() + static_cast<long>(std::min(mark, all.size())), all.end(), [&](const std::string& t) {
                    return t.rfind(c.telegram, 0) == 0 && t.find(c.fragment) != std::string::npos;
                });
            EXPECT_TRUE(sent) << c.widget << ": no " << c.telegram << "..." << c.fragment;
        }
    }
};

}  // namespace

// The controller lists the slaves its gateway reaches, each with the function and description the
// controller keeps for it; storing the page keeps them as they were.
TEST_F(DemoPagesTest, ControllerSlaveTableComesFromTheDevice)
{
    startDevice("KWR755");
    writeIni({});
    startProgram();
    ASSERT_TRUE(doc()->ConnectAndUpload());
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});

    CDlgHandler* slaves = show("Edit Slave Conf", {"OML", "CNC", "OMS", "OMV", "CNF"});
    ASSERT_NE(slaves, nullptr);
    GwCore* table = slaves->child("OML");
    ASSERT_EQ(table->item_count(), 2);
    const std::pair<const char*, const char*> rows[] = {{"Line scanner", "LEFT SCANNER"}, {"Line scanner", "RIGHT SCANNER"}};
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(table->item_text(row, 0), row == 0 ? "01" : "02");
        EXPECT_EQ(table->item_text(row, 1), rows[row].first) << row;
        EXPECT_EQ(table->item_text(row, 3), rows[row].second) << row;
    }
    EXPECT_EQ(view(slaves, "CNC")->value(), "250 kbit/s");
    EXPECT_EQ(view(slaves, "OMS")->value(), "1");
    EXPECT_EQ(slaves->child("OMV")->text(), "50");
    EXPECT_NE(slaves->child("CNF")->value(), 0);

    ASSERT_TRUE(GwTest::choose(slaves->child("CNC"), "500 kbit/s"));
    GwTest::toggle(slaves->child("CNF"), false);
    ASSERT_TRUE(slaves->speichern());
    download();
    EXPECT_EQ(simValue("{00}CNC"), "3");
    EXPECT_EQ(simValue("{00}CNF"), "0");
    for (const char* kept : {"{00}OML", "{00}X1F", "{00}X1D", "{00}X2F", "{00}X2D"})
        EXPECT_EQ(simValue(kept), doc()->GetRepository()->value(kept, true).str()) << kept;
    EXPECT_EQ(simValue("{00}X2D"), "RIGHT SCANNER");
}

// The gateway's two sides shown as the device has them; choosing the same bus on both marks both.
TEST_F(DemoPagesTest, ControllerGatewayMarksEqualInterfaces)
{
    startDevice("KWR755");
    writeIni({});
    startProgram();
    ASSERT_TRUE(doc()->ConnectAndUpload());
    CDlgHandler* gateway = show("Edit Fieldbus Gateway", {"GWH", "GWA"});
    ASSERT_NE(gateway, nullptr);
    GwCore* host = gateway->child("GWH");
    GwCore* auxiliary = gateway->child("GWA");
    EXPECT_EQ(view(gateway, "GWH")->value(), "PROFIBUS DP");
    EXPECT_EQ(view(gateway, "GWA")->value(), "Ethernet TCP/IP");
    struct Case {
        GwCore* side;
        const char* choice;
        const char* colour;
    };
    for (const Case& c : {Case{auxiliary, "PROFIBUS DP", "red"}, Case{host, "None", "black"},
                          Case{host, "DeviceNet", "black"}, Case{auxiliary, "DeviceNet", "red"}}) {
        ASSERT_TRUE(GwTest::choose(c.side, c.choice)) << c.choice;
        EXPECT_EQ(host->foreground(), colour(c.colour)) << c.choice;
        EXPECT_EQ(auxiliary->foreground(), colour(c.colour)) << c.choice;
    }
    ASSERT_TRUE(GwTest::choose(auxiliary, "CANopen"));
    ASSERT_TRUE(gateway->speichern());
    download();
    EXPECT_EQ(simValue("{00}GWH"), "2");
    EXPECT_EQ(simValue("{00}GWA"), "4");
}

// The smaller camera reader's object speed: in mm/s as the MPT125 reads it from the device and takes
// it back, in cm/s once the MPT122 is chosen in the device-type list.
TEST_F(DemoPagesTest, SmallCameraObjectSpeedInTheUnitOfTheModel)
{
    startDevice("MPT12x");
    m_server->withDevice([](sim::SimDevice& d) { d.setValue("IPO", "0321"); });
    writeIni({});
    startProgram();
    ASSERT_TRUE(doc()->ConnectAndUpload());
    ASSERT_EQ(doc()->GetInterface()->GetDeviceName(), "MPT125");
    CDlgHandler* device = show("Edit Device Conf", {"IPO", "IPO_L"});
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->child("IPO")->text(), "321");
    EXPECT_EQ(device->child("IPO_L")->text(), "mm/s");
    device->child("IPO")->set_text("");
    ASSERT_TRUE(GwTest::type(device->child("IPO"), "400"));
    ASSERT_TRUE(device->speichern());
    download();
    EXPECT_EQ(simValue("IPO"), "0400");

    ASSERT_TRUE(doc()->SetDeviceType("MPT122"));
    device = show("Edit Device Conf", {"IPO", "IPO_L"});
    ASSERT_NE(device, nullptr);
    device->lesen();
    EXPECT_EQ(device->child("IPO_L")->text(), "cm/s");
}

// The line scanner's CAN slaves by address, one toggle each: read from the device, at most four
// guarded, and written back.
TEST_F(DemoPagesTest, CanSlaveTogglesFollowTheDeviceAndTheirLimit)
{
    startDevice("DXP73x");
    writeIni({});
    startProgram();
    ASSERT_TRUE(doc()->ConnectAndUpload());
    CDlgHandler* can = show("Edit CAN Conf", {"CNS", "CNU", "CNG", "CNM_BMP", "CNT_BMP"});
    ASSERT_NE(can, nullptr);
    auto on = [&](const char* array) {
        std::string addresses;
        GwCore* toggles = can->child(array);
        for (int i = 0; i < toggles->child_count(); ++i)
            if (toggles->nth_child(i)->value() != 0)
                addresses += toggles->nth_child(i)->id().str() + " ";
        return addresses;
    };
    EXPECT_EQ(on("CNS"), "01 02 ");
    EXPECT_EQ(on("CNU"), "01 ");
    EXPECT_EQ(on("CNG"), "01 ");

    GwCore* guarded = can->child("CNG");
    for (const char* address : {"02", "03", "04"})
        ASSERT_TRUE(GwTest::toggle(guarded->child(address), true)) << address;
    const int beeps = GwTest::beeps();
    ASSERT_TRUE(GwTest::toggle(guarded->child("05"), true));
    EXPECT_EQ(GwTest::beeps(), beeps + 1);
    EXPECT_EQ(on("CNG"), "01 02 03 04 ");
    ASSERT_TRUE(GwTest::toggle(can->child("CNS")->child("02"), false));
    ASSERT_TRUE(GwTest::toggle(can->child("CNS")->child("08"), true));
    can->speichern();
    EXPECT_EQ(doc()->GetRepository()->value("CNS", false), "01 08 ");
    download();
    EXPECT_EQ(simValue("CNS"), "010800");
    EXPECT_EQ(simValue("CNU"), "0100");
    EXPECT_EQ(simValue("CNG"), "01020304");
}

// The line scanner's country list spreads over "M0C".."M6C": read from the device, one country
// removed, and the rest written back across the seven parameters.
TEST_F(DemoPagesTest, CodeVerificationCountriesTravelInTheSevenParameters)
{
    startDevice("DXP73x");
    GwString many;
    for (int i = 0; i < 50; ++i)
        many += "DE276";
    m_server->withDevice([&](sim::SimDevice& d) {
        d.setValue("M0C", "250" + many.str());
        d.setValue("M1C", "010FR250AT040");
    });
    writeIni({});
    startProgram();
    ASSERT_TRUE(doc()->ConnectAndUpload());
    CDlgHandler* verification = show("Edit Code Verification", {"MxC"});
    ASSERT_NE(verification, nullptr);
    GwCore* countries = verification->child("MxC");
    ASSERT_EQ(countries->item_count(), 52);
    EXPECT_EQ(countries->item_text(51, 0), "AT");

    ASSERT_TRUE(GwTest::pick_row(countries, 0));
    ASSERT_TRUE(GwTest::key(countries, GwKEY_DELETE));
    ASSERT_TRUE(verification->speichern());
    download();
    // 49 x "DE276" and "FR250" fill the first 250 characters; "AT040" goes on into the second.
    EXPECT_EQ(simValue("M0C"), "250" + many.mid(5).str() + "FR250");
    EXPECT_EQ(simValue("M1C"), "005AT040");
    for (const char* rest : {"M2C", "M3C", "M4C", "M5C", "M6C"})
        EXPECT_EQ(simValue(rest), "000") << rest;
}

// The camera reader's Data Matrix ranges, header and trailer characters and scan modes: shown as
// the device has them, changed on the pages and written back.
TEST_F(DemoPagesTest, CameraTwoDimensionalCodeSettingsTravelBothWays)
{
    startDevice("MPT17x");
    m_server->withDevice([](sim::SimDevice& d) {
        d.setValue("TDwC", "10.52");
        d.setValue("TDwh", "41420D20");
        d.setValue("TDwS", "10");
    });
    writeIni({});
    startProgram();
    ASSERT_TRUE(doc()->ConnectAndUpload());
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});
    CDlgHandler* matrix =
        show("Edit Data Matrix", {"TDwB", "TDwC", "TDwD", "TDwE", "TDwG", "TDwh", "TDwi", "TDwS", "TDwL", "TDwg"});
    ASSERT_NE(matrix, nullptr);
    const std::pair<const char*, const char*> shown[] = {{"TDwB", "1 : 99"},  {"TDwC", "10 : 52"}, {"TDwD", "2 : 20"},
                                                         {"TDwE", "0 : 359"}, {"TDwG", "1 : 10"}};
    for (const auto& [widget, text] : shown)
        EXPECT_EQ(matrix->child(widget)->text(), text) << widget;
    const std::pair<const char*, const char*> characters[] = {{"Char1", "A"}, {"Char2", "B"}, {"Char3", "CR"}};
    for (const auto& [field, text] : characters)
        EXPECT_EQ(matrix->child("TDwh")->child(field)->text(), text) << field;
    EXPECT_NE(matrix->child("TDwS")->child("10")->value(), 0);

    ASSERT_TRUE(GwTest::choose(matrix->child("TDwD"), "4 : 12"));
    ASSERT_TRUE(GwTest::click(matrix->child("TDwS")->child("01")));
    matrix->child("TDwh")->child("Char4")->set_text("B");
    ASSERT_TRUE(matrix->speichern());
    CDlgHandler* qr = show("Edit CodeQR", {"TDsS", "TDsL", "TDsU"});
    ASSERT_NE(qr, nullptr);
    EXPECT_NE(qr->child("TDsS")->child("01")->value(), 0);
    ASSERT_TRUE(GwTest::click(qr->child("TDsS")->child("00")));
    ASSERT_TRUE(qr->speichern());
    download();
    EXPECT_EQ(simValue("TDwD"), "4.12");
    EXPECT_EQ(simValue("TDwS"), "01");
    EXPECT_EQ(simValue("TDwh"), "41420D42");
    EXPECT_EQ(simValue("TDsS"), "00");
    EXPECT_EQ(simValue("TDwC"), "10.52");
}

// The line scanner's parameter sets side by side, the Data Matrix sensitivity as a slider and the
// outputs each match code sorting switches on: read from the device and written back.
TEST_F(DemoPagesTest, LineScannerSetsSensitivityAndSortingOutputs)
{
    startDevice("DXP73x");
    m_server->withDevice([](sim::SimDevice& d) {
        d.setValue("DPcA", "012");
        d.setValue("TDws", "080");
        d.setValue("SaD", "0103");
    });
    writeIni({});
    startProgram();
    ASSERT_TRUE(doc()->ConnectAndUpload());
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});

    CDlgHandler* sets = show("Edit DPS", {"LKX", "DPbX", "DPcA", "DPdW", "TDwI", "DPdI"});
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(sets->child("LKX")->text(), "100");
    EXPECT_EQ(sets->child("DPcA")->text(), "12");
    EXPECT_EQ(sets->child("DPbY")->text(), "9999");
    sets->child("DPdW")->set_text("");
    ASSERT_TRUE(GwTest::type(sets->child("DPdW"), "500"));
    ASSERT_TRUE(sets->speichern());

    CDlgHandler* optimisation = show("Edit Data Matrix Optimization", {"TDws", "TDws_V", "TDws_I"});
    ASSERT_NE(optimisation, nullptr);
    EXPECT_EQ(optimisation->child("TDws_V")->text(), "80");
    EXPECT_EQ(optimisation->child("TDws_I")->text(), "20");

    CDlgHandler* sorting = show("Edit Match Code Sorting", {"SaD", "SbD"});
    ASSERT_NE(sorting, nullptr);
    GwCore* outputs = sorting->child("SaD");
    EXPECT_NE(outputs->child("01")->value(), 0);
    EXPECT_NE(outputs->child("03")->value(), 0);
    const int beeps = GwTest::beeps();
    ASSERT_TRUE(GwTest::toggle(outputs->child("05"), true));  // a third output is one too many
    EXPECT_EQ(GwTest::beeps(), beeps + 1);
    EXPECT_EQ(outputs->child("05")->value(), 0);
    ASSERT_TRUE(GwTest::toggle(sorting->child("SbD")->child("05"), true));
    ASSERT_TRUE(sorting->speichern());
    download();
    EXPECT_EQ(simValue("DPdW"), "500");
    EXPECT_EQ(simValue("SaD"), "0103");
    EXPECT_EQ(simValue("SbD"), "0500");
    EXPECT_EQ(simValue("TDws"), "080");
}

// The line scanner's radio groups whose parameters have display texts are named by those texts;
// the CAN page's network interface keeps its codes, which its pictures go by.
TEST_F(DemoPagesTest, LineScannerRadioGroupsShowAndStoreTheDevicesValues)
{
    changeRadioGroups("DXP73x",
                      {{"Edit Device Conf", "MSB", "1", "Match", "Mismatch", "2", "3MSB", "B2"},
                       {"Edit Device Conf", "PAS", "0", "Ask", "Internal memory", "2", "3PAS", "S2"},
                       {"Edit Data Conf", "SZE", "0", "Off", "Always", "2", "3SZ", "E2"},
                       {"Edit Reading Pulse", "LTM", "2", "Serial command", "Focus trigger", "9", "3LT", "M9"},
                       {"Edit CAN Conf", "CNI", "02", "02", "05", "05", "3CN", "I05"}});
}

TEST_F(DemoPagesTest, CameraRadioGroupsShowAndStoreTheDevicesValues)
{
    changeRadioGroups("MPT17x",
                      {{"Edit Device Conf", "MSB", "0", "Off", "Match", "1", "3MSB", "B1"},
                       {"Edit Device Conf", "PAS", "2", "Internal memory", "Ask", "0", "3PAS", "S0"},
                       {"Edit Device Conf", "SZE", "1", "Good reads", "Always", "2", "3SZ", "E2"},
                       {"Edit Code Properties", "ATS", "1", "On", "Off", "0", "3AT", "S0"}});
}

// On the CAN page nothing lies over the two pictures: the interface's six choices take their own
// lines above them, and every other row keeps left of them.
TEST_F(DemoPagesTest, CanPageRowsKeepClearOfThePictures)
{
    startDevice("DXP73x");
    writeIni({});
    startProgram();
    ASSERT_TRUE(doc()->ConnectAndUpload());
    CDlgHandler* can = show("Edit CAN Conf", {"CNI", "CNM", "CNM_BMP", "CNT_BMP"});
    ASSERT_NE(can, nullptr);
    QWidget* window = m_frame->window()->widget();
    auto area = [&](GwCore* c) { return QRect(c->widget()->mapTo(window, QPoint(0, 0)), c->widget()->size()); };
    GwCore* body = can->child("CNI")->parent();
    int checked = 0;
    for (const char* picture : {"CNM_BMP", "CNT_BMP"})
        for (int i = 0; i < body->child_count(); ++i) {
            GwCore* c = body->nth_child(i);
            if (c->id() == "CNM_BMP" || c->id() == "CNT_BMP" || !c->widget() || !c->widget()->isVisible())
                continue;
            ++checked;
            EXPECT_FALSE(area(c).intersects(area(can->child(picture)))) << c->id().str() << " under " << picture;
        }
    EXPECT_GT(checked, 40);
    // The interface's buttons show what the codes mean; every row of the page is stored.
    EXPECT_EQ(can->child("CNI")->child("03")->text(), "CAN through Ethernet");
    EXPECT_TRUE(can->speichern());
}
