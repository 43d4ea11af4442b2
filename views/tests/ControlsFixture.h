/*
 * Test fixture that loads the controls resource and parents each test's dialog on the "Pages"
 * child of the loaded "ControlsParent" frame. A test calls open before bind or child, since both
 * go through m_view. Calling open again replaces the previous view.
 */
#pragma once
// The control-view tests' small dialogs (tests/data/controls.cgw), each in a view of its own.

#include "ViewsFixture.h"

class ControlsTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_TRUE(gw_def_mgr()->use(viewsTestData("controls.cgw"))) << gw_def_mgr()->last_error();
        GwCore* frame = gw_def_mgr()->load("ControlsParent");
        ASSERT_NE(frame, nullptr);
        m_pcoPages = frame->child("Pages");
        GwClearInterpreterLog();
    }
    void TearDown() override
    {
        // Drops the view before the base fixture's tear-down runs.
        m_view.reset();
        ViewTest::TearDown();
    }

    GwView* open(const char* dialog)
    {
        m_view = std::make_unique<GwView>(dialog, m_pcoPages, nullptr, nullptr);
        EXPECT_TRUE(m_view->is_valid()) << dialog;
        return m_view.get();
    }

    template <class T, class... Args>
    T* bind(const char* name, Args&&... args)
    {
        // The cast back to T holds only if AddCtrlVw hands back the view it was given.
        return static_cast<T*>(m_view->AddCtrlVw(new T(m_view->child(name), std::forward<Args>(args)...)));
    }

    GwCore* child(const char* name) const { return m_view->child(name); }

    GwCore* m_pcoPages = nullptr;
    std::unique_ptr<GwView> m_view;
};
