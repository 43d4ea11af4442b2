// What a user sees of a long step: File > Open of a script shows "Reading the script file:" over
// the middle of the main window, painted while the script is read, and the box is gone after it.

#include "AppFixture.h"

#include "kit/GwMessageBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

using namespace apptest;

namespace {

// Every paint of the information box: its text, where it lay and where the main window lay.
class BoxPaints : public QObject {
public:
    struct Paint {
        GwString text;
        QRect box;
        QRect window;
    };

    BoxPaints(GwMessageBox* box, QWidget* window) : m_box(box), m_window(window)
    {
        m_box->widget()->installEventFilter(this);
    }
    ~BoxPaints() override { m_box->widget()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == m_box->widget())
            paints.push_back({m_box->message(), m_box->widget()->frameGeometry(), m_window->frameGeometry()});
        return QObject::eventFilter(watched, event);
    }

    std::vector<Paint> paints;

private:
    GwMessageBox* m_box;
    QWidget* m_window;
};

class ProgressWindowTest : public AppTest {};

}  // namespace

TEST_F(ProgressWindowTest, OpeningAScriptPaintsItsProgressBoxCentredOverTheMainWindow)
{
    writeIni({.askForSave = false});
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    GwTest::queue_file(path("mine.scl"));
    ASSERT_EQ(doc()->SaveAsFile(), 1);
    QWidget* window = m_frame->window()->widget();
    window->move(170, 90);  // anywhere but the screen's corner
    QCoreApplication::processEvents();

    GwMessageBox* box = ErrorHandler::info_box();
    ASSERT_NE(box, nullptr);
    BoxPaints watch(box, window);
    GwTest::queue_file(path("mine.scl"));
    EXPECT_GT(doc()->ReadFromFile(child("OPEN")), 0);

    const GwString reading = ErrorHandler::warning(8);
    const auto paint = std::find_if(watch.paints.begin(), watch.paints.end(),
                                    [&](const BoxPaints::Paint& p) { return p.text.startsWith(reading); });
    ASSERT_NE(paint, watch.paints.end()) << "the box was never painted with \"" << reading.str() << "\"";
    EXPECT_TRUE(paint->text.contains(path("mine.scl")));
    EXPECT_TRUE(paint->window.contains(paint->box));
    EXPECT_LE(std::abs(paint->box.center().x() - paint->window.center().x()), 1);
    EXPECT_LE(std::abs(paint->box.center().y() - paint->window.center().y()), 1);
    EXPECT_FALSE(box->widget()->isVisible());  // hidden once the script is read
}
