#pragma once
// Users.ini files damaged the ways files get damaged, made from a sound file of the two accounts
// alice and bob (in that order): the suites of the user manager, the headless program and the window
// all run the same table and check who can still log in.

#include <string>
#include <vector>

namespace basetest {

inline constexpr const char* kAlicePassword = "alice-pw";
inline constexpr const char* kBobPassword = "bob-pw";

struct DamagedUsersIni {
    const char* name;
    std::string bytes;
    bool aliceLogsIn;  // with her own password; with bob's never
    bool bobLogsIn;
};

// bob's section of a file the program wrote: from its section line to the empty line after it.
inline std::string BobSection(const std::string& sound)
{
    const auto begin = sound.find("[bob]");
    const auto end = sound.find("\r\n\r\n", begin);
    return begin == std::string::npos || end == std::string::npos ? std::string()
                                                                  : sound.substr(begin, end + 4 - begin);
}

inline std::vector<DamagedUsersIni> DamagedUsersIniCases(const std::string& sound)
{
    std::vector<DamagedUsersIni> cases;
    std::string cut = sound;
    cut.replace(cut.find("[bob]"), 5, "[bob");
    cases.push_back({"cut section line", cut, true, false});

    std::string random(20 * 1024, '\0');
    unsigned x = 20261214u;
    for (auto& c : random) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    cases.push_back({"random bytes", random, false, false});

    std::string nul = sound;
    nul.insert(nul.find("Directory=", nul.find("[bob]")) + 5, 1, '\0');
    cases.push_back({"NUL byte", nul, true, false});

    // alice once more, with bob's keys: which of the two passwords would count is anybody's guess.
    std::string twice = sound + BobSection(sound);
    twice.replace(twice.rfind("[bob]"), 5, "[alice]");
    cases.push_back({"duplicate section", twice, false, true});

    std::string otherCase = sound + BobSection(sound);
    otherCase.replace(otherCase.rfind("[bob]"), 5, "[ALICE]");
    cases.push_back({"duplicate in another case", otherCase, false, true});
    return cases;
}

}  // namespace basetest
