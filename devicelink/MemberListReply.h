#pragma once
// The network controller's member list, its reply to "O?AD": "OAD", two digits for every member
// on its bus, and two closing characters ("00"), so a whole reply has an odd length. The reply
// comes from the device; the projects' member choice and the detection wizard both read it here,
// so they agree on the members.

#include "kit/GwString.h"

#include <vector>

namespace protocol {

struct MemberListReply {
    bool valid = false;             // a whole member list, not a refusal or a cut reply
    GwString list;                  // what follows "OAD", as received: the members and the close
    std::vector<GwString> members;  // the two-digit addresses, in the controller's order
};

MemberListReply ReadMemberListReply(const GwString& reply);

}  // namespace protocol
