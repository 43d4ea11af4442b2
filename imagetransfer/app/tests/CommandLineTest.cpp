// The command line as the program receives it, already split into words.

#include "imagetransfer/app/CommandLine.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

// Each case passes one word list to Parse and checks all five results. The expected port is -1 in
// every case without an accepted -port word.
TEST(CommandLineTest, Table)
{
    // The folder holds a real file whose name contains a space, for the image cases. The folder
    // itself serves as a path that exists but is not a file, and the test expects that path to be
    // rejected.
    QTemporaryDir dir;
    const std::string image = dir.filePath("a b.jpg").toStdString();
    std::ofstream(image) << "x";
    struct Case {
        std::vector<std::string> words;
        bool minimized;
        int port;
        bool help;
        std::vector<std::string> invalid;
        std::string image;
    };
    // Cases to note: "x-port:2122" still gives port 2122, and "-port:70000" is rejected just like
    // "-port:abc". An image word followed by "-min" ends up in invalid, leaving imagePath empty,
    // while "-min" still takes effect.
    const Case cases[] = {
        {{"-min", "-port:2121"}, true, 2121, false, {}, ""},
        {{"-MIN"}, true, -1, false, {}, ""},
        {{"x-port:2122"}, false, 2122, false, {}, ""},
        {{"-?"}, false, -1, true, {}, ""},
        {{"-x"}, false, -1, false, {"-x"}, ""},
        {{"-port:abc", "-port:70000"}, false, -1, false, {"-port:abc", "-port:70000"}, ""},
        {{image}, false, -1, false, {}, image},
        {{image, "-min"}, true, -1, false, {image}, ""},
        {{dir.path().toStdString()}, false, -1, false, {dir.path().toStdString()}, ""},
        {{}, false, -1, false, {}, ""},
    };
    for (const auto& c : cases) {
        const CCommandLine line = CCommandLine::Parse(c.words);
        // The trace shows only the first word, and "(none)" for the empty list, so a failing case
        // is recognised by its first word.
        SCOPED_TRACE(c.words.empty() ? std::string("(none)") : c.words[0]);
        EXPECT_EQ(line.startMinimized, c.minimized);
        EXPECT_EQ(line.port, c.port);
        EXPECT_EQ(line.showHelp, c.help);
        EXPECT_EQ(line.invalid, c.invalid);
        EXPECT_EQ(line.imagePath, c.image);
    }
    // The rejected word comes first, then a blank line, then the startup parameter list with
    // tab-separated descriptions.
    EXPECT_EQ(CCommandLine::InvalidText("-x"),
              "Invalid parameter: -x\n\nStartup Parameters:\n-min\tStart minimized.\n-port:X\tStart FTP server on port X.\n-?\tShow "
              "help dialog.");
}
