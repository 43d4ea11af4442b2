/*
 * Builds the tray icon's context menu and routes its commands and the icon's clicks to the main
 * window through m_postCommand. The icon itself comes from a backend, which is the Qt one when
 * none is given. Create shows the icon only where the backend reports a notification area. The tip
 * may be set before Create and is handed over when the icon is shown.
 */
#include "imagetransfer/gui/SystemTray.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace {

class CQtTrayBackend : public CTrayBackend {
public:
    explicit CQtTrayBackend(CSystemTray* owner) : m_owner(owner) {}
    bool IsAvailable() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    bool Show(const QIcon& icon, const QString& tip, QMenu* menu) override
    {
        m_icon = std::make_unique<QSystemTrayIcon>(icon);
        m_icon->setToolTip(tip);
        m_icon->setContextMenu(menu);
        // Using the owner as the connection's context ends the connection when the tray object is
        // destroyed. Qt's Context and MiddleClick reasons both arrive as kOther, so only Trigger
        // and DoubleClick show the window.
        QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, m_owner, [this](QSystemTrayIcon::ActivationReason r) {
            const auto mouse = r == QSystemTrayIcon::DoubleClick ? CSystemTray::kDoubleClick
                               : r == QSystemTrayIcon::Trigger   ? CSystemTray::kClick
                                                                 : CSystemTray::kOther;
            m_owner->OnTrayNotification(CSystemTray::kIconId, mouse);
        });
        m_icon->show();
        return true;
    }
    void SetTip(const QString& tip) override
    {
        if (m_icon)
            m_icon->setToolTip(tip);
    }
    // Destroying the icon removes it from the notification area.
    void Hide() override { m_icon.reset(); }

private:
    CSystemTray* m_owner;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

}  // namespace

CSystemTray::CSystemTray(std::unique_ptr<CTrayBackend> backend, QObject* parent)
    : QObject(parent), m_backend(backend ? std::move(backend) : std::make_unique<CQtTrayBackend>(this))
{
    // Qt's tray icon does not take ownership of its context menu, so the tray object keeps it and
    // deletes it.
    m_pMenu = std::make_unique<QMenu>();
    auto add = [this](const QString& text, int command) {
        QAction* a = m_pMenu->addAction(text);
        // Each action carries its command number. With no m_postCommand set, triggering it does
        // nothing.
        connect(a, &QAction::triggered, this, [this, command] {
            if (m_postCommand)
                m_postCommand(command);
        });
    };
    add(tr("Show Dialog..."), pdcmd::kShowDialog);
    m_pMenu->addSeparator();
    add(tr("Start Server"), pdcmd::kStartServer);
    add(tr("Stop Server"), pdcmd::kStopServer);
    m_pMenu->addSeparator();
    add(tr("Exit"), pdcmd::kExit);
}

CSystemTray::~CSystemTray()
{
    // Hide is called only when Show succeeded.
    if (m_bCreated)
        m_backend->Hide();
}

bool CSystemTray::Create(const QIcon& icon)
{
    if (!m_backend->IsAvailable())
        return false;
    m_bCreated = m_backend->Show(icon, m_sTip, m_pMenu.get());
    return m_bCreated;
}

void CSystemTray::SetTooltipText(const QString& tip)
{
    // The tip is cut to 127 characters before it is stored, so GetTooltipText returns the cut
    // text.
    m_sTip = tip.left(kMaxTipLength);
    if (m_bCreated)
        m_backend->SetTip(m_sTip);
}

int CSystemTray::OnTrayNotification(int iconId, Mouse mouse)
{
    if (iconId != kIconId)
        return 0;
    if ((mouse == kClick || mouse == kDoubleClick) && m_postCommand)
        m_postCommand(kShowDialogCommand);
    // Every mouse message for this icon counts as handled, even one that starts no command.
    return 1;
}
