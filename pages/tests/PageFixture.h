#pragma once
// The pages built on their own, as the device families' dialogs build them, without the main
// program: a private settings file, the data folder of the sources, the message texts, the page
// callbacks known by name and a main frame of the test's own as the pages' parent. A page reaches
// its document only through the seam (views/testing/SeamDouble.h).

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "kit/GwCore.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTest.h"
#include "pages/PageFuncDesc.h"
#include "platform/testing/TestPaths.h"
#include "views/GwView.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        GwTest::enable();
        gw_def_mgr()->reset();
        GwView::ResetCallBackMutex();
        const GwString data = testpaths::Join(DXP_SOURCE_DIR, "/data");
        gb_InitMgr->SetSettingsFile(path("DXPSetup.ini"));
        gb_InitMgr->SetDataDir(data);
        m_frame = std::make_unique<GwCore>(GwKind::MainFrame, "AF");
        ErrorHandler::init(m_frame.get(), data + "/txts.ngw");
        ASSERT_TRUE(gw_def_mgr()->use_func_desc(g_PageFuncDesc));
    }

    void TearDown() override
    {
        ErrorHandler::reset();
        m_frame.reset();
        gw_def_mgr()->reset();
        GwView::ResetCallBackMutex();
        GwTest::disable();
        gb_InitMgr->SetSettingsFile(GwString());
        gb_InitMgr->SetDataDir(GwString());
    }

    // The parent of the pages: the test's main frame.
    GwCore* frame() const { return m_frame.get(); }
    // A file of the test's own folder.
    GwString path(const char* name) const { return GwString(m_dir.filePath(name).toStdString()); }

    // The texts of the message boxes shown so far.
    static std::vector<GwString> boxTexts()
    {
        std::vector<GwString> texts;
        for (const auto& box : GwTest::boxes())
            texts.push_back(box.text);
        return texts;
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<GwCore> m_frame;
};
