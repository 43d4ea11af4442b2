#pragma once
// Common set-up of the script-file tests: a private settings folder, the sample data folder, the
// message texts bound to a frame, the kit's driver recording message boxes, and a family's
// parameter repository, operating-data repository and device interface. Outside programs read
// what was written: Debian's file(1) and /usr/bin/python3.

#include "core/ErrorHandler.h"
#include "core/EwDataSet.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "core/EwScalarTypes.h"
#include "core/InitMgr.h"
#include "core/OpDtRepo.h"
#include "core/ScanRepoBuilder.h"
#include "core/tests/CoreTestSupport.h"
#include "devicelink/CDevRepoIf.h"
#include "devicelink/CIfCreator.h"
#include "kit/GwCore.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTest.h"
#include "platform/testing/TestPaths.h"
#include "views/FileRepositoryInterface.h"
#include "views/RepositorySource.h"
#include "views/ScriptFileConstants.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scripttest {

inline std::string readBytes(const GwString& path)
{
    QFile file(path.toQString());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

inline void writeBytes(const GwString& path, const std::string& bytes)
{
    QFile file(path.toQString());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

// Runs a program (at most 30 s); its standard output, with the exit code in `code`.
inline std::string runProgram(const QString& program, const QStringList& arguments, int& code)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C");
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        code = -1;
        return {};
    }
    code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput().toStdString() + process.readAllStandardError().toStdString();
}

inline std::string python(const std::string& script, const QStringList& arguments, int& code)
{
    return runProgram("/usr/bin/python3", QStringList{"-c", QString::fromStdString(script)} + arguments, code);
}

inline GwString sourceData(const char* relative)
{
    return GwString(testpaths::Join(DXP_SOURCE_DIR, "/data/")) + relative;
}

// The core tests' sandbox (private settings, sample data, recorded boxes) with a frame bound to
// the sample messages and the family's repositories and script object on demand.
class ScriptFileTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ASSERT_EQ(ErrorHandler::init(&m_frame, "txts.ngw"), 0);
    }

    void TearDown() override
    {
        m_pFiles.reset();
        CoreTest::TearDown();
    }

    // The family's repositories (defaults not loaded) and device interface, and the script object.
    void useFamily(const GwString& family, const GwString& device = GwString())
    {
        m_pDevice.reset(CIfCreator().NewInterface(nullptr, device.isEmpty() ? family : device));
        m_pParameters = newParameters(family);
        m_pOpData.reset(NewOpDtRepo(family));
        m_repositories.SetParameters(m_pParameters.get());
        m_repositories.SetOperatingData(m_pOpData.get());
        m_pFiles = std::make_unique<FileRepositoryInterface>(m_pDevice.get(), &m_repositories, &m_frame);
    }

    static std::unique_ptr<EwRepository> newParameters(const GwString& family)
    {
        ScanRepoBuilder builder;
        builder.SetCommandTextFile(sourceData("cmdtxt.ngw"));
        std::unique_ptr<EwRepository> repo = builder.build_repo(sourceData("DevDescr/") + family + "/" + family + ".prf");
        EXPECT_NE(repo, nullptr) << family.str();
        return repo;
    }

    GwString defaultCommandFile() const { return m_pDevice->GetDeviceDir() + m_pDevice->GetDefaultCmdFile(); }
    static int boxesWith(const GwString& text)
    {
        int n = 0;
        for (const GwTest::BoxRecord& box : GwTest::boxes())
            n += box.text.contains(text) || box.title.contains(text) ? 1 : 0;
        return n;
    }

    GwCore m_frame{GwKind::Frame, "AF"};
    std::unique_ptr<CDevRepoIf> m_pDevice;
    std::unique_ptr<EwRepository> m_pParameters;
    std::unique_ptr<EwRepository> m_pOpData;
    // What the managers ask for the two repositories; a test sets one to null to take it away.
    RepositoryPair m_repositories;
    std::unique_ptr<FileRepositoryInterface> m_pFiles;
};

}  // namespace scripttest
