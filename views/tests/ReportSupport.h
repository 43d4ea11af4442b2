#pragma once
// Common set-up of the report tests: a DXP73x device with its factory defaults, a few values set
// for the cases, and the report manager on its repositories.

#include "views/ScriptPrintMgr.h"
#include "views/tests/ScriptFileSupport.h"

#include <QDir>

namespace reporttest {

using scripttest::readBytes;
using scripttest::writeBytes;

class ReportTest : public scripttest::ScriptFileTest {
protected:
    void SetUp() override
    {
        ScriptFileTest::SetUp();
        g_sPrintComment.clear();
        useReportFamily("DXP73x");
    }

    void TearDown() override
    {
        m_pReport.reset();
        ScriptFileTest::TearDown();
    }

    void useReportFamily(const GwString& family, const GwString& device = GwString())
    {
        m_pReport.reset();
        useFamily(family, device);
        ASSERT_EQ(m_pFiles->commandfile_to_repository(defaultCommandFile(), 0), 1);
        m_pReport = std::make_unique<ScriptPrintMgr>(m_pDevice.get(), &m_repositories);
    }

    void setValue(const char* name, const GwString& value)
    {
        EwRepository* repository = m_pParameters->GetTypePtr(name) ? m_pParameters.get() : m_pOpData.get();
        ASSERT_TRUE(repository->set_value(name, value, true)) << name << " = " << value.str();
        ASSERT_EQ(repository->value(name, true), value) << name;
    }

    // Lines instantiated one after the other, joined by "|".
    GwString lines(const std::vector<GwString>& template_lines, int mode = 0)
    {
        GwString joined;
        for (size_t i = 0; i < template_lines.size(); ++i) {
            if (i)
                joined += "|";
            joined += m_pReport->instantiate_line(m_repositories.Parameters(), m_repositories.OperatingData(),
                                                  template_lines[i], "src.tpl", mode);
        }
        return joined;
    }

    std::unique_ptr<ScriptPrintMgr> m_pReport;
};

}  // namespace reporttest
