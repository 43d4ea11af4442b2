// The password prompt, the name entry, the camera type choice and the tray icon behind its seam.

#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/gui/SmallDialogs.h"
#include "imagetransfer/gui/SystemTray.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

// Each wrong entry runs the check, shows the error box, empties the field and leaves the dialog
// open; the right entry is then accepted even though OK is disabled.
TEST(DialogsTest, PasswordIsRetriedUntilRightAndSlowedAfterThreeMisses)
{
    int checks = 0;
    CEnterPasswordDialog dialog([&](const std::string& entry) {
        ++checks;
        return entry == "right";
    });
    // A long delay keeps the OK button disabled for the rest of the test once the third miss has
    // started the wait.
    dialog.m_nRetryDelayMs = 60000;
    for (const char* wrong : {"", "wrong", "RIGHT"}) {
        dialog.Entry()->setText(wrong);
        QString seen;
        // Armed before accept(), because the box opens inside it; the box's text is written to
        // seen.
        pdtest::PressInNextMessageBox("OK", &seen);
        dialog.accept();
        EXPECT_EQ(seen, "The entered password is not correct!");
        EXPECT_TRUE(dialog.Entry()->text().isEmpty());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    EXPECT_FALSE(dialog.OkButton()->isEnabled()) << "after three misses the next try waits";
    dialog.Entry()->setText("right");
    // accept() is called directly, so the disabled button does not stop this fourth check, which
    // brings checks to 4.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(checks, 4);
}

TEST(DialogsTest, EmptyNameIsRefusedAndCameraTypeCannotBeCancelled)
{
    CEnterNameDialog name;
    QString seen;
    pdtest::PressInNextMessageBox("OK", &seen);
    name.accept();
    EXPECT_EQ(seen, "Please enter a name!");
    EXPECT_NE(name.result(), QDialog::Accepted);
    name.Entry()->setText("Tunnel 1");
    name.accept();
    EXPECT_EQ(name.result(), QDialog::Accepted);

    CChooseCameraTypeDialog camera(1);
    // Rejecting keeps the type the dialog was built with, and the window has no close button.
    camera.reject();
    EXPECT_EQ(camera.CameraType(), 1);
    EXPECT_FALSE(camera.windowFlags() & Qt::WindowCloseButtonHint);

    CTunnelLayoutDlg layout(3);
    EXPECT_EQ(layout.Layout(), 3);
}

namespace {

// Stands in for the platform tray: availability is fixed at construction, and every tip it is
// shown with or given is written through the shared pointer.
struct FakeTray : CTrayBackend {
    bool available;
    QString* tip;
    explicit FakeTray(bool a, QString* t) : available(a), tip(t) {}
    bool IsAvailable() const override { return available; }
    bool Show(const QIcon&, const QString& t, QMenu*) override
    {
        *tip = t;
        return true;
    }
    void SetTip(const QString& t) override { *tip = t; }
    void Hide() override {}
};

}  // namespace

TEST(DialogsTest, TrayShowsTheWindowOnAClickAndItsMenuSendsTheCommands)
{
    QString tip;
    // Both trays write into the same tip string, so it stays empty until the available tray is
    // created.
    CSystemTray absent(std::make_unique<FakeTray>(false, &tip));
    EXPECT_FALSE(absent.Create(QIcon()));
    absent.SetTooltipText(QStringLiteral("PictureDrop is online"));
    EXPECT_TRUE(tip.isEmpty()) << "no icon, no tip";

    CSystemTray tray(std::make_unique<FakeTray>(true, &tip));
    std::vector<int> commands;
    tray.m_postCommand = [&](int c) { commands.push_back(c); };
    ASSERT_TRUE(tray.Create(QIcon()));
    EXPECT_EQ(tip, "PictureDrop");
    // A 200-character tip reaches the backend cut to 127.
    tray.SetTooltipText(QString(200, 'x'));
    EXPECT_EQ(tip.size(), 127);
    // A notification for another icon id returns 0 and posts nothing; for the tray's own id each
    // kind returns 1, but only the double click and the click post a command, the same one twice.
    EXPECT_EQ(tray.OnTrayNotification(99, CSystemTray::kDoubleClick), 0);
    EXPECT_EQ(tray.OnTrayNotification(CSystemTray::kIconId, CSystemTray::kDoubleClick), 1);
    EXPECT_EQ(tray.OnTrayNotification(CSystemTray::kIconId, CSystemTray::kClick), 1);
    EXPECT_EQ(tray.OnTrayNotification(CSystemTray::kIconId, CSystemTray::kOther), 1);
    QStringList texts;
    for (QAction* a : tray.Menu()->actions())
        if (!a->isSeparator()) {
            texts << a->text();
            // Each non-separator action is triggered in menu order and posts one command, so the
            // last four expected commands follow the menu.
            a->trigger();
        }
    EXPECT_EQ(texts, (QStringList {"Show Dialog...", "Start Server", "Stop Server", "Exit"}));
    EXPECT_EQ(commands, (std::vector<int> {1248, 1248, 40207, 32773, 32775, 57665}));
}
