#pragma once
// Outside programs run on a built plug-in (binutils, Python), for the tests that check what they
// see against what the loader reads.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace outsidetools {

// The program's standard output; a test failure (and empty) when it fails.
inline std::string RunTool(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput().toStdString();
}

// The sanitizer runtime this test runs with, which a plain Python must load first; empty without.
inline std::string SanitizerRuntime()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto at = line.find('/');
        if (at != std::string::npos && line.find("/libasan.so") != std::string::npos)
            return line.substr(at);
    }
    return {};
}

// An environment in which a plain Python can load a library built with the sanitizers.
inline QProcessEnvironment PythonEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (const std::string runtime = SanitizerRuntime(); !runtime.empty()) {
        environment.insert("LD_PRELOAD", QString::fromStdString(runtime));
        environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    }
    return environment;
}

}  // namespace outsidetools
