#pragma once
// Common set-up of the core tests: a private settings folder, the sample data folder, the kit's
// test driver recording message boxes, and a clean resource manager.

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "core/StaticRepo.h"
#include "kit/GwCore.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTest.h"
#include "platform/testing/TestPaths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Never the user's real settings: the store follows XDG_CONFIG_HOME.
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + "/config").toUtf8());
        gb_InitMgr->SetSettingsFile(GwString());
        gb_InitMgr->SetDataDir(testpaths::Join(DXP_SOURCE_DIR, "/data"));
        GwTest::enable();
        gw_def_mgr()->reset();
        ErrorHandler::reset();
    }

    void TearDown() override
    {
        ErrorHandler::reset();
        m_pFrame.reset();
        DeleteStaticRepo();
        gw_def_mgr()->reset();
        GwTest::disable();
    }

    // A frame bound to the sample message file.
    void InitMessages()
    {
        m_pFrame = std::make_unique<GwCore>(GwKind::Frame, "AF");
        ASSERT_EQ(ErrorHandler::init(m_pFrame.get(), "txts.ngw"), 0);
    }

    GwString TempPath(const char* name) const { return GwString::fromQString(m_dir.filePath(name)); }
    static GwString DataPath(const char* name) { return GwString(testpaths::Join(DXP_SOURCE_DIR, "/data/")) + name; }

    // Texts of the boxes shown so far.
    static std::vector<GwString> BoxTexts()
    {
        std::vector<GwString> texts;
        for (const GwTest::BoxRecord& box : GwTest::boxes())
            texts.push_back(box.text);
        return texts;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<GwCore> m_pFrame;
};
