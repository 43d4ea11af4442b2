// The binding table and the family page files are written by the scripts under data/tools: what is
// checked in is what the scripts write now.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/testing/TestPaths.h"

namespace {

// A file that cannot be opened yields a text that names its path, so the comparison fails with a
// readable message instead of comparing two empty arrays equal.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing " + path.toUtf8() + ">");
}

// Returns an empty string on success. It returns "did not finish" when the script runs past 60
// seconds, and the script's standard error on a non-zero exit.
QString runScript(const QString& script, const QStringList& arguments)
{
    QProcess python;
    python.start("/usr/bin/python3",
                 QStringList{QString(testpaths::Join(DXP_SOURCE_DIR, "/data/tools/")) + script} + arguments);
    if (!python.waitForFinished(60000))
        return "did not finish";
    return python.exitCode() == 0 ? QString() : QString::fromUtf8(python.readAllStandardError());
}

}  // namespace

// For each family, writes the generator's output to a temporary directory and compares it byte for
// byte with the checked-in file. It then requires xmllint --noout to exit with 0 on the checked-in
// file.
TEST(GeneratedFiles, FamilyPageFilesAreWhatTheGeneratorWritesAndWellFormed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString family : {"DXP73x", "MPT17x", "MPT12x", "WQE755", "KWR755"}) {
        const QString out = dir.filePath(family + ".cgw");
        // Comparing with the empty string makes the script's error text appear in the failure
        // message.
        ASSERT_EQ(runScript("make_family_pages.py", {family, out}).toStdString(), "");
        const QString checkedIn =
            QString(testpaths::Join(DXP_SOURCE_DIR, "/data/DevDescr/")) + family + "/" + family + ".cgw";
        EXPECT_EQ(readAll(out), readAll(checkedIn)) << family.toStdString();
        QProcess xmllint;
        xmllint.start("xmllint", {"--noout", checkedIn});
        ASSERT_TRUE(xmllint.waitForFinished(20000));
        EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
    }
}
