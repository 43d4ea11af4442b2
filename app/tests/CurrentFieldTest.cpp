// The one-field entries' memory of the focus: the Alt key hands the window's focus to its menu bar
// (as QMenuBar's keyboard mode does); the entry chosen then asks for the widget the user was in.

#include "app/CurrentField.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

TEST(CurrentFieldTest, TheMenuBarsKeyboardModeKeepsTheFieldBeforeIt)
{
    QMainWindow window;
    auto* field = new QLineEdit(&window);
    window.setCentralWidget(field);
    QMenuBar* bar = window.menuBar();
    bar->addMenu("&Device");
    const currentfield::FocusMemory memory(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    field->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(memory.FocusBeforeMenu(), field);
    bar->setFocus(Qt::MenuBarFocusReason);
    ASSERT_EQ(window.focusWidget(), bar);
    EXPECT_EQ(memory.FocusBeforeMenu(), field);

    // Gone with its page: nothing is remembered.
    delete field;
    EXPECT_EQ(memory.FocusBeforeMenu(), nullptr);
}
