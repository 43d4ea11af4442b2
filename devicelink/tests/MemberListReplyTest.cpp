// The controller's member list in both forms a controller answers "O?AD" with: the closed form
// ("OAD", pairs, "00") and the marked form ("OAD", one more character, the raw list).
#include "devicelink/MemberListReply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct MemberListCase {
    const char* reply;
    bool valid;
    const char* list;  // what is stored back with "3OML"
    std::vector<std::string> members;
};

const MemberListCase kCases[] = {
    // the closed form: an odd length, the close always there
    {"OAD051200", true, "051200", {"05", "12"}},
    {"OAD00", true, "00", {}},
    // the marked form: an even length, the close optional
    {"OAD:010200", true, "010200", {"01", "02"}},
    {"OAD:0102", true, "0102", {"01", "02"}},
    {"OAD0010200", true, "010200", {"01", "02"}},  // a digit as the mark
    {"OAD05000", true, "5000", {"50"}},
    {"OAD:000100", true, "000100", {"00", "01"}},  // only a final "00" closes the list
    {"OAD:", true, "", {}},
    // cut or garbled: refused, so nothing of it is ever stored
    {"OAD:01020", false, "", {}},  // a marked list cut inside a pair reads as a closed one with a mark
    {"OAD:01x2", false, "", {}},
    {"OAD05x200", false, "", {}},
    {"OADERR1200", false, "", {}},
    {"ERR", false, "", {}},
    {"OAD", false, "", {}},
    {"", false, "", {}},
};

TEST(MemberListReply, ReadsBothFormsAndRefusesTheRest)
{
    for (const MemberListCase& c : kCases) {
        SCOPED_TRACE(c.reply);
        const protocol::MemberListReply read = protocol::ReadMemberListReply(GwString(c.reply));
        EXPECT_EQ(read.valid, c.valid);
        EXPECT_EQ(read.list, GwString(c.list));
        std::vector<std::string> members;
        for (const GwString& m : read.members)
            members.push_back(m.c_str());
        EXPECT_EQ(members, c.members);
    }
}

}  // namespace
