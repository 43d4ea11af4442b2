#pragma once
// PictureDrop's command line, already split into words: "-min" (any case) starts hidden, a word
// holding "-port:" sets the port, "-?" shows the help, any other word is reported with the help; one
// word naming an existing file is the image to open, and nothing else is read then.

#include <string>
#include <vector>

struct CCommandLine {
    bool startMinimized = false;
    int port = -1;               // -1: the configured port
    std::string imagePath;       // an image to open in the Image View
    bool showHelp = false;
    std::vector<std::string> invalid;  // words reported as "Invalid parameter"

    static CCommandLine Parse(const std::vector<std::string>& words);
    static std::string HelpText();
    // "Invalid parameter: %s\n\n%s"
    static std::string InvalidText(const std::string& word);
};
