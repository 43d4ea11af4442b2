#pragma once
// The network controller's member list, its reply to "O?AD". Controllers answer in one of two forms:
// - "OAD", two digits for every member on its bus, and two closing characters ("00"), so the
//   whole reply has an odd length;
// - "OAD", one more character, then the raw list: two digits for every member, optionally ended
//   by "00", so a whole reply has an even length.
// A pair that is no two-digit address makes the list garbled: it is refused like "ERR", so a cut or
// garbled reply never becomes the controller's list.
// The reply comes from the device; the projects' member choice and the detection wizard both read
// it here, so they agree on the members.

#include "kit/GwString.h"

#include <vector>

namespace protocol {

struct MemberListReply {
    bool valid = false;             // a whole member list, not a refusal or a cut reply
    GwString list;  // the raw list as received (members and close), stored back as it stands
    std::vector<GwString> members;  // the two-digit addresses, in the controller's order
};

MemberListReply ReadMemberListReply(const GwString& reply);

}  // namespace protocol
