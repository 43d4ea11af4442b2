// What the demo pages say a value is, as the user reads it after the program's start-up: the
// entries of counted groups carry their number or letter, two parameters of one name tell which is
// which, lists show what their values mean rather than the device's codes, and a number shown
// multiplied carries its unit.

#include "app/tests/AppFixture.h"

#include "kit/GwQt.h"
#include "pages/CDlgHandler.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QStringList>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace apptest;

namespace {

class PageLabelsTest : public AppTest {
protected:
    // The widget's text; a list's items as it shows them, joined by "|".
    static QString shown(GwCore* c)
    {
        if (auto* combo = qobject_cast<QComboBox*>(c->widget())) {
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            return items.join('|');
        }
        return GwToQString(c->text());
    }
};

struct LabelCase {
    const char* type;
    const char* page;
    const char* widget;
    const char* shows;
};

const LabelCase kLabels[] = {
    // The autofocus modes without a name of their own are named by their number.
    {"DXP73x", "Edit Reading Conf", "AFM",
     "Manual|Automatic|Mode 2|Focus trigger|Mode 4|Mode 5|Mode 6|Mode 7|Mode 8|Mode 9"},
    {"MPT175", "Edit Reading Conf", "AFM",
     "Manual|Automatic|Mode 2|Focus trigger|Mode 4|Mode 5|Mode 6|Mode 7|Mode 8|Mode 9"},
    // Match codes: the code type of each entry, what a match needs and what a mismatch does.
    {"DXP73x", "Edit Match Codes", "H_MC1", "Code type"},
    {"DXP73x", "Edit Match Codes", "CaI", "2/5 interleaved|Code 39|Code 128|EAN/UPC"},
    {"DXP73x", "Edit Match Codes", "CjI", "2/5 interleaved|Code 39|Code 128|EAN/UPC"},
    {"DXP73x", "Edit Match Codes", "CVI", "Any code|Same code type|Same length|Same type and length"},
    {"DXP73x", "Edit Match Codes", "L_CVJ", "On mismatch"},
    {"DXP73x", "Edit Match Codes", "CVJ", "Output only|Block the output|Stop the device"},
    // The second byte of CAN inputs holds the inputs 9 to 16.
    {"DXP73x", "Edit CAN Inputs", "L_CNR", "CAN inputs 9 to 16"},
    {"DXP73x", "Edit CAN Inputs", "CNR/1", "9"},
    {"DXP73x", "Edit CAN Inputs", "CNR/128", "16"},
    {"DXP73x", "Edit CAN Inputs", "CNQ/128", "8"},
    // Sensor inputs "Ia" and "Ib" are the inputs 10 and 11.
    {"DXP73x", "Edit Sensor Inputs", "L_I9F", "Trigger function 9"},
    {"DXP73x", "Edit Sensor Inputs", "L_IaF", "Trigger function 10"},
    {"DXP73x", "Edit Sensor Inputs", "L_IbP", "Input position 11"},
    // The sorting entries by their letters.
    {"DXP73x", "Edit Match Code Sorting", "L_SaS", "Sorting mode a"},
    {"DXP73x", "Edit Match Code Sorting", "L_SbS", "Sorting mode b"},
    {"DXP73x", "Edit Match Code Sorting", "L_SbR", "Sorting direction b"},
    // Two trigger delays on one page.
    {"DXP73x", "Edit Device Conf", "L_LTB", "Trigger delay (reading gate)"},
    {"DXP73x", "Edit Device Conf", "L_ROU", "Trigger delay (result outputs)"},
    // Two conveyor speeds of the camera readers, each named by where it belongs.
    {"MPT175", "Edit Quickstart", "L_IPV", "Conveyor speed (reading)"},
    {"MPT175", "Edit Reading Conf", "L_IPV", "Conveyor speed (reading)"},
    {"MPT175", "Edit Device Conf", "L_IPO", "Conveyor speed (device)"},
    {"MPT125", "Edit Quickstart", "L_IPV", "Conveyor speed (reading)"},
    {"MPT125", "Edit Device Conf", "L_IPO", "Conveyor speed (device)"},
    // The Data Matrix page's code type is the one auto-setup found.
    {"MPT175", "Edit Data Matrix", "L_TDwL", "Auto-setup code type"},
};

// The child by its path of names below the page ("CNR/1").
GwCore* childAt(GwCore* page, const char* path)
{
    GwCore* at = page;
    for (const QString& name : QString(path).split('/'))
        at = at ? at->child(name.toStdString().c_str()) : nullptr;
    return at;
}

}  // namespace

TEST_F(PageLabelsTest, PagesSayWhatAValueIs)
{
    startProgram();
    for (const LabelCase& c : kLabels) {
        SCOPED_TRACE(std::string(c.type) + " " + c.page + " " + c.widget);
        ASSERT_TRUE(doc()->SetDeviceType(c.type));
        doc()->GetPageRoot()->ShowDialog(c.page);
        CDlgHandler* page = doc()->GetPageRoot()->FindPageByName(c.page);
        ASSERT_NE(page, nullptr);
        GwCore* widget = childAt(page->dialog(), c.widget);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->is_shown());
        EXPECT_EQ(shown(widget).toStdString(), c.shows);
    }
}

// Two parameters of one page never share a label: the user could not tell which is which. A group
// of the page (a parameter set in a frame of its own, titled) names its members apart from the
// other groups'.
TEST_F(PageLabelsTest, NoPageNamesTwoValuesAlike)
{
    startProgram();
    int pages = 0;
    std::vector<std::string> twice;
    for (const char* type : {"DXP73x", "MPT175", "MPT125", "WQE755", "KWR755"}) {
        ASSERT_TRUE(doc()->SetDeviceType(type));
        for (GwView* view : *doc()->GetPageRoot()->GetPageList()) {
            auto* p = dynamic_cast<CDlgHandler*>(view);
            if (!p || !p->is_valid() || !p->child("BODY"))
                continue;
            ++pages;
            GwCore* body = p->child("BODY");
            std::map<std::pair<GwCore*, std::string>, std::string> labelled;  // group and text -> label
            body->walk_through_children([&](GwCore* c) {
                const std::string id = c->id().str();
                if (!c->is_a(GwKind::Label) || !id.starts_with("L_") || c->text().isEmpty() || !c->is_visible())
                    return;
                GwCore* group = c;
                while (group->parent() && group->parent() != body)
                    group = group->parent();
                const std::string text = c->text().str();
                if (auto [at, added] = labelled.emplace(std::pair{group == c ? body : group, text}, id); !added)
                    twice.push_back(std::string(type) + " " + p->GetDialogName().str() + ": \"" + text + "\" names " +
                                    at->second + " and " + id);
            });
        }
    }
    EXPECT_GT(pages, 70);
    EXPECT_EQ(twice, std::vector<std::string>{});
}

// One parameter's radio group names its values alike on every page of a family that shows it: two
// words for one value would leave the user to guess whether the pages mean the same.
TEST_F(PageLabelsTest, ARadioGroupNamesItsValuesAlikeOnEveryPage)
{
    startProgram();
    std::vector<std::string> unlike;
    for (const char* type : {"DXP73x", "MPT175", "MPT125", "WQE755", "KWR755"}) {
        ASSERT_TRUE(doc()->SetDeviceType(type));
        std::map<std::string, std::pair<std::string, std::string>> first;  // group -> its buttons, page
        for (GwView* view : *doc()->GetPageRoot()->GetPageList()) {
            auto* p = dynamic_cast<CDlgHandler*>(view);
            if (!p || !p->is_valid() || !p->child("BODY"))
                continue;
            const std::string page = p->GetDialogName().str();
            p->child("BODY")->walk_through_children([&](GwCore* group) {
                if (!group->is_a(GwKind::RadioContainer))
                    return;
                std::string buttons;  // "0=Fixed 1=Encoder"
                group->walk_through_children([&](GwCore* c) {
                    if (c->is_a(GwKind::RadioToggle))
                        buttons += c->id().str() + "=" + c->text().str() + " ";
                });
                const auto [at, added] = first.emplace(group->id().str(), std::pair{buttons, page});
                if (!added && at->second.first != buttons)
                    unlike.push_back(std::string(type) + " " + group->id().str() + ": " + at->second.second + " \"" +
                                     at->second.first + "\", " + page + " \"" + buttons + "\"");
            });
        }
    }
    EXPECT_EQ(unlike, std::vector<std::string>{});
}
