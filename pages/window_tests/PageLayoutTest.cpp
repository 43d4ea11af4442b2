// Every page of every demo family as the user sees it after the program's start-up: shown in its
// tab, nothing overlaps, nothing lies outside the page, every text fits its widget in the installed
// font, and every choice says what it means. A page larger than the tab area keeps its size and
// the area scrolls.

#include "app/tests/AppFixture.h"
#include "app/tests/ControlLayout.h"

#include "core/EwRepository.h"
#include "core/EwType.h"
#include "kit/GwClock.h"
#include "pages/CDlgHandler.h"

#include <QImage>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

using namespace apptest;

namespace {

// The device types of the families whose page dialogs are generated; the lens model moves parts
// of its pages.
constexpr const char* kDemoTypes[] = {"DXP73x", "MPT175", "MPT172-3L", "MPT125", "WQE755", "KWR755"};

bool isBareNumber(const GwString& text)
{
    static const QRegularExpression digits("^[0-9]+$");
    return digits.match(GwToQString(text)).hasMatch();
}

class PageLayoutTest : public AppTest {
protected:
    // Whether a radio or check box showing a bare number stands for a number: the parameter's
    // own display text, a parameter without codes, or a bit of a byte shown as numbered boxes.
    bool numberMeansItself(GwCore* box) const
    {
        GwCore* group = box->parent();
        EwRepository* repository = doc()->GetRepository();
        EwType* type = group ? repository->GetTypePtr(group->id()) : nullptr;
        if (!type && group && !group->help_id().isEmpty())
            type = repository->GetTypePtr(group->help_id());
        if (!type)
            return false;
        if (box->is_a(GwKind::Toggle))
            return true;  // the bits of a byte, numbered
        return !type->Enumeration() || type->Mapping();
    }

    // Every problem of one container of the page, its children's and theirs.
    void check(GwCore* container, const std::string& where, std::vector<std::string>& problems, int& controls)
    {
        checkLayout(container, where, problems, controls, [&](GwCore* c, const std::string& name) {
            if ((c->is_a(GwKind::RadioToggle) || c->is_a(GwKind::Toggle)) && isBareNumber(c->text()) &&
                !numberMeansItself(c))
                problems.push_back(name + " shows the bare code \"" + c->text().str() + "\"");
        });
    }
};

}  // namespace

TEST_F(PageLayoutTest, EveryPageOfEveryDemoFamilyIsReadableAsShown)
{
    startProgram();
    int pages = 0;
    int controls = 0;
    std::vector<std::string> problems;
    for (const char* type : kDemoTypes) {
        ASSERT_TRUE(doc()->SetDeviceType(type)) << type;
        for (GwView* view : *doc()->GetPageRoot()->GetPageList()) {
            auto* p = dynamic_cast<CDlgHandler*>(view);
            if (!p || !p->is_valid() || !p->child("BODY"))
                continue;
            doc()->GetPageRoot()->ShowDialog(p->GetDialogName());
            GwCore* body = p->child("BODY");
            if (!body->is_visible() || !body->widget()->isVisible())
                continue;  // a page without a tree entry is never shown
            ++pages;
            check(body, std::string(type) + " " + p->GetDialogName().str() + ": ", problems, controls);
        }
    }
    EXPECT_GE(pages, 70);
    EXPECT_GT(controls, 1500);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:" << listed(problems);
}

// A page taller or wider than the tab area keeps its size: the area scrolls to its far corner.
TEST_F(PageLayoutTest, ATabAreaSmallerThanItsPageScrolls)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    doc()->GetPageRoot()->ShowDialog("Edit Result Outputs");
    CDlgHandler* p = doc()->GetPageRoot()->FindPageByName("Edit Result Outputs");
    ASSERT_NE(p, nullptr);
    GwCore* body = p->child("BODY");
    ASSERT_NE(body, nullptr);
    QScrollArea* area = nullptr;
    for (QWidget* up = body->widget(); up && !area; up = up->parentWidget())
        area = qobject_cast<QScrollArea*>(up);
    ASSERT_NE(area, nullptr);
    m_frame->window()->resize(500, 400);
    GwProcessEvents();
    const GwRectangle page = body->rectangle();
    EXPECT_EQ(body->widget()->size(), QSize(page.width, page.height));
    EXPECT_LT(area->viewport()->height(), page.height);
    ASSERT_TRUE(area->verticalScrollBar()->isVisible());
    // The page's last row comes into view.
    GwCore* last = p->child("EXI8");
    ASSERT_NE(last, nullptr);
    area->ensureWidgetVisible(last->widget());
    const QRect shown(last->widget()->mapTo(area->viewport(), QPoint(0, 0)), last->widget()->size());
    EXPECT_TRUE(area->viewport()->rect().intersects(shown));
}

// Three pages drawn as the user sees them: where the layout puts a control, the picture is not
// the page's empty background.
TEST_F(PageLayoutTest, PagesDrawTheirControlsWhereTheLayoutPutsThem)
{
    startProgram();
    const struct {
        const char* type;
        const char* page;
        std::vector<const char*> controls;
    } cases[] = {
        {"DXP73x", "Edit Code Conf", {"COaA", "COjA", "SZV", "Edit1DCodes"}},
        {"DXP73x", "Edit Device Conf", {"L_MSB", "MSB", "PAS", "L_CVR"}},
        {"MPT175", "Edit Quickstart", {"MPT_LOGO"}},
    };
    const QString dir = QString::fromStdString(path("").str());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.page);
        ASSERT_TRUE(doc()->SetDeviceType(c.type));
        doc()->GetPageRoot()->ShowDialog(c.page);
        CDlgHandler* p = doc()->GetPageRoot()->FindPageByName(c.page);
        ASSERT_NE(p, nullptr);
        QWidget* body = p->child("BODY")->widget();
        const QImage image = body->grab().toImage();
        ASSERT_TRUE(image.save(dir + "/" + QString(c.page).replace(' ', '_') + ".png"));
        const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
        for (const char* name : c.controls) {
            GwCore* control = p->child(name);
            ASSERT_NE(control, nullptr) << name;
            const QRect r(control->widget()->mapTo(body, QPoint(0, 0)), control->widget()->size());
            int drawn = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    drawn += image.rect().contains(x, y) && image.pixel(x, y) != background;
            EXPECT_GT(drawn, r.width() * r.height() / 50) << name << " is empty background";
        }
    }
}
