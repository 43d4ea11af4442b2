// The table of the page commands: every command the demo pages' buttons name is a row of it, and it
// holds eighteen rows at most.

#include "pages/CCommandHandler.h"
#include "pages/CDlgHandler.h"
#include "platform/testing/TestPaths.h"
#include "tools/CommandSet.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The command names the buttons of the demo families' pages carry ("NAME[:ARGS]"), read from the
// resource files the program loads.
std::set<std::string> PageButtonCommands()
{
    std::set<std::string> names;
    const QRegularExpression callback(QStringLiteral("name=\"CDlgHandler::RunCommand_CB\">([^<:]*)"));
    for (const char* family : {"DXP73x", "KWR755", "MPT12x", "MPT17x", "WQE755"}) {
        const std::string file = std::string(testpaths::Join(DXP_SOURCE_DIR, "/data/DevDescr/")) + family + "/" + family;
        QFile cgw(QString::fromStdString(file + ".cgw"));
        EXPECT_TRUE(cgw.open(QIODevice::ReadOnly)) << family;
        const QString text = QString::fromUtf8(cgw.readAll());
        for (auto it = callback.globalMatch(text); it.hasNext();)
            names.insert(it.next().captured(1).toStdString());
    }
    return names;
}

}  // namespace

TEST(CommandTableTest, OffersEveryCommandOfThePageButtonsAndHoldsEighteenRowsAtMost)
{
    CCommandHandler::SetFactory(&tools::CreateCommands);
    CDlgHandler::ResetCommandHandler();
    CCommandHandler* handler = CDlgHandler::CommandHandler();
    const std::set<std::string> names = PageButtonCommands();
    // The trigger, bracket, auto-setup, image and copy buttons of the demo pages at least.
    EXPECT_GE(names.size(), 15u);
    for (const std::string& name : names)
        EXPECT_NE(handler->Find(name), nullptr) << name;
    EXPECT_EQ(handler->Find("2begin"), nullptr) << "names are exact";
    EXPECT_EQ(handler->Find(""), nullptr);

    // A row of a name already there does not take its place: the first row of a name wins.
    CCommandHandler::Command* first = handler->Find("21");
    int rows = handler->Count();
    ASSERT_LT(rows, CCommandHandler::kTableSize);
    EXPECT_TRUE(handler->AddCommand("21", nullptr));
    EXPECT_EQ(handler->Find("21"), first);
    for (++rows; rows < CCommandHandler::kTableSize; ++rows)
        EXPECT_TRUE(handler->AddCommand("ROW" + GwString::number(rows), nullptr));
    EXPECT_FALSE(handler->AddCommand("ONE_TOO_MANY", nullptr));
    EXPECT_EQ(handler->Count(), 18);
    CDlgHandler::ResetCommandHandler();
}
