#pragma once
// Settings files as people change them, made from a sound one. "A person's edit": comments, a stray
// word, a name without "=", a byte-order mark, blanks around a section line, a section named again;
// each costs only its own line, and the values of the file all count. "Damage": a section line cut
// short, a NUL byte inside a value, a tail of random bytes; only what was read whole counts. The suites
// of each settings file run the same tables and check what the operator reads and what becomes of the
// file's bytes.

#include <cctype>
#include <string>
#include <vector>

namespace basetest {

struct DamagedIni {
    const char* name;
    std::string bytes;
    // The program's own saves leave the file as it is: it is damaged, or it holds lines of the
    // person's own that a rewrite would lose.
    bool leftAsItIs = true;
};

// A person's edits of a sound file. section: a section line of the file ("[FTP Server Settings]");
// valueLine: a value line of that section ("Port=2121"), which the edits leave in force.
inline std::vector<DamagedIni> EditedIniCases(const std::string& sound, const std::string& section,
                                              const std::string& valueLine)
{
    std::vector<DamagedIni> cases;
    const auto afterSection = [&](const std::string& lines) {
        std::string edited = sound;
        edited.insert(edited.find(section) + section.size() + 2, lines);
        return edited;
    };
    cases.push_back(
        {"comments and a stray word",
         "# written by hand\r\n" + afterSection("; set up for line 3\r\n  # old: Port=21\r\nPosition\r\n")});
    std::string blanks = sound;
    blanks.replace(blanks.find(section), section.size(), " " + section + " \t");
    cases.push_back({"byte-order mark, blanks around a section line", "\xEF\xBB\xBF" + blanks, false});
    cases.push_back({"section named again", sound + "\r\n" + section + "\r\n" + valueLine + "\r\n"});
    return cases;
}

// A key and a section of a file written in another form than the program's, each beside a sound file
// whose values all count: the reader does not take the line, which costs that line alone. valueLine: a
// value line of the section ("MaxUsers=7"), which stays in force; otherValue: what the lines in
// another form would give it.
inline std::vector<DamagedIni> OtherFormIniCases(const std::string& sound, const std::string& section,
                                                 const std::string& valueLine, const std::string& otherValue)
{
    const std::string name = valueLine.substr(0, valueLine.find('='));
    const auto lower = [](std::string text) {
        for (auto& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const auto afterValue = [&](const std::string& line) {
        std::string edited = sound;
        edited.insert(edited.find(valueLine, edited.find(section)) + valueLine.size() + 2, line + "\r\n");
        return edited;
    };
    return {
        {"a key in another case", afterValue(lower(name) + "=" + otherValue)},
        {"blanks around \"=\"", afterValue(name + " = " + otherValue)},
        {"an indented key", afterValue("  " + name + "=" + otherValue)},
        {"a section in another case", sound + lower(section) + "\r\n" + name + "=" + otherValue + "\r\n"},
    };
}

// cutSection: a section line of the sound file ("[Log Settings]") that loses its "]"; nulAfter: a text
// of the sound file after which a NUL byte goes.
inline std::vector<DamagedIni> DamagedIniCases(const std::string& sound, const std::string& cutSection,
                                               const std::string& nulAfter)
{
    std::vector<DamagedIni> cases;
    std::string cut = sound;
    cut.replace(cut.find(cutSection), cutSection.size(), cutSection.substr(0, cutSection.size() - 1));
    cases.push_back({"cut section line", cut});

    std::string nul = sound;
    nul.insert(nul.find(nulAfter) + nulAfter.size(), 1, '\0');
    cases.push_back({"NUL byte", nul});

    std::string random = sound;
    unsigned x = 20261214u;
    for (int i = 0; i < 4096; ++i) {
        x = x * 1103515245u + 12345u;
        random.push_back(static_cast<char>(x >> 16));
    }
    cases.push_back({"random bytes", random});
    return cases;
}

}  // namespace basetest
