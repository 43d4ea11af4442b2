#include "devicelink/MemberListReply.h"

#include "devicelink/ProtocolConstants.h"

#include <utility>

namespace protocol {

namespace {

constexpr int kHead = 3;  // "OAD"
constexpr int kTail = 2;  // the closing "00" of the closed form
constexpr int kAddress = 2;
const char* const kListEnd = "00";

bool IsAddress(const GwString& pair)
{
    return pair.length() == kAddress && pair.at(0) >= '0' && pair.at(0) <= '9' && pair.at(1) >= '0'
        && pair.at(1) <= '9';
}

// The pairs of `text` from `first` up to `last` (exclusive); false on a pair that is no address,
// which makes the whole list garbled.
bool ReadPairs(const GwString& text, int first, int last, std::vector<GwString>& members)
{
    for (int at = first; at + kAddress <= last; at += kAddress) {
        GwString pair = text.subString(at, at + kAddress - 1);
        if (!IsAddress(pair))
            return false;
        members.push_back(std::move(pair));
    }
    return true;
}

// "OAD", the pairs, the close: an odd length.
MemberListReply ReadClosedList(const GwString& reply)
{
    MemberListReply read;
    if (reply.length() < kHead + kTail || !ReadPairs(reply, kHead, reply.length() - kTail, read.members))
        return {};
    read.valid = true;
    read.list = reply.mid(kHead);
    return read;
}

// "OAD", the mark, the raw list: an even length; the raw list's pairs up to a final "00". A cut
// reply (odd) reads as the closed form, where its mark is no address and refuses it.
MemberListReply ReadMarkedList(const GwString& reply)
{
    MemberListReply read;
    read.list = reply.mid(kHead + 1);
    const GwString& raw = read.list;
    const int end = raw.endsWith(kListEnd) ? raw.length() - kTail : raw.length();
    if (!ReadPairs(raw, 0, end, read.members))
        return {};
    read.valid = true;
    return read;
}

}  // namespace

MemberListReply ReadMemberListReply(const GwString& reply)
{
    if (reply.contains(kReplyErr))
        return {};
    // The two forms differ in the length's parity: one more character after "OAD" in the marked one.
    if (reply.length() <= kHead)
        return {};
    return reply.length() % 2 == 0 ? ReadMarkedList(reply) : ReadClosedList(reply);
}

}  // namespace protocol
