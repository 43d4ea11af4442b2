// Units agree wherever a value is shown: a length on a page carries the unit its control view
// converts to, metric or inch as View > Inch sets it, and the printed and RTF reports give the
// device's number with the same unit (or the factor a page multiplies it by).

#include "app/tests/AppFixture.h"

#include "pages/CDlgHandler.h"
#include "views/EwScaledCtrlVw.h"

#include <QFile>

#include <map>

using namespace apptest;

namespace {

// The device types of the demo families and the folders of their reports.
const std::pair<const char*, const char*> kTypes[] = {
    {"DXP73x", "DXP73x"}, {"MPT175", "MPT17x"}, {"MPT125", "MPT12x"}, {"WQE755", "WQE755"}, {"KWR755", "KWR755"}};

// "Reading distance near: $$LKX  1/100mm" -> {"LKX", "1/100mm"}: the unit each report line gives
// its parameter (empty when none), without blanks ("1/100 mm" is the same unit).
std::map<GwString, GwString> reportUnits(const char* family, const char* file)
{
    std::map<GwString, GwString> units;
    QFile report(QString::fromStdString((kDataDir + "/DevDescr/" + family + "/" + file).str()));
    EXPECT_TRUE(report.open(QIODevice::ReadOnly)) << family << "/" << file;
    for (const QByteArray& raw : report.readAll().split('\n')) {
        QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith("\\par "))
            line = line.mid(5);
        const int key = line.indexOf(": $$");
        if (key < 0)
            continue;
        const QString rest = line.mid(key + 4);
        const int gap = rest.indexOf("  ");
        if (gap < 0)
            units[GwString(rest.toStdString())] = GwString();
        else
            units[GwString(rest.left(gap).toStdString())] = GwString(rest.mid(gap + 2).remove(' ').toStdString());
    }
    return units;
}

// The code settings page shows "OPA" in cm or mm by the length the family's profile gives it; the
// reports take one unit for it from the family's pages.
const char* const kUnitByProfileLength = "OPA";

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
        const std::map<GwString, GwString> printed = reportUnits(family, "prt_000.tpl");
        const std::map<GwString, GwString> rtf = reportUnits(family, "rtf_000.tpl");
        for (GwView* view : *doc()->GetPageRoot()->GetPageList()) {
            auto* page = dynamic_cast<CDlgHandler*>(view);
            if (!page || !page->is_valid())
                continue;
            for (EwCtrlVw* ctrlVw : *page->GetCtrlArray()) {
                const GwString name = ctrlVw->DataBaseID();
                const GwString where = page->GetDialogName() + " " + name;
                if (!doc()->GetRepository()->GetTypePtr(name) || !printed.count(name) || name == kUnitByProfileLength)
                    continue;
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
                const GwString metric = GwString(QString::fromStdString(length->GetUnitText().str()).remove(' ').toStdString());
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
