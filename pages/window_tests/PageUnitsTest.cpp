// Units agree wherever a value is shown: a length on a page carries the unit its control view
// converts to, metric or inch as View > Inch sets it, and the printed and RTF reports give the
// device's number with the same unit (or the factor a page multiplies it by). One value reads
// alike on every page that shows it, in the reports and in the script.

#include "app/tests/AppFixture.h"

#include "app/AppConstants.h"
#include "pages/CDlgHandler.h"
#include "views/EwScaledCtrlVw.h"
#include "views/ScriptPrintMgr.h"

#include <QFile>

#include <map>
#include <typeinfo>

using namespace apptest;

namespace {

// The device types of the demo families and the folders of their reports; the MPT122 shows its
// speeds in cm/s where its family's other models show mm/s.
const std::pair<const char*, const char*> kTypes[] = {
    {"DXP73x", "DXP73x"}, {"MPT175", "MPT17x"}, {"MPT125", "MPT12x"}, {"MPT122", "MPT12x"},
    {"WQE755", "WQE755"}, {"KWR755", "KWR755"}};

QString withoutBlanks(const GwString& text)
{
    return QString::fromStdString(text.str()).remove(' ');
}

// The template line of a parameter: "  Reading distance near: $$LKX  1/100mm" for "LKX"; empty
// when the template has none.
GwString templateLine(const GwString& templatePath, const GwString& name)
{
    QFile report(templatePath.toQString());
    EXPECT_TRUE(report.open(QIODevice::ReadOnly)) << templatePath.str();
    const QString key = QString::fromStdString(("$$" + name).str());
    for (const QByteArray& raw : report.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        const int at = line.indexOf(key);
        if (at >= 0 && (at + key.size() == line.size() || line.at(at + key.size()) == ' '))
            return GwString(line.toStdString());
    }
    return {};
}

// "Reading distance near: $$LKX  1/100mm" -> {"LKX", "1/100mm"}: the unit each report line gives
// its parameter (empty when none), as the report writes it for the document's device (a unit may
// depend on the model), without blanks ("1/100 mm" is the same unit).
std::map<GwString, GwString> reportUnits(CDeviceDoc* doc, const GwString& templatePath)
{
    std::map<GwString, GwString> units;
    QFile report(templatePath.toQString());
    EXPECT_TRUE(report.open(QIODevice::ReadOnly)) << templatePath.str();
    for (const QByteArray& raw : report.readAll().split('\n')) {
        QString line = QString::fromLatin1(raw).trimmed();
        if (line.startsWith("\\par "))
            line = line.mid(5);
        const int key = line.indexOf(": $$");
        if (key < 0)
            continue;
        const QString rest = line.mid(key + 4);
        const int gap = rest.indexOf("  ");
        const GwString name(rest.left(gap < 0 ? rest.size() : gap).toStdString());
        const GwString unit = gap < 0 ? GwString()
                                      : doc->GetPrintMgr()->instantiate_line(doc->GetRepository(),
                                                                             doc->GetOperatingDataRepository(),
                                                                             GwString(rest.mid(gap + 2).toStdString()),
                                                                             GwString(), 0);
        units[name] = GwString(withoutBlanks(unit).toStdString());
    }
    return units;
}

// How a page shows a number: the factor it multiplies the device's number by, and the unit it
// writes beside it (none for a plain field); no factor for a control that shows no number.
struct Shown {
    GwString factor;
    GwString unit;
};
Shown shownAs(EwCtrlVw* ctrlVw)
{
    if (auto* number = dynamic_cast<EwScaledCtrlVw*>(ctrlVw))
        return {"x" + GwString::number(number->factor()), GwString()};
    if (auto* length = dynamic_cast<EwScaledEdtBtn*>(ctrlVw))
        return {"x1", GwString(withoutBlanks(length->GetUnitText()).toStdString())};
    return {typeid(*ctrlVw) == typeid(EwCtrlVw) ? GwString("x1") : GwString(), GwString()};
}

// The one page that shows a number otherwise by design: the KLARO page shows the output filter as
// the device holds it, where the reading pulse and OPC pages scale it by 10.
bool ownConversion(const GwString& page, const GwString& name)
{
    return page == "Edit KLARO Parameters" && name == "SZF";
}

class PageUnitsTest : public AppTest {};

}  // namespace

TEST_F(PageUnitsTest, LengthsShowOneUnitOnThePageAndInTheReports)
{
    startProgram();
    int lengths = 0;
    int scaled = 0;
    for (const auto& [type, family] : kTypes) {
        SCOPED_TRACE(type);
        gb_InitMgr->set_unit("METRIC");
        ASSERT_TRUE(doc()->SetDeviceType(type));
        ASSERT_TRUE(doc()->GetPrintMgr()->print_template().contains(GwString("/") + family + "/"));
        const std::map<GwString, GwString> printed = reportUnits(doc(), doc()->GetPrintMgr()->print_template());
        const std::map<GwString, GwString> rtf = reportUnits(doc(), doc()->GetPrintMgr()->rtf_template());
        std::map<GwString, std::pair<Shown, GwString>> seen;  // parameter: how a page showed it, that page
        for (GwView* view : *doc()->GetPageRoot()->GetPageList()) {
            auto* page = dynamic_cast<CDlgHandler*>(view);
            if (!page || !page->is_valid())
                continue;
            for (EwCtrlVw* ctrlVw : *page->GetCtrlArray()) {
                const GwString name = ctrlVw->DataBaseID();
                const GwString where = page->GetDialogName() + " " + name;
                if (!doc()->GetRepository()->GetTypePtr(name) || !printed.count(name))
                    continue;
                // Every page that shows the number shows it alike: multiplied by the same factor,
                // and in the same unit where two pages name one.
                gb_InitMgr->set_unit("METRIC");
                const Shown how = shownAs(ctrlVw);
                if (!how.factor.isEmpty() && !ownConversion(page->GetDialogName(), name)) {
                    auto& [first, firstPage] = seen.try_emplace(name, how, page->GetDialogName()).first->second;
                    const GwString pair = where + " and " + firstPage;
                    EXPECT_EQ(how.factor, first.factor) << pair.str();
                    if (!how.unit.isEmpty() && !first.unit.isEmpty()) {
                        EXPECT_EQ(how.unit, first.unit) << pair.str();
                    }
                    if (first.unit.isEmpty())
                        first.unit = how.unit;
                }
                // A number shown as the device holds it is reported so, not "x 10 ms".
                if (how.factor == "x1" && !ownConversion(page->GetDialogName(), name)) {
                    EXPECT_FALSE(printed.at(name).startsWith("x")) << where.str() << ": " << printed.at(name).str();
                }
                if (auto* number = dynamic_cast<EwScaledCtrlVw*>(ctrlVw)) {
                    ++scaled;
                    EXPECT_TRUE(printed.at(name).startsWith("x" + GwString::number(number->factor())))
                        << where.str() << ": " << printed.at(name).str();
                    continue;
                }
                auto* length = dynamic_cast<EwScaledEdtBtn*>(ctrlVw);
                GwCore* label = length ? page->child((ctrlVw->control()->id() + "_L").c_str()) : nullptr;
                if (!label)
                    continue;
                ++lengths;
                gb_InitMgr->set_unit("METRIC");
                page->lesen();
                const GwString metric = GwString(withoutBlanks(length->GetUnitText()).toStdString());
                EXPECT_EQ(label->text(), length->GetUnitText()) << where.str();
                EXPECT_EQ(printed.at(name), metric) << where.str();
                EXPECT_EQ(rtf.count(name) ? rtf.at(name) : GwString("(none)"), metric) << where.str();
                gb_InitMgr->set_unit("INCH");
                page->lesen();
                EXPECT_EQ(label->text(), length->GetUnitText()) << where.str();
                EXPECT_NE(label->text(), metric) << where.str();
            }
        }
    }
    gb_InitMgr->set_unit("METRIC");
    EXPECT_GT(lengths, 10);
    EXPECT_GT(scaled, 3);
}

namespace {

// One value of a device, read alike on its page, in both reports and in the script: the numbers
// whose unit follows the profile length, the model or a factor.
struct ValueCase {
    const char* what;
    const char* type;    // the device type of the document
    const char* family;  // the simulator's family; nullptr: offline, the value set in the document
    const char* page;
    const char* name;
    const char* device;    // the device's value
    const char* shown;     // what the page's field shows
    const char* label;     // its unit label; "" none
    const char* reported;  // what both reports give after the parameter's name (the blank after a key is its end)
};

std::ostream& operator<<(std::ostream& out, const ValueCase& c)
{
    return out << c.what;
}

const ValueCase kValueCases[] = {
    {"OpcNearestDistanceInCm", "DXP73x", "DXP73x", "Edit OPC", "OPA", "045", "45", "cm", "45 cm"},
    {"CodeNearestDistanceInCmOnAThreeDigitProfile", "DXP73x", "DXP73x", "Edit Code Conf", "OPA", "045", "45", "cm",
     "45 cm"},
    {"CodeNearestDistanceInMmOnAFourDigitProfile", "MPT175", "MPT17x", "Edit Code Conf", "OPA", "0450", "450", "mm",
     "450 mm"},
    {"ReadingTimeTimesTen", "DXP73x", "DXP73x", "Edit Reading Pulse", "LTX", "0050", "500", "ms", "50 x 10 ms"},
    {"GateTimeoutTimesTen", "DXP73x", "DXP73x", "Edit Reading Pulse", "LTT", "050", "500", "ms", "50 x 10 ms"},
    {"NearDistanceInHundredthsOfMm", "DXP73x", "DXP73x", "Edit Reading Conf", "LKX", "0120", "120", "1/100mm",
     "120 1/100mm"},
    {"ConveyorSpeedInMmPerSecond", "MPT125", "MPT12x", "Edit Reading Conf", "IPV", "0321", "321", "mm/s",
     "321 mm/s"},
    {"ObjectSpeedInMmPerSecond", "MPT125", "MPT12x", "Edit Device Conf", "IPO", "0321", "321", "mm/s", "321 mm/s"},
    {"ConveyorSpeedOfTheMPT122InCmPerSecond", "MPT122", nullptr, "Edit Reading Conf", "IPV", "0321", "321", "cm/s",
     "321 cm/s"},
    {"ObjectSpeedOfTheMPT122InCmPerSecond", "MPT122", nullptr, "Edit Device Conf", "IPO", "0321", "321", "cm/s",
     "321 cm/s"},
};

class ValueReadsAlikeTest : public DeviceAppTest, public ::testing::WithParamInterface<ValueCase> {
protected:
    // The parameter's line of the report, as the report writes it for the document.
    GwString reportLine(const GwString& templatePath, const GwString& name) const
    {
        GwString line = templateLine(templatePath, name);
        if (line.startsWith("\\par "))
            line = line.mid(5);
        return doc()->GetPrintMgr()->instantiate_line(doc()->GetRepository(), doc()->GetOperatingDataRepository(),
                                                      line, GwString(), 0);
    }

    // The parameter's line of a script saved now: "OPA=045".
    GwString scriptLine(const GwString& name)
    {
        GwTest::queue_file(path("values.scl"));
        EXPECT_EQ(doc()->SaveAsFile(), 1);
        QFile script(path("values.scl").toQString());
        EXPECT_TRUE(script.open(QIODevice::ReadOnly));
        for (const QByteArray& raw : script.readAll().split('\n'))
            if (raw.startsWith(QByteArray::fromStdString((name + "=").str())))
                return GwString(raw.trimmed().toStdString());
        return "(none)";
    }
};

}  // namespace

TEST_P(ValueReadsAlikeTest, OnThePageInTheReportsAndTheScript)
{
    const ValueCase& c = GetParam();
    if (c.family) {
        startDevice(c.family);
        m_server->withDevice([&](sim::SimDevice& d) { d.setValue(c.name, c.device); });
    }
    writeIni({});
    gb_InitMgr->set_unit("METRIC");
    startProgram();
    if (c.family) {
        ASSERT_TRUE(doc()->ConnectAndUpload());
        ASSERT_EQ(doc()->GetInterface()->GetDeviceName(), c.type);
    } else {
        ASSERT_TRUE(doc()->SetDeviceType(c.type));
        ASSERT_TRUE(doc()->GetRepository()->set_value(c.name, c.device, true));
        doc()->GetRepository()->ResetChanged();
    }

    doc()->GetPageRoot()->ShowDialog(c.page);
    CDlgHandler* page = doc()->GetPageRoot()->FindPageByName(c.page);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->child(c.name), nullptr);
    EXPECT_EQ(page->child(c.name)->text(), c.shown);
    GwCore* label = page->child((GwString(c.name) + "_L").c_str());
    EXPECT_EQ(label ? label->text() : GwString(), c.label);

    for (const GwString& templatePath : {doc()->GetPrintMgr()->print_template(), doc()->GetPrintMgr()->rtf_template()}) {
        const GwString line = reportLine(templatePath, c.name);
        EXPECT_TRUE(line.endsWith(GwString(": ") + c.reported)) << templatePath.str() << ": " << line.str();
    }
    EXPECT_EQ(scriptLine(c.name), GwString(c.name) + "=" + c.device);

    // Looking changed nothing: a download leaves the device as it was.
    EXPECT_EQ(doc()->GetRepository()->HasChanged(), 0);
    if (c.family) {
        GwTest::answer_dialog(app::kDownloadModeDialog, app::kAnswerPermanent);
        EXPECT_TRUE(doc()->Download());
        EXPECT_EQ(simValue(c.name), c.device);
        EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Units, ValueReadsAlikeTest, ::testing::ValuesIn(kValueCases),
                         [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.what); });
