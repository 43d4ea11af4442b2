#pragma once
// What the wizard tests share: the device-function window of the program, opened from the Tools
// entry or made as the document makes it, an entry of its execute button chosen, and a user who
// answers the wizard's messages: each step waits for a message text, then presses a button (or
// hides the window).

#include "ToolsFixture.h"

#include "app/CallbackTables.h"
#include "core/ErrorHandler.h"
#include "kit/GwClock.h"
#include "tools/CFuncHnd.h"
#include "tools/Pause.h"

#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <string_view>

namespace toolstest {

inline GwString info(unsigned number) { return ErrorHandler::GetInfStr(number); }

// The telegrams the device received, in order, and the filters the wizard tests read them through.
using Sent = std::vector<std::string>;

template <class Keep>
Sent sentWhere(const Sent& all, Keep keep)
{
    Sent kept;
    std::copy_if(all.begin(), all.end(), std::back_inserter(kept), keep);
    return kept;
}
inline Sent without(const Sent& all, const std::string& dropped)
{
    return sentWhere(all, [&](const std::string& t) { return t != dropped; });
}
inline Sent startingWith(const Sent& all, const std::string& head)
{
    return sentWhere(all, [&](const std::string& t) { return t.rfind(head, 0) == 0; });
}
inline bool sentAny(const Sent& all, const std::string& head)
{
    return !startingWith(all, head).empty();
}

// The user at the window: a step waits for its text in the message area (any text when empty),
// then presses its button, or hides the window ("HIDE").
struct UserStep {
    GwString text;
    const char* button;
    std::function<bool()> when = nullptr;  // and only once this holds
};
inline constexpr const char* kHide = "HIDE";

class WizardTest : public PauselessToolsTest {
protected:
    void TearDown() override
    {
        m_user.stop();
        PauselessToolsTest::TearDown();
    }

    void connectTo(const std::string& family, std::vector<std::pair<std::string, std::string>> members = {})
    {
        startDevice(family, std::move(members));
        if (HasFatalFailure())
            return;
        writeIni({.immediateConnect = true});
        startProgram();
        ASSERT_TRUE(doc()->ChangeCom());
        // The network controller says so: state 1.
        ASSERT_EQ(doc()->GetInterface()->ConnectionState(), family == "WQE755" ? 1 : 2);
        CDlgHandler::ResetCommandHandler();
        mark();
    }

    // The window as the document makes it, with this device interface and parameter text.
    std::unique_ptr<CFuncHnd> makeWindow(const GwString& parameter = GwString(), CDevRepoIf* device = nullptr)
    {
        return std::make_unique<CFuncHnd>("DeviceFunctions", "dxpmain.cgw", g_MainFuncDesc, ErrorHandler::GetParent(),
                                          doc()->GetConnection(), device ? device : doc()->GetInterface(),
                                          doc()->GetRepository(), GwCallback(), parameter);
    }

    // Opens the window, chooses the entry with the user's steps, and closes the window when the
    // wizard has ended (unless a step hid it). The traffic is marked when the window shows.
    unsigned runEntry(CFuncHnd& window, const char* entry, std::vector<UserStep> steps)
    {
        GwTest::script_dialog("DeviceFunctions", [&](GwCore* d) {
            mark();
            m_user.start(d, std::move(steps));
            GwCore* item = d->child("ID_EXECUTE") ? d->child("ID_EXECUTE")->child(entry) : nullptr;
            EXPECT_NE(item, nullptr) << entry;
            if (item)
                GwTest::click(item);
            m_bLeftSteps = m_user.left();
            m_user.stop();
            if (d->is_visible())
                d->hide();
        });
        window.dialog()->go();
        settle();
        return window.ResultMask();
    }

    // Through the Tools entry, as the user opens it; the opener's questions answered as queued.
    void runFromTools(const char* entry, std::vector<UserStep> steps)
    {
        GwCore* tools = m_frame->window()->child("TOOLS_DEVICE_FUNCTIONS");
        ASSERT_NE(tools, nullptr);
        GwTest::script_dialog("DeviceFunctions", [&](GwCore* d) {
            mark();
            m_user.start(d, std::move(steps));
            if (GwCore* item = d->child("ID_EXECUTE")->child(entry))
                GwTest::click(item);
            m_bLeftSteps = m_user.left();
            m_user.stop();
            if (d->is_visible())
                d->hide();
        });
        ASSERT_TRUE(GwTest::click(tools));
        settle();
    }

    // The last telegrams may still be on their way to the simulator.
    void settle()
    {
        std::size_t before = 0;
        do {
            before = telegrams().size();
            GwWaitFor(nullptr, 100);
        } while (telegrams().size() != before);
    }

    std::string dump() { return m_server->dumpState(); }
    // The device has seen the telegram since the mark: a wait for its reply has begun.
    std::function<bool()> received(const std::string& telegram)
    {
        return [this, telegram] {
            const auto all = sent();
            return std::find(all.begin(), all.end(), telegram) != all.end();
        };
    }
    std::string channel()
    {
        const std::string state = dump();
        const auto at = state.find("channel=");
        return state.substr(at + 8, state.find('\n', at) - at - 8);
    }

    class User {
    public:
        void start(GwCore* dialog, std::vector<UserStep> steps)
        {
            m_dialog = dialog;
            shown.clear();
            m_steps.assign(steps.begin(), steps.end());
            m_timer = std::make_unique<QTimer>();
            QObject::connect(m_timer.get(), &QTimer::timeout, [this] { poll(); });
            m_timer->start(10);
        }
        void stop() { m_timer.reset(); }
        std::size_t left() const { return m_steps.size(); }
        // The texts the message area showed, in order, each once.
        std::vector<GwString> shown;

    private:
        void poll()
        {
            GwCore* msg = m_dialog->child("ID_MSG");
            if (!msg)
                return;
            if (msg->is_visible() && (shown.empty() || shown.back() != msg->text()))
                shown.push_back(msg->text());
            if (m_steps.empty())
                return;
            const UserStep step = m_steps.front();

            if ((!step.text.isEmpty() && msg->text() != step.text) || (step.when && !step.when()))
                return;
            if (std::string_view(step.button) == kHide) {
                m_steps.pop_front();
                m_dialog->hide();
                return;
            }
            GwCore* button = m_dialog->child(step.button);
            if (!button || !button->is_visible())
                return;
            m_steps.pop_front();
            GwTest::click(button);
        }
        GwCore* m_dialog = nullptr;
        std::deque<UserStep> m_steps;
        std::unique_ptr<QTimer> m_timer;
    };

    User m_user;
    std::size_t m_bLeftSteps = 0;
};

}  // namespace toolstest
