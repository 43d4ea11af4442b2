/*
 * Turns channel requests and replies into byte packets and back. Writer appends fixed
 * little-endian fields and hands back an empty result when the packet would exceed kMaxPacket;
 * Reader takes fields front to back and fails on any shortfall. Each decode reads the op and
 * sequence first, then only the fields that op carries, and requires messages of fixed size to end
 * exactly where their last field ends.
 */
#include "portserver/core/ChannelCodec.h"

#include "portserver/core/PortErrors.h"

namespace fanlink::channel {

namespace {

class Writer {
public:
    void byte(std::uint8_t value) { m_out.push_back(value); }
    void u32(std::uint32_t value)
    {
        // Low byte first: 0x01020304 goes out as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            m_out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void bytes(const Bytes& data) { m_out.insert(m_out.end(), data.begin(), data.end()); }
    // An oversized packet comes back empty rather than cut short, so nothing partial is ever sent.
    Bytes finish() { return m_out.size() <= kMaxPacket ? std::move(m_out) : Bytes{}; }

private:
    Bytes m_out;
};

// Reads fixed fields front to back; every read past the end fails the whole packet.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> packet) : m_rest(packet) {}

    bool byte(std::uint8_t& value)
    {
        if (m_rest.empty())
            return false;
        value = m_rest.front();
        m_rest = m_rest.subspan(1);
        return true;
    }
    bool u32(std::uint32_t& value)
    {
        if (m_rest.size() < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(m_rest[static_cast<std::size_t>(i)]) << (8 * i);
        m_rest = m_rest.subspan(4);
        return true;
    }
    bool i32(std::int32_t& value)
    {
        std::uint32_t raw = 0;
        if (!u32(raw))
            return false;
        value = static_cast<std::int32_t>(raw);
        return true;
    }
    bool flag(bool& value)
    {
        std::uint8_t raw = 0;
        // Only 0 and 1 are taken; any other byte fails the packet rather than reading as true.
        if (!byte(raw) || raw > 1)
            return false;
        value = raw == 1;
        return true;
    }
    Bytes rest() const { return Bytes(m_rest.begin(), m_rest.end()); }
    bool atEnd() const { return m_rest.empty(); }

private:
    std::span<const std::uint8_t> m_rest;
};

// The combined request has no reply op of its own; it is answered with PurgeWriteStr and
// ReadFramed replies.
bool knownReplyOp(std::uint8_t op)
{
    return op == static_cast<std::uint8_t>(Op::PurgeWriteStr) || op == static_cast<std::uint8_t>(Op::ReadFramed)
        || op == static_cast<std::uint8_t>(Op::ReadStr);
}

bool knownRequestOp(std::uint8_t op)
{
    return knownReplyOp(op) || op == static_cast<std::uint8_t>(Op::PurgeWriteReadFramed);
}

void writeRules(Writer& out, const FrameRules& rules)
{
    // 15 bytes in all: three 4-byte numbers, two single bytes and the flag, matching
    // kFrameRulesSize.
    out.i32(rules.firstWaitMs);
    out.i32(rules.silenceMs);
    out.byte(rules.startByte);
    out.byte(rules.stopByte);
    out.i32(rules.maxChars);
    out.byte(rules.started ? 1 : 0);
}

bool readRules(Reader& in, FrameRules& rules)
{
    return in.i32(rules.firstWaitMs) && in.i32(rules.silenceMs) && in.byte(rules.startByte) && in.byte(rules.stopByte)
        && in.i32(rules.maxChars) && in.flag(rules.started);
}

bool knownResult(std::int32_t result)
{
    return isSuccess(result) || result == kInvalidArgument || isPortError(result);
}

}  // namespace

Bytes encodeRequest(const Request& request)
{
    Writer out;
    out.byte(static_cast<std::uint8_t>(request.op));
    out.u32(request.sequence);
    if (request.op == Op::ReadStr) {
        out.i32(request.timeoutMs);
        out.i32(request.count);
        return out.finish();
    }
    // PurgeWriteStr carries only the text, ReadFramed only the rules, and PurgeWriteReadFramed the
    // rules followed by the text.
    if (request.op != Op::PurgeWriteStr)
        writeRules(out, request.rules);
    if (request.op != Op::ReadFramed)
        out.bytes(request.text);
    return out.finish();
}

Bytes encodeReply(const Reply& reply)
{
    Writer out;
    out.byte(static_cast<std::uint8_t>(reply.op));
    out.u32(reply.sequence);
    out.i32(reply.result);
    if (reply.op == Op::PurgeWriteStr || reply.op == Op::ReadStr) {
        out.bytes(reply.arrived);
    } else {
        out.i32(static_cast<std::int32_t>(reply.frame.end));
        out.byte(reply.frame.started ? 1 : 0);
        out.byte(reply.frame.restarted ? 1 : 0);
        out.bytes(reply.frame.telegram);
    }
    return out.finish();
}

std::optional<Request> decodeRequest(std::span<const std::uint8_t> packet)
{
    // Checked up front so that nothing larger is ever copied into a request's text.
    if (packet.size() > kMaxPacket)
        return std::nullopt;
    Reader in(packet);
    std::uint8_t op = 0;
    Request request;
    if (!in.byte(op) || !knownRequestOp(op) || !in.u32(request.sequence))
        return std::nullopt;
    request.op = static_cast<Op>(op);
    if (request.op == Op::ReadStr) {
        // A read request must be exactly 13 bytes: anything after its two numbers refuses the
        // packet.
        if (!in.i32(request.timeoutMs) || !in.i32(request.count) || !in.atEnd())
            return std::nullopt;
        return request;
    }
    if (request.op != Op::PurgeWriteStr && !readRules(in, request.rules))
        return std::nullopt;
    if (request.op == Op::ReadFramed)
        return in.atEnd() ? std::optional<Request>(std::move(request)) : std::nullopt;
    // The text is whatever follows the fixed fields and may be empty.
    request.text = in.rest();
    return request;
}

std::optional<Reply> decodeReply(std::span<const std::uint8_t> packet)
{
    if (packet.size() > kMaxPacket)
        return std::nullopt;
    Reader in(packet);
    std::uint8_t op = 0;
    Reply reply;
    // A result code outside the known ones refuses the reply, just as an unknown op does.
    if (!in.byte(op) || !knownReplyOp(op) || !in.u32(reply.sequence) || !in.i32(reply.result) || !knownResult(reply.result))
        return std::nullopt;
    reply.op = static_cast<Op>(op);
    if (reply.op == Op::PurgeWriteStr || reply.op == Op::ReadStr) {
        reply.arrived = in.rest();
        return reply;
    }
    std::int32_t end = 0;
    // end must lie between kFrameComplete and kFrameOverflow before it is cast to FrameEnd.
    if (!in.i32(end) || end < kFrameComplete || end > kFrameOverflow || !in.flag(reply.frame.started)
        || !in.flag(reply.frame.restarted))
        return std::nullopt;
    reply.frame.end = static_cast<FrameEnd>(end);
    reply.frame.telegram = in.rest();
    return reply;
}

}  // namespace fanlink::channel
