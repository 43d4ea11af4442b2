#pragma once
// Settings files damaged the ways files get damaged, made from a sound one: a section line cut short,
// a NUL byte inside a value, and a tail of random bytes. The suites of each settings file run the
// same table and check what the operator reads and that the file's bytes stay as they were.

#include <string>
#include <vector>

namespace basetest {

struct DamagedIni {
    const char* name;
    std::string bytes;
};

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
