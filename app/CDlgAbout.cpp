/*
 * Shows the version and build date, and turns a click on either link label into a program command:
 * the browser with a web address built from the label, or the mail client with the label text
 * itself. The command is kept in m_sCommand and only started, detached, at the dialog's next timer
 * tick. Schedule sets the wait cursor when the first command becomes pending. OnTimer releases it
 * after starting the program, and the destructor releases it if the dialog closes with a command
 * still pending.
 */
#include "app/CDlgAbout.h"

#include "app/AppConstants.h"
#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "kit/GwCore.h"
#include "kit/GwEvent.h"
#include "platform/ProcessLauncher.h"


namespace {

// The web address is this prefix followed by the label text from the first "www" on.
constexpr const char* kWebPrefix = "http://";
constexpr const char* kWebMark = "www";
constexpr const char* kAddressMark = "%1";

// Labels report the press and the release of a click: the link follows the release.
bool isClickEnd(const GwEvent* e)
{
    // A missing event counts as the end of a click, so a call without an event still follows the
    // link.
    return !e || !(e->state() & GwSTATE_PRESSED);
}

}  // namespace

CDlgAbout::CDlgAbout(GwCore* parent) : GwView(app::kAboutDialog, parent, nullptr, nullptr) {}

CDlgAbout::~CDlgAbout()
{
    // A non-empty command means the wait cursor from Schedule was never released by OnTimer.
    if (!m_sCommand.empty())
        ErrorHandler::destroy_wait();
}

GwString CDlgAbout::VersionText()
{
    // Pointer size in bits: 8 bytes give "64 Bit", 4 bytes give "32 Bit".
    return GwString(app::kVersionText) + " - " + GwString::number(static_cast<int>(sizeof(void*) * 8)) + " Bit";
}

GwString CDlgAbout::BuildDateText()
{
    // __DATE__ and __TIME__ are fixed when this file is compiled, not when the program is linked
    // or run.
    return GwString("Build-Date: ") + __DATE__ + " @ " + __TIME__;
}

int CDlgAbout::OnShow(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    if (GwCore* version = child("version_label"))
        version->set_text(VersionText());
    if (GwCore* date = child("BUILD_DATE"))
        date->set_text(BuildDateText());
    return 1;
}

std::vector<std::string> CDlgAbout::CommandFor(const GwString& commandLine, const GwString& address)
{
    // Element 0 is the program, so the placeholder is searched only among the arguments, from
    // index 1.
    std::vector<std::string> command = platform::splitCommandLine(commandLine.str());
    if (command.empty())
        return command;
    for (size_t i = 1; i < command.size(); ++i) {
        const size_t at = command[i].find(kAddressMark);
        if (at != std::string::npos) {
            // Only the first "%1" in the first argument holding one is replaced, 2 being its
            // length: program, "-url", "%1" become program, "-url", address.
            command[i].replace(at, 2, address.str());
            return command;
        }
    }
    command.push_back(address.str());
    return command;
}

void CDlgAbout::Schedule(const GwString& commandLine, const GwString& address)
{
    if (commandLine.isEmpty())
        return;
    // A second click before the tick replaces the pending command without setting the wait cursor
    // again, so one destroy_wait balances it.
    if (m_sCommand.empty())
        ErrorHandler::set_wait();
    m_sCommand = CommandFor(commandLine, address);
    if (GwCore* window = dialog())
        window->start_timer(app::kAboutStartDelayMs);
}

int CDlgAbout::OnJoinInternet(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)ud;
    if (!w || !isClickEnd(e))
        return 1;
    const GwString text = w->text();
    const int at = text.find(GwString(kWebMark));
    // Text without "www" yields the bare prefix as the address.
    const GwString address = GwString(kWebPrefix) + (at >= 0 ? text.mid(at) : GwString());
    GwString browser = gb_InitMgr->get_browser();
    // A browser set in the settings wins, and the desktop's default is the fallback.
    if (browser.isEmpty())
        browser = ErrorHandler::GetWebBrowser();
    Schedule(browser, address);
    return 1;
}

int CDlgAbout::OnJoinEmail(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)ud;
    if (!w || !isClickEnd(e))
        return 1;
    Schedule(ErrorHandler::GetEmailClient(), w->text());
    return 1;
}

int CDlgAbout::OnTimer(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    // Stopping first makes the tick fire only once per Schedule.
    if (w)
        w->stop_timer();
    if (m_sCommand.empty())
        return 1;
    // The vector is moved out and then cleared, because a moved-from vector is only valid, not
    // guaranteed empty, and an empty m_sCommand keeps the destructor from releasing the wait
    // cursor a second time.
    const std::vector<std::string> command = std::move(m_sCommand);
    m_sCommand.clear();
    platform::startDetached(command.front(), {command.begin() + 1, command.end()});
    ErrorHandler::destroy_wait();
    return 1;
}
