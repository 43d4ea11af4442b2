/*
 * Builds one "Compound" view per test: the Compound dialog definitions and the test function
 * descriptions are loaded, a repository is built from Compound.prf with the command texts of the
 * source data folder, and the view is placed under the loaded frame's "Pages" child. Tests bind
 * control views to its widgets and read them through the helpers. TearDown frees the view before
 * the repository it was built over.
 */
#pragma once
// The compound control-view tests: the dialog "Compound" of tests/data/Compound.cgw in a view of
// its own, over the repository of tests/data/Compound.prf.

#include "ViewsFixture.h"
#include "platform/testing/TestPaths.h"

#include "core/ScanRepoBuilder.h"

class CompoundTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_TRUE(gw_def_mgr()->use(viewsTestData("Compound.cgw"))) << gw_def_mgr()->last_error();
        ASSERT_TRUE(gw_def_mgr()->use_func_desc(g_ViewTestFuncDesc));
        GwCore* frame = gw_def_mgr()->load("CompoundParent");
        ASSERT_NE(frame, nullptr);
        ScanRepoBuilder builder;
        builder.SetCommandTextFile(GwString(testpaths::Join(DXP_SOURCE_DIR, "/data/cmdtxt.ngw")));
        m_pRepository = builder.build_repo(viewsTestData("Compound.prf"));
        ASSERT_NE(m_pRepository, nullptr);
        m_view = std::make_unique<GwView>("Compound", frame->child("Pages"), m_pRepository.get(), nullptr);
        ASSERT_TRUE(m_view->is_valid());
    }
    void TearDown() override
    {
        m_view.reset();
        m_pRepository.reset();
        ViewTest::TearDown();
    }

    // A control view of the dialog's widget, owned by the view.
    template <class T, class... Args>
    T* bind(const char* name, Args&&... args)
    {
        GwCore* widget = m_view->child(name);
        EXPECT_NE(widget, nullptr) << name;
        // A missing widget is only a non-fatal failure, so the control view is still built, over a
        // null widget.
        return static_cast<T*>(m_view->AddCtrlVw(new T(widget, std::forward<Args>(args)...)));
    }

    GwCore* child(const char* name) const { return m_view->child(name); }
    GwCore* child(const char* container, const char* name) const
    {
        GwCore* box = child(container);
        return box ? box->child(name) : nullptr;
    }
    GwString text(const char* container, const char* name) const
    {
        GwCore* field = child(container, name);
        // "<missing>" here and -1 below turn an absent widget into a failed comparison instead of
        // a null dereference.
        return field ? field->text() : GwString("<missing>");
    }
    int state(const char* container, const char* name) const
    {
        GwCore* toggle = child(container, name);
        return toggle ? toggle->value() : -1;
    }

    std::unique_ptr<EwRepository> m_pRepository;
    std::unique_ptr<GwView> m_view;
};
