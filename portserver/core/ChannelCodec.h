#pragma once
// The direct channel between a client and its connection object: one end of a socket pair that
// the server hands to the object's creator. It carries the transfers every request makes
// (purge-then-write and the framed read, or both in one request), and the plain read a receive
// poll makes, straight to the server, without the bus daemon in between; everything else stays on
// the bus.
//
// Each message is one packet of a sequenced-packet socket, so no message is ever split or joined.
// The packets come from the other process: reading checks every length and value and refuses
// whatever does not fit, and the reader closes the channel on a refusal.
//
// Request: op (1 byte), sequence (4, little-endian), then
//   purge-then-write: the text;
//   framed read: first wait, silence (4 each), start and stop byte (1 each), max chars (4), started (1);
//   purge, write and framed read: the framed read's fields, then the text;
//   read: time-out, count (4 each).
// Reply: op, the request's sequence, result code (4, signed), then
//   purge-then-write: the bytes that had arrived;
//   read: the bytes read;
//   framed read: end (4), started, restarted (1 each), the telegram.
// The purge, write and framed read is answered by two replies of the same sequence: a
// purge-then-write reply once the text has gone out, and, when that one is a success, a framed
// read reply when the telegram is in.

#include "portserver/core/PortTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace fanlink::channel {

// The largest packet either side sends or takes. A write text that does not fit goes over the bus.
constexpr std::size_t kMaxPacket = 64 * 1024;
constexpr std::size_t kRequestHeader = 5;
constexpr std::size_t kReplyHeader = 9;
constexpr std::size_t kFrameRulesSize = 15;
constexpr std::size_t kFrameReplySize = 6;
constexpr std::size_t kReadArgumentsSize = 8;

enum class Op : std::uint8_t {
    PurgeWriteStr = 1,
    ReadFramed = 2,
    PurgeWriteReadFramed = 3,  // a request only; answered as said above
    ReadStr = 4,
};

struct Request {
    Op op = Op::PurgeWriteStr;
    std::uint32_t sequence = 0;
    Bytes text;          // purge-then-write, purge-write-read
    FrameRules rules;    // framed read, purge-write-read
    std::int32_t timeoutMs = 0;  // read
    std::int32_t count = 0;      // read
};

struct Reply {
    Op op = Op::PurgeWriteStr;
    std::uint32_t sequence = 0;
    std::int32_t result = 0;  // a code of PortErrors.h
    Bytes arrived;            // purge-then-write; read: the bytes read
    FrameResult frame;        // framed read
};

// Empty when the packet would be larger than kMaxPacket.
Bytes encodeRequest(const Request& request);
Bytes encodeReply(const Reply& reply);
std::optional<Request> decodeRequest(std::span<const std::uint8_t> packet);
std::optional<Reply> decodeReply(std::span<const std::uint8_t> packet);

}  // namespace fanlink::channel
