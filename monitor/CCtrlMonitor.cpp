/*
 * The communication observer, built on CMonitor. The constructor makes this instance the observer,
 * takes the list unsorted and adds a single resize callback to the dialog. OnShow hooks the static
 * OnCtrlReceive/OnCtrlSend into the application's dispatch, restores a stored place, lays out the
 * list and toggle, and ticks the menu toggle. OnHide stores the place back and unhooks. The static
 * callbacks reach the instance only through Observer(), and every telegram passes the token-form
 * PrepareForShow before it becomes list rows.
 */
#include "monitor/CCtrlMonitor.h"

#include "core/DXPApplication.h"
#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "kit/GwCore.h"
#include "monitor/MonitorConstants.h"

#include <algorithm>

namespace {

// Background and text colours of the observer's rows: light yellow, sent black, received blue.
constexpr int kRowRed = 255;
constexpr int kRowGreen = 255;
constexpr int kRowBlue = 224;

// The layout inside "main_cont": the list with a margin, the toggle in a row below it.
constexpr int kMargin = 6;
// The log-file toggle sits in a 38-pixel row under the list and is centred in it vertically: (38 -
// 22) / 2 = 8 pixels from the row's top.
constexpr int kToggleRow = 38;
constexpr int kToggleWidth = 200;
constexpr int kToggleHeight = 22;

}  // namespace

CCtrlMonitor::CCtrlMonitor(const char* dialogName, const char* resourceFile, const GwFuncDesc* table,
                           GwCore* parent, CDevConnection* connection, DXPApplication* application)
    : CMonitor(dialogName, resourceFile, table, parent, connection, application)
{
    // From here on the static OnCtrlReceive/OnCtrlSend write into this instance. CMonitor's
    // destructor clears the registration when it is this object.
    SetObserver(this);
    SetDisplayFlag(1);
    if (GwCore* list = child(monitor::kObserverList)) {
        // Unsorted, rows stay in the order the telegrams arrived.
        list->set_sorting(0);
        SetList(list);
    }
    // The dialog outlives its observers (the kit keeps it), so the size callback is added once.
    if (GwCore* window = dialog()) {
        const auto callbacks = window->callbacks(GwCB_RESIZE);
        if (std::none_of(callbacks.begin(), callbacks.end(),
                         [](const GwCallback& cb) { return cb.func == &CCtrlMonitor::Resize_CB; }))
            window->add_callback(GwCB_RESIZE, &CCtrlMonitor::Resize_CB);
    }
}

CCtrlMonitor::~CCtrlMonitor()
{
    RemoveCallbacks();
}

GwCore* CCtrlMonitor::MainWindow() const
{
    // Without a parent window, the application frame holds the menu toggle.
    return m_pcoParent ? m_pcoParent : ErrorHandler::AppFrm();
}

void CCtrlMonitor::SetMenuToggle(int on) const
{
    if (GwCore* main = MainWindow())
        if (GwCore* toggle = main->child(monitor::kObserverMenuToggle))
            toggle->set_value(on);
}

int CCtrlMonitor::OnShow(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    // m_bHooked is set only when there is an application to hook into, so RemoveCallbacks does
    // nothing otherwise.
    if (DXPApplication* application = Application()) {
        application->AddReceive_CB(&CCtrlMonitor::OnCtrlReceive);
        application->AddSend_CB(&CCtrlMonitor::OnCtrlSend);
        m_bHooked = true;
    }
    // A placement the user left wins; the first time the window keeps the size of its resource,
    // wide enough for a telegram line, and opens where the kit places it.
    if (gb_InitMgr->ReadReg("ObsMonWidth", 0) > 0) {
        const GwRectangle place = gb_InitMgr->ObsMonRect();
        if (GwCore* window = dialog()) {
            window->move(place.x, place.y);
            window->resize(place.width, place.height);
        }
        // The container gets the stored size as well, because OnHide reads the size from the
        // container, not from the window.
        if (GwCore* container = child(monitor::kObserverContainer))
            container->set_rectangle({0, 0, place.width, place.height});
    }
    // Layout runs after the container has its size, so the list and toggle fit the restored place.
    Layout();
    SetMenuToggle(1);
    gb_InitMgr->SetShowObserver(1);
    return 1;
}

int CCtrlMonitor::OnHide(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    // The place starts from the stored rectangle, so a value that cannot be read (no dialog, no
    // container) keeps its stored value.
    GwRectangle place = gb_InitMgr->ObsMonRect();
    if (GwCore* window = dialog())
        window->position(&place.x, &place.y);
    if (GwCore* container = child(monitor::kObserverContainer))
        container->dimension(&place.width, &place.height);
    gb_InitMgr->SetObsMonRect(place);
    GwCore* main = MainWindow();
    // While the main window is invisible, the toggle and "ShowObserver" stay at 1. The observer
    // then opens again at the next start.
    if (main && main->is_visible()) {
        SetMenuToggle(0);
        gb_InitMgr->SetShowObserver(0);
    }
    // After unhooking, a closed observer receives no telegrams, and the destructor's own
    // RemoveCallbacks does nothing.
    RemoveCallbacks();
    return 1;
}

void CCtrlMonitor::RemoveCallbacks()
{
    if (!m_bHooked)
        return;
    if (DXPApplication* application = Application()) {
        application->RemoveReceive_CB(&CCtrlMonitor::OnCtrlReceive);
        application->RemoveSend_CB(&CCtrlMonitor::OnCtrlSend);
    }
    m_bHooked = false;
}

int CCtrlMonitor::Resize_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    // The static callback finds its instance through the widget. Any other view type gives null,
    // and the callback returns without acting.
    auto* self = dynamic_cast<CCtrlMonitor*>(GwView::GET_VIEW_FROM(w));
    GwCore* container = self ? self->child(monitor::kObserverContainer) : nullptr;
    if (!container)
        return 1;
    // The kit does not stretch the container with its window.
    int width = 0;
    int height = 0;
    self->dialog()->dimension(&width, &height);
    // A zero size is skipped, so the container is never collapsed to nothing.
    if (width > 0 && height > 0)
        container->set_rectangle({0, 0, width, height});
    self->Layout();
    return 1;
}

// Everything is placed from the container's size. For 400×300, the list is at (6,6) with size
// 388×256, and the toggle is at (8,270) with size 200×22.
void CCtrlMonitor::Layout()
{
    GwCore* container = child(monitor::kObserverContainer);
    if (!container)
        return;
    int width = 0;
    int height = 0;
    container->dimension(&width, &height);
    if (GwCore* list = List())
        list->set_rectangle({kMargin, kMargin, std::max(0, width - 2 * kMargin),
                             std::max(0, height - kMargin - kToggleRow)});
    if (GwCore* toggle = child(monitor::kLogfileToggle))
        toggle->set_rectangle({kMargin + 2, std::max(0, height - kToggleRow + (kToggleRow - kToggleHeight) / 2),
                               kToggleWidth, kToggleHeight});
}

MonitorRowColour CCtrlMonitor::GetColorTo()
{
    return {GwCore::rgb(kRowRed, kRowGreen, kRowBlue), GwCore::rgb(0, 0, 0)};
}

MonitorRowColour CCtrlMonitor::GetColorFrom()
{
    return {GwCore::rgb(kRowRed, kRowGreen, kRowBlue), GwCore::rgb(0, 0, 255)};
}

int CCtrlMonitor::OnCtrlReceive(const GwString& text)
{
    CMonitor* observer = Observer();
    // Empty received texts are dropped, and 0 is returned when there is no observer. Sent texts
    // are shown even when empty.
    if (!observer || text.isEmpty())
        return 0;
    // Going through ReceivingFramed keeps the same path as the active monitor's received rows,
    // including ReceiveInform.
    observer->ReceivingFramed(observer->PrepareForShow(text));
    return 1;
}

int CCtrlMonitor::OnCtrlSend(const GwString& text)
{
    CMonitor* observer = Observer();
    if (!observer)
        return 0;
    // Direction 1 marks the rows as sent ("To") and selects GetColorTo.
    observer->WriteInMCSL(observer->PrepareForShow(text), 1);
    return 1;
}
