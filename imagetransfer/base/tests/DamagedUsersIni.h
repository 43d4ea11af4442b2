#pragma once
// Users.ini files as people change them and as files get damaged, made from a sound file of the two
// accounts alice and bob (in that order): the suites of the user manager, the headless program and the
// window all run the same tables and check who logs in with which password.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace basetest {

inline constexpr const char* kAlicePassword = "alice-pw";
inline constexpr const char* kBobPassword = "bob-pw";

struct DamagedUsersIni {
    const char* name;
    std::string bytes;
    const char* alicePassword;  // the password alice logs in with; nullptr: she does not log in
    const char* bobPassword;
    // The program's own saves leave the file as it is: it is damaged, or it holds lines of the
    // person's own that a rewrite would lose.
    bool leftAsItIs = true;
};

// bob's section of a file the program wrote: from its section line to the empty line after it.
inline std::string BobSection(const std::string& sound)
{
    const auto begin = sound.find("[bob]");
    const auto end = sound.find("\r\n\r\n", begin);
    return begin == std::string::npos || end == std::string::npos ? std::string()
                                                                  : sound.substr(begin, end + 4 - begin);
}

// bob's line that begins with `start` (such as "PwdHash="), line end excluded, replaced by `line`.
inline std::string WithBobLine(std::string sound, const std::string& start, const std::string& line)
{
    const auto at = sound.find("\r\n" + start, sound.find("[bob]"));
    if (at == std::string::npos)
        return {};
    const auto begin = at + 2;
    return sound.replace(begin, sound.find("\r\n", begin) - begin, line);
}

// bob's value of a key as the program wrote it.
inline std::string BobValue(const std::string& sound, const std::string& key)
{
    const auto at = sound.find("\r\n" + key + "=", sound.find("[bob]"));
    if (at == std::string::npos)
        return {};
    const auto begin = at + 3 + key.size();
    return sound.substr(begin, sound.find("\r\n", begin) - begin);
}

// A person's edits: every line of the file counts but those without meaning. An account named twice
// follows the rules of the settings files and of adding an account: a section named again goes on
// (a later value wins), and of two names that differ only in case the later account counts. Here
// alice comes again with bob's keys, so she logs in with bob's password.
inline std::vector<DamagedUsersIni> EditedUsersIniCases(const std::string& sound)
{
    std::vector<DamagedUsersIni> cases;
    std::string comments = sound;
    comments.insert(comments.find("[bob]") + 7, "; set up for line 3\r\n# gate camera\r\nhall two\r\nPosition\r\n");
    cases.push_back({"comments and stray words", "; written by hand\r\n" + comments, kAlicePassword, kBobPassword});

    // Keys that open nothing, written in another form: their lines alone are passed over.
    std::string otherForms = WithBobLine(sound, "Position=", "  position = hall two");
    otherForms = WithBobLine(otherForms, "Port=", "port=2121");
    cases.push_back({"keys that open nothing in another form", otherForms, kAlicePassword, kBobPassword});

    std::string blanks = sound;
    blanks.replace(blanks.find("[bob]"), 5, " [bob] ");
    cases.push_back({"byte-order mark, blanks around a section line", "\xEF\xBB\xBF" + blanks, kAlicePassword,
                     kBobPassword, false});

    std::string twice = sound + BobSection(sound);
    twice.replace(twice.rfind("[bob]"), 5, "[alice]");
    cases.push_back({"section named again", twice, kBobPassword, kBobPassword});

    std::string otherCase = sound + BobSection(sound);
    otherCase.replace(otherCase.rfind("[bob]"), 5, "[ALICE]");
    cases.push_back({"account named again in another case", otherCase, kBobPassword, kBobPassword});
    return cases;
}

// Damage: only the accounts read whole count.
inline std::vector<DamagedUsersIni> DamagedUsersIniCases(const std::string& sound)
{
    std::vector<DamagedUsersIni> cases;
    std::string cut = sound;
    cut.replace(cut.find("[bob]"), 5, "[bob");
    cases.push_back({"cut section line", cut, kAlicePassword, nullptr});

    std::string random(20 * 1024, '\0');
    unsigned x = 20261214u;
    for (auto& c : random) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    cases.push_back({"random bytes", random, nullptr, nullptr});

    std::string nul = sound;
    nul.insert(nul.find("Directory=", nul.find("[bob]")) + 5, 1, '\0');
    cases.push_back({"NUL byte", nul, kAlicePassword, nullptr});
    return cases;
}

// Damage of a person's making, kept apart from the damage above so that the suites that start the
// program for each case stay within their time.
inline std::vector<DamagedUsersIni> MeantLineUsersIniCases(const std::string& sound)
{
    std::vector<DamagedUsersIni> cases;
    // A line that may be bob's password, a right, his history limit or his folder, which the reader does
    // not take as that: what its default gives (an empty password accepts any, a right missing is
    // granted) may be more than the file says, so bob is not loaded.
    const std::string hash = BobValue(sound, "PwdHash");
    const struct {
        const char* name;
        const char* start;
        std::string line;
    } meantLines[] = {
        {"the password's \"=\" lost", "PwdHash=", "PwdHash " + hash},
        {"the password's key in another case", "PwdHash=", "pwdhash=" + hash},
        {"blanks around the password's \"=\"", "PwdHash=", "PwdHash =" + hash},
        {"the password's line indented", "PwdHash=", "  PwdHash=" + hash},
        {"the password's line cut short", "PwdHash=", "PwdHa"},
        {"the password's line commented out", "PwdHash=", "# PwdHash=" + hash},
        {"a right indented", "AllowCreateDir=", "  AllowCreateDir=0"},
        {"the history limit in another case", "MaxHistory=", "maxHistory=0"},
        // Names no key, and the key it may be has no line.
        {"the password's key misspelt", "PwdHash=", "PwdHahs=" + hash},
        {"a stray byte before a right", "AllowCreateDir=", std::string("\xC2\xA0") + "AllowCreateDir=0"},
    };
    for (const auto& meant : meantLines)
        cases.push_back({meant.name, WithBobLine(sound, meant.start, meant.line), kAlicePassword, nullptr});
    // bob's lines would count for alice: she would log in with his password and his rights.
    std::string lostBracket = sound;
    lostBracket.erase(lostBracket.find("[bob]"), 1);
    cases.push_back({"a section line without its \"[\"", lostBracket, nullptr, nullptr});
    return cases;
}

// Each of the two accounts with each of the two passwords: only the expected pairs log in.
template <typename LogsIn>
void ExpectLogins(const DamagedUsersIni& c, LogsIn&& logsIn)
{
    for (const char* password : {kAlicePassword, kBobPassword}) {
        const std::string tried = password;
        EXPECT_EQ(logsIn("alice", password), c.alicePassword && tried == c.alicePassword) << "alice, " << tried;
        EXPECT_EQ(logsIn("bob", password), c.bobPassword && tried == c.bobPassword) << "bob, " << tried;
    }
}

}  // namespace basetest
