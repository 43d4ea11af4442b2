#include "devicelink/MemberListReply.h"

#include "devicelink/ProtocolConstants.h"

namespace protocol {

namespace {

constexpr int kHead = 3;  // "OAD"
constexpr int kTail = 2;  // the closing "00"
constexpr int kAddress = 2;

}  // namespace

MemberListReply ReadMemberListReply(const GwString& reply)
{
    MemberListReply read;
    if (reply.contains(kReplyErr) || reply.length() < kHead + kTail || (reply.length() - kHead - kTail) % kAddress != 0)
        return read;
    read.valid = true;
    read.list = reply.mid(kHead);
    for (int at = kHead; at + kAddress <= reply.length() - kTail; at += kAddress)
        read.members.push_back(reply.subString(at, at + kAddress - 1));
    return read;
}

}  // namespace protocol
