#pragma once
// PictureDrop's icon in the desktop's notification area: its tip says whether the server is online,
// a click shows the window (command 1248; some notification areas report no double click), and its
// menu starts and stops the server and ends the program. The icon itself sits behind a backend, so
// desktops without a notification area (and tests) work without one.

#include "imagetransfer/gui/CommandNumbers.h"

#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QMenu;

class CTrayBackend {
public:
    virtual ~CTrayBackend() = default;
    virtual bool IsAvailable() const = 0;
    virtual bool Show(const QIcon& icon, const QString& tip, QMenu* menu) = 0;
    virtual void SetTip(const QString& tip) = 0;
    virtual void Hide() = 0;
};

class CSystemTray : public QObject {
    Q_OBJECT
public:
    static constexpr int kIconId = 130;
    static constexpr int kMaxTipLength = 127;
    static constexpr int kShowDialogCommand = pdcmd::kShowDialogTray;
    enum Mouse { kClick, kDoubleClick, kContext, kOther };

    // Without a backend, the desktop's own notification area.
    explicit CSystemTray(std::unique_ptr<CTrayBackend> backend = nullptr, QObject* parent = nullptr);
    ~CSystemTray() override;

    // False when the desktop has no notification area; the window then keeps a normal window.
    bool Create(const QIcon& icon);
    bool IsCreated() const { return m_bCreated; }
    void SetTooltipText(const QString& tip);
    const QString& GetTooltipText() const { return m_sTip; }
    QMenu* Menu() const { return m_pMenu.get(); }

    // A mouse message for an icon: another id is ignored (0); a click shows the window (1).
    int OnTrayNotification(int iconId, Mouse mouse);

    // Commands for the main window: 40207/1248 show it, 32773 start, 32775 stop, 57665 exit.
    std::function<void(int command)> m_postCommand;

private:
    std::unique_ptr<CTrayBackend> m_backend;
    std::unique_ptr<QMenu> m_pMenu;
    QString m_sTip = QStringLiteral("PictureDrop");
    bool m_bCreated = false;
};
