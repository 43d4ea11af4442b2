#pragma once
// GwWidgetGlue: the link from one GwCore to its Qt widget or action. It turns Qt's user signals
// and events into the object's user actions and pushes the object's state into the widget without
// letting the widget report that push back.

#include <QObject>

class GwCore;
class GwEvent;
class QKeyEvent;
class QMouseEvent;

class GwWidgetGlue : public QObject {
public:
    explicit GwWidgetGlue(GwCore* core) : m_pCore(core) {}

    // Reads what the user typed into the object (text and cursor).
    void pull_text(GwCore* core);
    bool syncing() const { return m_nSyncing > 0; }

    static void reparent_widget(GwCore* core);
    static void sync_tab(GwCore* core);
    // The tab strip starts that far in, leaving room for buttons on the container.
    static void sync_indent(GwCore* core);
    static void show_tab(GwCore* page);
    static void set_modal(GwCore* core, bool modal);
    static void clear_text_selection(GwCore* core);
    // False when the object has no menu to show.
    static bool popup_menu(GwCore* core, int x, int y);
    static GwCore* run_popup_menu(GwCore* core);
    // The widget that shows the entries of a parent: a menu, a menu bar, a tool bar, or the menu
    // of a button that holds entries.
    static QWidget* action_owner(GwCore* parent);
    // Key events as the kit reports them; GwKEY_NONE for keys the kit does not know.
    static void key_event_of(const QKeyEvent& qt, GwEvent* e);
    // Called when a key sent by the test driver has been delivered.
    static void key_delivered();

    struct SyncScope {
        explicit SyncScope(GwWidgetGlue* glue) : m_pGlue(glue) { if (m_pGlue) ++m_pGlue->m_nSyncing; }
        ~SyncScope() { if (m_pGlue) --m_pGlue->m_nSyncing; }
        SyncScope(const SyncScope&) = delete;
        SyncScope& operator=(const SyncScope&) = delete;
        GwWidgetGlue* m_pGlue;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool on_key(QKeyEvent* event);
    bool on_mouse(QMouseEvent* event);

    GwCore* m_pCore;
    int m_nSyncing = 0;
};
