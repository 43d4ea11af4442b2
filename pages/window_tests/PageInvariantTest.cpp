// What a technician must be able to trust, for every demo family on the simulator: reading the
// device and opening every page of the tree (every code type's page with its code on) changes
// nothing: the document stays unchanged, a download leaves the device's working and permanent
// sets as they were, and a script saved and opened again holds the same values. Every page shows
// each value as the device holds it, judged for each kind of control by its own conversion; a value
// outside what a control usually shows, set on the device beforehand, is shown as the device holds
// it or, where the control truly cannot, read-only with its raw text, and a download keeps it; so
// is a value of a newer device that the program's profile cannot hold, which an extra command line
// carries back to the device.
// Then one value of each kind of control is changed on its page, and exactly those parameters
// change on the device.

#include "app/tests/AppFixture.h"

#include "app/AppConstants.h"
#include "devicelink/tests/LinkPrivateBus.h"
#include "kit/GwTree.h"
#include "pages/CDlgHandler.h"
#include "views/EwCodeViews.h"
#include "views/EwComboBox.h"
#include "views/EwComplexListCtrl.h"
#include "views/EwGraph.h"
#include "views/EwIntArrayCont.h"
#include "views/EwNumberViews.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwScrolledTable.h"
#include "views/EwSpinButton.h"
#include "views/EwSpreadViews.h"
#include "views/EwTextLen.h"
#include "views/EwToggle.h"
#include "sim/SimLineSettings.h"
#include "sim/SimServer.h"

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <typeindex>

using namespace apptest;

namespace {

struct Family {
    const char* name;  // the test's name
    const char* family;
    std::vector<std::pair<std::string, std::string>> members;
    bool serial = false;  // on a pseudo-terminal through the port server, else on loopback TCP
};

// The port server on a bus of this test process, taken as its session bus before anything asks
// for one (each test runs in a process of its own).
linktest::PrivateBus& sessionBus()
{
    static linktest::PrivateBus bus;
    static const bool taken = [] {
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
        return true;
    }();
    (void)taken;
    return bus;
}

std::ostream& operator<<(std::ostream& out, const Family& f)
{
    return out << f.name;
}

// Device-form values by name: "W name" for the working set, "P name" for the permanent one where
// it differs, each prefixed by the channel of a member ("01 W LKX").
using DeviceSets = std::map<std::string, std::string>;

// A device value outside the set a kind of control usually shows, set on the device before the
// program connects, and what the control shows of it: its own text, the button that is on, or
// the raw text read-only in its place.
struct Unusual {
    const char* family;
    const char* page;
    const char* parameter;  // also the widget's name
    const char* device;  // device form
    const char* shown;
    bool readOnly;
    const char* prefix = "";  // before the name on the device: a controller's own parameters
    const char* shownIn = nullptr;  // the widget that shows the value, when not the control's own
    // A newer device's own profile line for the parameter, which knows the value the program's
    // profile cannot hold; the program keeps it as the extra command line "3" + name + value.
    const char* deviceProfileLine = nullptr;
};

// One row or more for every kind of control the demo pages bind.
const std::vector<Unusual>& unusualValues()
{
    static const std::vector<Unusual> rows = {
        // Values no button, field or item shows as it stands: the raw text, read-only.
        {"DXP73x", "Specials", "TFP", "8043440D0A00", "80 C D CR LF ", true},  // its bytes, up to the "00" ending them
        {"DXP73x", "Edit Code39", "CObL", "I07012", "I07012", true},
        {"DXP73x", "Edit RK512", "RKF", "X0A", "X0A", true},
        {"DXP73x", "Edit RK512", "RKH", "X01020304", "X01020304", true},
        {"DXP73x", "Edit Ethernet TCP/IP", "GWI", "1.2.3", "1.2.3", true},
        {"DXP73x", "Specials", "TFQ", "HI", "HI", true},
        {"DXP73x", "Edit Code Length List", "TFL", "99", "99", true},
        {"DXP73x", "Edit Code Verification", "MJC", "099ABC", "099ABC", true},
        {"MPT17x", "Edit Data Matrix", "TDwB", "9.99.9", "9.99.9", true},
        {"MPT17x", "Edit Data Matrix", "TDwh", "FFFFFFFF", "FFFFFFFF", true},
        // Choices of a newer device that the program's profile does not list: a combo box shows
        // the text in its own field, buttons give way to a field.
        {"MPT17x", "Edit Reading Conf", "AFM", "X", "X", true, "", nullptr,
         "M: Autofocus mode;ENUMERATEDINT;1;0,1,2,3,4,5,6,7,8,9,X;NA;NA;NA;NA;NA;NA"},
        {"DXP73x", "Edit Assignment Table", "ADL", "2", "2", true, "", nullptr,
         "L: Switching edge;ENUMERATEDINT;1;0,1,2;NA;NA;NA;NA;NA;NA"},
        // Values at the edges of what a control shows, or its first choice.
        {"DXP73x", "Specials", "TFD", "0", "Fixed", false},
        {"DXP73x", "Edit Reading Conf", "LKN", "2", "Secure", false},
        // The profile gives "LKB" a display offset of 1 (device 0 to 98, shown 1 to 99), as every view shows it.
        {"DXP73x", "Edit Reading Conf", "LKB", "98", "99", false},
        {"DXP73x", "Edit Reading Conf", "AFM", "9", "Mode 9", false},
        {"DXP73x", "Edit Reading Pulse", "LTT", "999", "9990", false},  // tens of ms, shown in ms
        {"DXP73x", "Edit Reading Pulse", "LTB", "5999", "5999", false},
        {"DXP73x", "Edit Reading Pulse", "LTL", "0", "off", false},
        {"DXP73x", "Edit Reading Pulse", "LTD", "5999", "59", false},  // seconds: 99 minutes and 59 seconds
        {"DXP73x", "Edit Reading Pulse", "LTD", "5999", "99", false, "", "LTD_60"},
        {"DXP73x", "Show Background", "BGW", "FE010200", "FE 01 02 ", false},  // "00" ends the curve
        {"DXP73x", "Show Background", "BGV", "FF010200", "FF 01 02 ", false},  // FF is no form feed here
        {"DXP73x", "Edit Assignment Table", "ADW", "8888", "8 8 8 8", false},
        {"DXP73x", "Edit Dynamic Characteristics", "LKM", "4", "4", false},
        {"DXP73x", "Edit CAN Conf", "CNS", "0800", "8", false},  // slave 8 in use, "00" ends the list
        {"DXP73x", "Edit CAN Inputs", "CNQ", "FF", "1 2 3 4 5 6 7 8", false},  // one input a bit
        {"DXP73x", "Edit Data Conf", "SPB", "FF", "FF", false},
        {"DXP73x", "Edit Codabar", "COaC", "1999999999999", "on 99 99 99 99 99 99", false},  // a switch, six pairs
        {"DXP73x", "Edit 25IL", "CEeM", "99 99", "99 99", false},
        {"DXP73x", "Edit 25IL Specials", "COeS", "9999", "9 9 9 9", false},
        {"DXP73x", "Edit Optimization", "SZH", "3", "3", false},
        {"DXP73x", "Edit Data Matrix Optimization", "TDws", "100", "100", false},
        {"MPT17x", "Edit Code Properties", "IPB", "255", "255", false},
        // Slave 01 ("00" ends the list) in its row, with its function and description.
        {"KWR755", "Edit Slave Conf", "OML", "0100", "01|Not used|X1F|LEFT SCANNER|X1D", false, "{00}"},
        {"KWR755", "Edit Slave Conf", "X1F", "0", "01|Not used|X1F|LEFT SCANNER|X1D", false, "{00}", "OML"},
        {"KWR755", "Edit Slave Conf", "X2F", "2", "01|Not used|X1F|LEFT SCANNER|X1D", false, "{00}",
         "OML"},  // not listed
        // Parameters a page reads and stores itself, without a control view, shown by the widget
        // named last: the country text in the second part, the first empty.
        {"DXP73x", "Edit Code Verification", "M0C", "000", "DE|276|Germany", false, "", "MxC"},
        {"DXP73x", "Edit Code Verification", "M1C", "005DE276", "DE|276|Germany", false, "", "MxC"},
    };
    return rows;
}

// What a user sees of a widget: the text of a field, list or label, whether a toggle is on, a
// slider's position; of a container the texts of its buttons that are on and of its fields.
GwString visibleText(const GwCore* w)
{
    if (w->is_a(GwKind::Edit) || w->is_a(GwKind::ComboBox) || w->is_a(GwKind::SpinButton) || w->is_a(GwKind::Text) ||
        w->is_a(GwKind::Label))
        return w->text();
    if (w->is_a(GwKind::RadioToggle) || w->is_a(GwKind::Toggle))
        return w->value() != 0 ? "on" : "off";
    if (w->is_a(GwKind::Slider))
        return GwString::number(w->value());
    if (w->is_a(GwKind::List)) {
        GwString rows;
        for (int i = 0; i < w->item_count(); ++i)
            rows += (i > 0 ? " / " : "") + w->item_text(i);
        return rows;
    }
    if (!w->is_a(GwKind::Container))
        return {};
    GwString parts;
    for (int i = 0; i < w->child_count(); ++i) {
        const GwCore* c = w->nth_child(i);
        GwString part;
        if (!c->is_visible())
            continue;
        if (c->is_a(GwKind::RadioToggle) || c->is_a(GwKind::Toggle))
            part = c->value() == 0 ? GwString() : c->text().isEmpty() ? c->id() : c->text();
        else if (!c->is_a(GwKind::Label))
            part = visibleText(c);
        if (!part.isEmpty())
            parts += (parts.isEmpty() ? "" : " ") + part;
    }
    return parts;
}

// A control the change step uses: the page, the widget and its control view's kind.
struct Sample {
    GwString page;
    GwString widget;
};

class PageInvariantTest : public DeviceAppTest, public ::testing::WithParamInterface<Family> {
protected:
    CDlgHandler* page(const GwString& name) const { return doc()->GetPageRoot()->FindPageByName(name.c_str()); }
    EwRepository* repository() const { return doc()->GetRepository(); }

    static void parseDump(const std::string& dump, const std::string& prefix, DeviceSets& sets)
    {
        std::istringstream in(dump);
        for (std::string line; std::getline(in, line);) {
            if (line.size() < 3 || (line.rfind("W ", 0) != 0 && line.rfind("P ", 0) != 0))
                continue;
            const auto equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            sets[prefix + line.substr(0, equals)] = line.substr(equals + 1);
        }
    }

    DeviceSets deviceSets()
    {
        DeviceSets sets;
        m_server->withDevice([&](sim::SimDevice& d) {
            parseDump(d.dump(), "", sets);
            for (const auto& [channel, family] : GetParam().members)
                if (const sim::SimDevice* member = d.subDevice(channel))
                    parseDump(member->dump(), channel + " ", sets);
        });
        return sets;
    }

    static std::set<std::string> changedNames(const DeviceSets& before, const DeviceSets& after)
    {
        std::set<std::string> names;
        for (const auto& [key, value] : after) {
            const auto it = before.find(key);
            if (it == before.end() || it->second != value)
                names.insert(key);
        }
        for (const auto& [key, value] : before)
            if (!after.count(key))
                names.insert(key);
        return names;
    }

    // The rows of this family that a newer device brings: its profile knows more than the program's.
    std::vector<const Unusual*> newerDeviceRows() const
    {
        std::vector<const Unusual*> rows;
        for (const Unusual& row : unusualValues())
            if (GetParam().family == std::string(row.family) && row.deviceProfileLine)
                rows.push_back(&row);
        return rows;
    }

    // The device's description: the demo data, or a copy whose profile has the newer device's
    // lines in place of the program's (the line of the same key and name).
    std::string deviceDataDir()
    {
        const std::vector<const Unusual*> rows = newerDeviceRows();
        if (rows.empty())
            return testpaths::Join(DXP_SOURCE_DIR, "/data");
        const GwString copy = dataCopy(GetParam().family, [&](const QString& familyDir) {
            QFile file(familyDir + "/" + GetParam().family + ".prf");
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
            file.close();
            for (const Unusual* row : rows) {
                const QString line = row->deviceProfileLine;
                const QString head = line.section(';', 0, 0) + ';';
                int replaced = 0;
                for (QString& l : lines) {
                    if (!l.startsWith(head))
                        continue;
                    l = line;
                    ++replaced;
                }
                EXPECT_EQ(replaced, 1) << head.toStdString();
            }
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(lines.join('\n').toUtf8());
        });
        return copy.str();
    }

    // The extra command lines the newer device's values come back as.
    std::vector<GwString> extraLines() const
    {
        std::vector<GwString> lines;
        for (const Unusual* row : newerDeviceRows())
            lines.push_back(GwString("3") + row->prefix + row->parameter + row->device);
        return lines;
    }

    // The device on loopback TCP, described by the folder given.
    void startTcpDevice(const std::string& dataDir)
    {
        sim::SimLaunch launch;
        launch.family = GetParam().family;
        launch.dataDir = dataDir;
        launch.subDevices = GetParam().members;
        std::string error;
        m_server = sim::SimLauncher::start(launch, error);
        ASSERT_TRUE(m_server) << error;
        seedTcp(m_server->tcpPort());
    }

    // The device on a pseudo-terminal, and the settings that reach it through the port server.
    void startSerialDevice(const std::string& family, const std::string& dataDir)
    {
        ASSERT_TRUE(sessionBus().started()) << "no private bus";
        sim::SimDeviceConfig config;
        std::string error;
        ASSERT_TRUE(sim::SimDeviceConfig::forFamily(family, dataDir, config, error)) << error;
        ASSERT_TRUE(sim::SimLineSettings::parse("38400,N,8,1", config.host));
        config.hostFixed = true;
        auto device = sim::SimDevice::create(config, error);
        ASSERT_TRUE(device) << error;
        m_server = std::make_unique<sim::SimServer>(std::move(device));
        ASSERT_TRUE(m_server->openPty(error)) << error;
        ASSERT_TRUE(m_server->start());
        gb_InitMgr->WriteReg("SelectedInterface", "SERIAL");
        gb_InitMgr->WriteReg("Comport", GwString(m_server->ptyPath()));
        gb_InitMgr->WriteReg("Baudrate", "38400");
        gb_InitMgr->WriteReg("Parity", "N");
        gb_InitMgr->WriteReg("Databits", "8");
        gb_InitMgr->WriteReg("Stopbits", "1");
    }

    // The code types' "active" switches of the device's own groups.
    void switchCodes(const std::function<bool(const std::string&)>& on)
    {
        static const std::regex active("^(CO.|TD.)A$");
        m_server->withDevice([&](sim::SimDevice& d) {
            for (const sim::SimDataSet& set : d.table().sets())
                for (const sim::SimParamDef& p : set.params)
                    if (p.type == "BOOLEAN" && std::regex_match(p.fullName, active))
                        d.setStoredValue(p.fullName, on(p.fullName) ? "1" : "0");
        });
    }

    std::vector<GwTreeEntry*> entries() const
    {
        std::vector<GwTreeEntry*> list;
        doc()->GetDeviceEntry()->walk([&](GwTreeEntry* e) { list.push_back(e); });
        return list;
    }

    // The device form the repository would store for a text the page shows, or "(refused)"; the
    // parameter's profile value serves as scratch and goes back as it was.
    GwString deviceFormOf(const GwString& name, const GwString& shown) const
    {
        EwType* parameter = repository()->GetTypePtr(name);
        if (!parameter)
            return "(no parameter)";
        const GwString held = parameter->stored_prf_value();
        const bool taken = repository()->set_prf_value(name, shown, false);
        const GwString device = taken ? repository()->prf_value(name, true) : GwString("(refused)");
        parameter->restore_prf_value(held);
        return device;
    }

    // Whether the profile cannot hold the device-form value; the profile value serves as scratch.
    bool profileRefuses(const GwString& name, const GwString& device) const
    {
        EwType* parameter = repository()->GetTypePtr(name);
        const GwString held = parameter->stored_prf_value();
        const bool taken = repository()->set_prf_value(name, device, true);
        parameter->restore_prf_value(held);
        return !taken;
    }

    // What the page shows of the control view's value, beside what it must show: a table over the
    // kinds of control the demo pages use. Kinds that show a text in their own field compare that
    // text with the value converted by the control view; the others compare the device form of
    // what they give back with the device's.
    std::pair<GwString, GwString> shownAndExpected(EwCtrlVw* ctrlVw)
    {
        const GwString name = ctrlVw->DataBaseID();
        const GwString display = repository()->value(name, false);
        const GwString device = repository()->value(name, true);
        GwCore* widget = ctrlVw->control();
        // A value the control cannot show: its raw text, in the control's own field or in its place;
        // a value the profile cannot hold as the device sent it.
        if (ctrlVw->HoldsUnshownValue()) {
            const GwString held = ctrlVw->HeldTextField() ? ctrlVw->HeldTextField()->text() : widget->text();
            const GwString onDevice(simValue(name.str()));
            return {held, !onDevice.isEmpty() && profileRefuses(name, onDevice) ? onDevice : display};
        }
        const std::type_index kind(typeid(*ctrlVw));
        if (kind == typeid(EwCtrlVw) && widget->is_a(GwKind::Edit))
            return {widget->text(), ctrlVw->ConvertForSet(display)};
        if (kind == typeid(EwScaledEdtBtn))
            return {widget->text(), ctrlVw->ConvertForSet(display)};
        if (kind == typeid(EwScaledCtrlVw)) {
            const int factor = static_cast<EwScaledCtrlVw*>(ctrlVw)->factor();
            return {widget->text(), GwString::number(display.toInt() * factor)};
        }
        return {deviceFormOf(name, ctrlVw->value()), device};
    }

    // The kinds of control the table knows; a page binding another kind fails until it has a row.
    static bool known(EwCtrlVw* ctrlVw)
    {
        static const std::set<std::type_index> kinds = {
            typeid(EwCtrlVw),         typeid(EwScaledEdtBtn),    typeid(EwScaledCtrlVw),   typeid(EwToggle),
            typeid(EwRadioCont),      typeid(EwCORadioCont),     typeid(EwComboBox),       typeid(EwSpinButton),
            typeid(EwIntArrayCont),   typeid(EwDigitArrayCont),  typeid(EwCEeCCont),       typeid(EwTextLen),
            typeid(EwSliderCont),     typeid(EwSplittedCtrlVw),  typeid(EwComboBoxArray),  typeid(EwComboDotList),
            typeid(EwChainedLabel),   typeid(EwTFLCont),         typeid(EwDotListCont),    typeid(EwRKFCont),
            typeid(EwRKHCont),        typeid(EwCharArrayCtrl),   typeid(EwToggleButtonArray), typeid(EwToggleHexByte),
            typeid(EwDecoderToggle),  typeid(EwComplexListCtrl), typeid(EwScrolledTable),  typeid(EwGraph),
            typeid(EwReadOnlyFloat),  typeid(EwDegreeEdit),      typeid(EwAssistCtrl),     typeid(EwTableDescr),      typeid(EwCOxC_Ctrl),
        };
        return kinds.count(typeid(*ctrlVw)) > 0;
    }

    // Opens the page from its tree entry and checks what it shows; remembers one control of each
    // kind for the change step.
    void openAndCompare(GwTreeEntry* e)
    {
        const GwString name = e->user_data().text();
        SCOPED_TRACE(name.str());
        ASSERT_TRUE(GwTest::activate_entry(e));
        CDlgHandler* p = page(name);
        ++m_nPagesOpened;
        for (EwCtrlVw* ctrlVw : *p->GetCtrlArray()) {
            if (!ctrlVw || !ctrlVw->control() || !repository()->GetTypePtr(ctrlVw->DataBaseID()))
                continue;
            const GwString id = ctrlVw->control()->id();
            EXPECT_TRUE(known(ctrlVw)) << id.str() << ": a kind of control without a row";
            const auto [shown, expected] = shownAndExpected(ctrlVw);
            EXPECT_EQ(shown, expected) << id.str() << " (" << typeid(*ctrlVw).name() << ") holds "
                                       << repository()->value(ctrlVw->DataBaseID(), true).str();
            ++m_nCompared;
            if (shown == expected && ctrlVw->control()->is_sensitive() && ctrlVw->control()->is_visible())
                m_samples.try_emplace(std::type_index(typeid(*ctrlVw)), Sample{name, id});
        }
    }

    void openEveryPage()
    {
        for (GwTreeEntry* e : entries()) {
            const GwString name = e->user_data().text();
            CDlgHandler* p = name.isEmpty() ? nullptr : page(name);
            if (!p || !p->is_valid() || e->text_colour() == "grey" || m_opened.count(name))
                continue;
            m_opened.insert(name);
            openAndCompare(e);
        }
    }

    // The boxes shown, but the one that confirms a script file was loaded and the notices about
    // the newer device's extra command lines.
    std::vector<GwString> errorBoxes() const
    {
        std::vector<GwString> texts;
        for (const auto& box : GwTest::boxes())
            if (!box.title.contains(" Data") && !namesExtraLine(box.text))
                texts.push_back(box.title + ": " + box.text);
        return texts;
    }

    bool namesExtraLine(const GwString& text) const
    {
        for (const GwString& line : extraLines())
            if (text.contains(line))
                return true;
        return false;
    }

    bool download()
    {
        GwTest::answer_dialog(app::kDownloadModeDialog, app::kAnswerPermanent);
        return doc()->Download();
    }

    // Every parameter's device form, by name.
    std::map<GwString, GwString> repositoryValues() const
    {
        std::map<GwString, GwString> values;
        for (int s = 0; s < repository()->size(); ++s)
            for (int i = 0; i < repository()->at(s)->size(); ++i) {
                const GwString n = repository()->at(s)->at(i)->name();
                values[n] = repository()->value(n, true);
            }
        return values;
    }

    // Changes the control shown by the sample to another value the device takes, as a user
    // would: types into a field, clicks another button, chooses another item. False when the
    // kind has no such change here.
    bool change(EwCtrlVw* ctrlVw)
    {
        GwCore* w = ctrlVw->control();
        const GwString name = ctrlVw->DataBaseID();
        const GwString before = repository()->value(name, true);
        auto accepted = [&](const GwString& candidate) {
            const GwString device = deviceFormOf(name, ctrlVw->ConvertForGet(candidate));
            return device != "(refused)" && device != before;
        };
        const std::type_index kind(typeid(*ctrlVw));
        if (kind == typeid(EwToggle))
            return GwTest::toggle(w, w->value() == 0);
        if (kind == typeid(EwRadioCont) || kind == typeid(EwCORadioCont)) {
            for (int i = 0; i < w->child_count(); ++i) {
                GwCore* button = w->nth_child(i);
                if (button->is_a(GwKind::Toggle) && button->value() == 0 && button->is_sensitive() &&
                    (kind == typeid(EwCORadioCont) ? button->id() == "F" || w->child("F")->value() != 0 : true))
                    return GwTest::click(button);
            }
            return false;
        }
        if (kind == typeid(EwComboBox) || kind == typeid(EwSpinButton)) {
            for (int i = 0; i < w->item_count(); ++i)
                if (w->item_text(i) != w->text() && GwTest::choose(w, i))
                    return true;
            return false;
        }
        if ((kind == typeid(EwCtrlVw) && w->is_a(GwKind::Edit)) || kind == typeid(EwScaledEdtBtn) ||
            kind == typeid(EwScaledCtrlVw)) {
            const int factor = kind == typeid(EwScaledCtrlVw) ? static_cast<EwScaledCtrlVw*>(ctrlVw)->factor() : 1;
            const int number = w->text().toInt();
            for (const GwString& candidate :
                 {GwString::number(number + factor), GwString::number(number - factor), GwString("1"), GwString("AB")}) {
                if (kind == typeid(EwScaledCtrlVw) ? !accepted(GwString::number(candidate.toInt() / factor))
                                                   : !accepted(candidate))
                    continue;
                w->set_text(GwString());
                return GwTest::type(w, candidate);
            }
        }
        return false;
    }

    // Sets the rows' values on the device, working and permanent alike.
    void setUnusualValues()
    {
        m_server->withDevice([&](sim::SimDevice& d) {
            for (const Unusual& row : unusualValues())
                if (GetParam().family == std::string(row.family)) {
                    const std::string name = std::string(row.prefix) + row.parameter;
                    EXPECT_TRUE(d.setStoredValue(name, row.device)) << name << "=" << row.device;
                }
        });
    }

    // Each row's control shows what the row says, editable or read-only with the reason in its tip.
    void checkUnusualValues()
    {
        for (const Unusual& row : unusualValues()) {
            if (GetParam().family != std::string(row.family))
                continue;
            SCOPED_TRACE(std::string(row.page) + " " + row.parameter + "=" + row.device);
            CDlgHandler* p = page(row.page);
            ASSERT_NE(p, nullptr);
            ASSERT_TRUE(m_opened.count(row.page));
            EwCtrlVw* ctrlVw = p->GetCtrlVwFromCtrl(p->child(row.parameter));
            if (!ctrlVw && row.shownIn) {
                const GwCore* shownBy = p->child(row.shownIn);
                ASSERT_NE(shownBy, nullptr);
                EXPECT_TRUE(shownBy->is_shown());
                EXPECT_EQ(visibleText(shownBy), GwString(row.shown));
                EXPECT_FALSE(row.readOnly);
                continue;
            }
            ASSERT_NE(ctrlVw, nullptr);
            GwCore* held = ctrlVw->HeldTextField();
            const GwCore* shownBy = held ? held : row.shownIn ? p->child(row.shownIn) : ctrlVw->control();
            ASSERT_NE(shownBy, nullptr);
            // Drawings and tables show no text: what they give back stands for what they show.
            const GwString text = visibleText(shownBy).isEmpty() && !held ? ctrlVw->value() : visibleText(shownBy);
            EXPECT_TRUE(shownBy->is_shown());
            EXPECT_EQ(text, GwString(row.shown));
            EXPECT_EQ(!ctrlVw->control()->is_sensitive() && ctrlVw->HoldsUnshownValue(), row.readOnly);
            if (row.readOnly) {
                const GwString tip = shownBy->tip();
                EXPECT_TRUE(tip.contains("cannot show") && tip.contains(row.shown)) << tip.str();
                EXPECT_FALSE(shownBy->is_sensitive());
            }
        }
    }

    std::set<GwString> m_opened;
    int m_nPagesOpened = 0;
    int m_nCompared = 0;
    std::map<std::type_index, Sample> m_samples;
};

TEST_P(PageInvariantTest, LookingChangesNothingAndAChangeArrivesExactly)
{
    const std::string dataDir = deviceDataDir();
    ASSERT_FALSE(HasFatalFailure());
    if (GetParam().serial)
        startSerialDevice(GetParam().family, dataDir);
    else
        startTcpDevice(dataDir);
    ASSERT_FALSE(HasFatalFailure());
    // Every code type on but Pharma, which switches the others off: its page comes in a second round.
    switchCodes([](const std::string& name) { return name != "COoA"; });
    setUnusualValues();
    writeIni({});
    gb_InitMgr->set_unit("METRIC");
    startProgram();
    ASSERT_TRUE(doc()->ConnectAndUpload());
    // The upload tells of every value the profile cannot hold, as the line it keeps for the device.
    for (const GwString& line : extraLines())
        EXPECT_TRUE(std::any_of(GwTest::boxes().begin(), GwTest::boxes().end(), [&](const auto& box) {
            return box.text.contains(line);
        })) << line.str();
    GwTest::reset();
    openEveryPage();
    switchCodes([](const std::string& name) { return name == "COoA"; });
    ASSERT_TRUE(doc()->Upload());
    openEveryPage();
    checkUnusualValues();
    // The network controller has the fewest pages of the demo families.
    EXPECT_GE(m_nPagesOpened, 2);
    EXPECT_GT(m_nCompared, 5);
    EXPECT_EQ(errorBoxes(), std::vector<GwString>{});

    // (a) Nothing changed by looking, nor by leaving the last page opened.
    EXPECT_EQ(repository()->HasChanged(), 0);
    EXPECT_TRUE(doc()->StoreActiveView());
    EXPECT_EQ(repository()->HasChanged(), 0);
    m_frame->UpdateTitle();
    EXPECT_FALSE(m_frame->window()->title().contains("*")) << m_frame->window()->title().str();

    // (b) A download writes nothing new: both sets byte for byte as before.
    const DeviceSets before = deviceSets();
    GwTest::reset();
    EXPECT_TRUE(download());
    EXPECT_EQ(errorBoxes(), std::vector<GwString>{});
    const DeviceSets afterDownload = deviceSets();
    EXPECT_EQ(changedNames(before, afterDownload), std::set<std::string>{});

    // (c) Saved as a script and opened again: no warning, the same values.
    const std::map<GwString, GwString> held = repositoryValues();
    GwTest::queue_file(path("looked.scl"));
    ASSERT_EQ(doc()->SaveAsFile(), 1);
    GwTest::reset();
    GwTest::queue_file(path("looked.scl"));
    ASSERT_GT(doc()->ReadFromFile(child("OPEN")), 0);
    EXPECT_EQ(errorBoxes(), std::vector<GwString>{});
    ASSERT_NE(repository(), nullptr);
    const std::map<GwString, GwString> read = repositoryValues();
    for (const auto& [n, v] : held)
        EXPECT_EQ(read.count(n) ? read.at(n) : GwString("(missing)"), v) << n.str();
    EXPECT_EQ(repository()->HasChanged(), 0);

    // One value of each kind of control, changed on its page, reaches the device; nothing else does.
    std::set<std::string> expected;
    std::vector<std::string> unchanged;
    for (const auto& [kind, sample] : m_samples) {
        doc()->GetPageRoot()->ShowDialog(sample.page);
        CDlgHandler* p = page(sample.page);
        ASSERT_NE(p, nullptr);
        EwCtrlVw* ctrlVw = p->GetCtrlVwFromCtrl(p->child(sample.widget.c_str()));
        ASSERT_NE(ctrlVw, nullptr) << sample.widget.str();
        const std::map<GwString, GwString> was = repositoryValues();
        if (!change(ctrlVw)) {
            unchanged.push_back(std::string(kind.name()) + " " + sample.widget.str());
            continue;
        }
        EXPECT_TRUE(doc()->StoreActiveView());
        const std::map<GwString, GwString> now = repositoryValues();
        std::set<GwString> names;
        for (const auto& [n, v] : now)
            if (was.at(n) != v)
                names.insert(n);
        EXPECT_FALSE(names.empty()) << sample.page.str() << " " << sample.widget.str() << " stored nothing";
        for (const GwString& n : names)
            expected.insert("W " + n.str());
    }
    EXPECT_GE(m_samples.size() - unchanged.size(), 3u) << ::testing::PrintToString(unchanged);
    GwTest::reset();
    EXPECT_TRUE(download());
    EXPECT_EQ(errorBoxes(), std::vector<GwString>{});
    const DeviceSets afterChange = deviceSets();
    EXPECT_EQ(changedNames(afterDownload, afterChange), expected);
    for (const std::string& key : expected)
        EXPECT_EQ(afterChange.count(key) ? afterChange.at(key) : "(none)",
                  repository()->value(GwString(key.substr(2)), true).str())
            << key;
}

INSTANTIATE_TEST_SUITE_P(DemoFamilies, PageInvariantTest,
                         ::testing::Values(Family{"DXP73x", "DXP73x", {}}, Family{"MPT17x", "MPT17x", {}},
                                           Family{"WQE755", "WQE755", {{"01", "DXP73x"}, {"02", "MPT17x"}}},
                                           Family{"MPT12x", "MPT12x", {}}, Family{"KWR755", "KWR755", {}},
                                           Family{"DXP73xSerial", "DXP73x", {}, true}),
                         [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

}  // namespace
