// The page classes against the demo families' generated dialogs: the pages ported from the
// binding table bind exactly its rows, and every widget of a generated dialog that names a
// profile parameter (by its name or its help id) is bound by its page.

#include "app/tests/AppFixture.h"
#include "platform/testing/TestPaths.h"

#include "core/EwRepository.h"
#include "pages/CDlgHandler.h"
#include "views/EwComboBox.h"
#include "views/EwNumberViews.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwSpinButton.h"
#include "views/EwSpreadViews.h"
#include "views/EwToggle.h"

#include <QFile>

#include <map>
#include <set>
#include <typeindex>

using namespace apptest;

namespace {

// The device types of the families whose page dialogs are generated.
constexpr const char* kBoundTypes[] = {"DXP73x", "MPT175", "MPT125", "WQE755", "KWR755"};
// The pages that bound the binding table's rows before they had classes of their own.
constexpr const char* kPortedPages[] = {"Edit Auto Focus",      "Edit Auto Focus Limits", "Edit Auto Focus Optimizations",
                                        "Edit Reading Conf",    "Edit Reading Pulse",     "Edit Host Conf",
                                        "Edit Data Conf",       "Edit Code Properties",   "Edit Network"};
// Generated widgets that name a parameter without being bound by their page.
// The code verification's add and remove buttons name their list through the help id.
const std::set<GwString> kUnboundParameterWidgets = {"ADD_MJC", "REMOVE_MJC", "ADD_MOC", "REMOVE_MOC"};

std::type_index classOfShape(const GwString& shape)
{
    static const std::map<GwString, std::type_index> classes = {
        {"P", typeid(EwCtrlVw)},         {"R", typeid(EwRadioCont)},    {"T", typeid(EwToggle)},
        {"C", typeid(EwComboBox)},       {"S", typeid(EwSpinButton)},   {"D", typeid(EwComboDotList)},
        {"SE", typeid(EwScaledEdtBtn)},  {"SE100", typeid(EwScaledEdtBtn)}, {"SEV", typeid(EwScaledEdtBtn)}, {"SC10", typeid(EwScaledCtrlVw)},
        {"SPL", typeid(EwSplittedCtrlVw)}, {"SL", typeid(EwSliderCont)},
        {"CA", typeid(EwComboBoxArray)}, {"CH", typeid(EwChainedLabel)},
    };
    const auto it = classes.find(shape);
    return it == classes.end() ? std::type_index(typeid(void)) : it->second;
}

// "Dialog: widgets shape; ..." of data/tools/pagebindings.txt: per dialog its (widget, shape) rows.
std::map<GwString, std::vector<std::pair<GwString, GwString>>> bindingTable()
{
    std::map<GwString, std::vector<std::pair<GwString, GwString>>> table;
    QFile file(testpaths::Join(DXP_SOURCE_DIR, "/data/tools/pagebindings.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QString dialog = line.section(": ", 0, 0);
        for (const QString& row : line.section(": ", 1).split("; ")) {
            const QString widgets = row.section(' ', 0, 0);
            QString shape = row.section(' ', 1, 1);
            if (widgets == "+AddItems")
                continue;
            for (const QString& widget : widgets.split(',')) {
                const QString name = widget.section(':', 0, 0);
                const QString own = widget.section(':', 1, 1);
                table[GwString(dialog.toStdString())].emplace_back(GwString(name.toStdString()),
                                                                   GwString((own.isEmpty() ? shape : own).toStdString()));
            }
        }
    }
    return table;
}

class PageBindingsTest : public AppTest {
protected:
    CDlgHandler* page(const char* name) const { return doc()->GetPageRoot()->FindPageByName(name); }
};

}  // namespace

TEST_F(PageBindingsTest, PortedPagesBindTheRowsOfTheTableInOrder)
{
    startProgram();
    const auto table = bindingTable();
    int compared = 0;
    for (const char* type : kBoundTypes) {
        ASSERT_TRUE(doc()->SetDeviceType(type)) << type;
        for (const char* name : kPortedPages) {
            CDlgHandler* p = page(name);
            if (!p || !p->is_valid())
                continue;
            std::vector<std::pair<GwString, std::type_index>> expected;
            std::set<GwString> listed;
            for (const auto& [widget, shape] : table.at(name)) {
                GwCore* w = p->child(widget.c_str());
                // A chained label is the output preview's; the same widget elsewhere is plain.
                GwCore* preview = p->child("ChainedFormat");
                const bool inPreview = w && preview && w->parent() == preview;
                if (!w || (shape == "CH") != inPreview || !listed.insert(widget).second)
                    continue;
                // The preview's place of the code content stands for no parameter: it is not stored.
                if (inPreview && !doc()->GetRepository()->GetTypePtr(widget))
                    continue;
                expected.emplace_back(widget, classOfShape(shape));
            }
            std::vector<std::pair<GwString, std::type_index>> bound;
            for (EwCtrlVw* ctrlVw : *p->GetCtrlArray())
                bound.emplace_back(ctrlVw->control()->id(), std::type_index(typeid(*ctrlVw)));
            EXPECT_EQ(bound, expected) << type << " " << name;
            compared += static_cast<int>(bound.size());
        }
    }
    EXPECT_GT(compared, 40);
}

TEST_F(PageBindingsTest, EveryGeneratedWidgetNamingAParameterIsBoundByItsPage)
{
    startProgram();
    for (const char* type : kBoundTypes) {
        ASSERT_TRUE(doc()->SetDeviceType(type)) << type;
        EwRepository* repository = doc()->GetRepository();
        auto namesParameter = [&](GwCore* w) {
            if (repository->GetTypePtr(w->id()))
                return true;
            const GwString help = w->help_id();
            if (help.isEmpty())
                return false;
            for (int i = 0; i < help.fieldCount(";"); ++i)
                if (!repository->GetTypePtr(help.field(i, ";")))
                    return false;
            return true;
        };
        int checked = 0;
        for (GwView* view : *doc()->GetPageRoot()->GetPageList()) {
            auto* p = dynamic_cast<CDlgHandler*>(view);
            if (!p || !p->is_valid())
                continue;
            std::set<const GwCore*> bound;
            for (EwCtrlVw* ctrlVw : *p->GetCtrlArray())
                bound.insert(ctrlVw->control());
            // A part of the dialog the page hid for the model (the calibration step of a camera
            // without the lens option) is no part of the page.
            auto hiddenByPage = [&](const GwCore* w) {
                for (const GwCore* up = w; up && up != p->dialog(); up = up->parent())
                    if (!up->is_visible())
                        return true;
                return false;
            };
            p->dialog()->walk_through_children([&](GwCore* w) {
                if (w->id().isEmpty() || !namesParameter(w) || kUnboundParameterWidgets.count(w->id()) ||
                    hiddenByPage(w))
                    return;
                // A widget inside a bound container belongs to that container's view.
                for (const GwCore* up = w; up; up = up->parent())
                    if (bound.count(up))
                        return (void)++checked;
                ADD_FAILURE() << type << " " << p->GetDialogName().str() << ": " << w->id().str() << " is not bound";
            });
        }
        EXPECT_GT(checked, 3) << type;
    }
}

// Every widget the user may see on a generated page lies inside the page's body: nothing is cut
// off at its right or bottom edge (a unit beside a field of the second column once stuck out).
TEST_F(PageBindingsTest, EveryWidgetOfAGeneratedPageLiesInsideThePage)
{
    startProgram();
    int checked = 0;
    for (const char* type : kBoundTypes) {
        ASSERT_TRUE(doc()->SetDeviceType(type)) << type;
        for (GwView* view : *doc()->GetPageRoot()->GetPageList()) {
            auto* p = dynamic_cast<CDlgHandler*>(view);
            GwCore* body = p && p->is_valid() ? p->child("BODY") : nullptr;
            if (!body)
                continue;
            const GwRectangle page = body->rectangle();
            body->walk_through_children([&](GwCore* w) {
                int left = 0;
                int top = 0;
                for (const GwCore* up = w; up && up != body; up = up->parent()) {
                    if (!up->is_visible())
                        return;  // hidden by the page for the model
                    left += up->rectangle().x;
                    top += up->rectangle().y;
                }
                const GwRectangle own = w->rectangle();
                ++checked;
                EXPECT_TRUE(left >= 0 && top >= 0 && left + own.width <= page.width && top + own.height <= page.height)
                    << type << " " << p->GetDialogName().str() << ": " << w->id().str() << " at " << left << ","
                    << top << " " << own.width << "x" << own.height << " on " << page.width << "x" << page.height;
            });
        }
    }
    EXPECT_GT(checked, 500);
}
