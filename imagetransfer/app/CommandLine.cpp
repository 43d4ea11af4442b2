/*
 * Turns the command-line words into a CCommandLine and builds the help and error texts shown for
 * them.
 */
#include "imagetransfer/app/CommandLine.h"

#include "imagetransfer/base/FileUtils.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kMinSwitch = "-min";
constexpr const char* kPortSwitch = "-port:";
constexpr const char* kHelpSwitch = "-?";

// The digits after the switch, as far as they go; anything else gives no port.
int ReadPort(const std::string& rest)
{
    // The loop stops once the value passes 65535, so long cannot overflow. "8080x" gives 8080;
    // "70000" reads 70000 and stops, giving -1; an empty rest also gives -1.
    long value = 0;
    std::size_t i = 0;
    for (; i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i])) && value <= 65535; ++i)
        value = value * 10 + (rest[i] - '0');
    return i > 0 && value <= 65535 ? static_cast<int>(value) : -1;
}

}  // namespace

CCommandLine CCommandLine::Parse(const std::vector<std::string>& words)
{
    CCommandLine line;
    // A word starting with '-' is never taken as an image, even when a file of that name exists.
    if (words.size() == 1 && !words[0].empty() && words[0][0] != '-' && QFileInfo(QString::fromStdString(words[0])).isFile()) {
        line.imagePath = words[0];
        return line;
    }
    for (const auto& word : words) {
        // "-min" matches in any case, but "-?" must match exactly.
        if (EqualNoCase(word, kMinSwitch)) {
            line.startMinimized = true;
        } else if (const auto at = word.find(kPortSwitch); at != std::string::npos) {
            const int port = ReadPort(word.substr(at + std::string(kPortSwitch).size()));
            if (port >= 0)
                line.port = port;
            else
                line.invalid.push_back(word);
        } else if (word == kHelpSwitch) {
            line.showHelp = true;
        } else {
            line.invalid.push_back(word);
        }
    }
    return line;
}

std::string CCommandLine::HelpText()
{
    return std::string("Startup Parameters:\n") + kMinSwitch + "\tStart minimized.\n" + kPortSwitch +
           "X\tStart FTP server on port X.\n" + kHelpSwitch + "\tShow help dialog.";
}

std::string CCommandLine::InvalidText(const std::string& word)
{
    return "Invalid parameter: " + word + "\n\n" + HelpText();
}
