// The controller's member list: whatever the reply, a whole list has the members two digits each,
// and they and at most a two-character close make up the list stored back.
#include "devicelink/MemberListReply.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const GwString reply(std::string(reinterpret_cast<const char*>(data), size));
    const protocol::MemberListReply read = protocol::ReadMemberListReply(reply);
    if (!read.valid)
        return 0;
    GwString joined;
    for (const GwString& member : read.members) {
        if (member.length() != 2 || member.at(0) < '0' || member.at(0) > '9' || member.at(1) < '0'
            || member.at(1) > '9')
            __builtin_trap();
        joined += member;
    }
    if (read.list.length() > joined.length() + 2 || !read.list.startsWith(joined))
        __builtin_trap();
    return 0;
}
