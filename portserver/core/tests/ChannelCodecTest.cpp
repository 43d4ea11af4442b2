/*
 * Round-trips requests and replies through the channel codec and checks their packet sizes against
 * the header and argument-size constants. It also shows that packets that are cut short, carry
 * extra bytes, hold out-of-range fields or exceed kMaxPacket are refused. Decoding carries the
 * client's values unchecked, and validation is left to the connection.
 */
#include "portserver/core/ChannelCodec.h"
#include "portserver/core/PortErrors.h"

#include <gtest/gtest.h>

#include <string>

namespace fanlink::channel {
namespace {

Bytes bytes(const std::string& text)
{
    // Copies each char as one byte, so embedded zeros survive when the string was built with an
    // explicit length.
    return Bytes(text.begin(), text.end());
}

TEST(ChannelCodecTest, RequestsAndRepliesReadBackAsWritten)
{
    // The explicit length 7 keeps the zero and the 0xFF after it; without it the literal would end
    // at the zero.
    const Request write{Op::PurgeWriteStr, 7, bytes(std::string("\x02" "3?LK\x03\0\xff", 7)), {}};
    const auto writeBack = decodeRequest(encodeRequest(write));
    ASSERT_TRUE(writeBack);
    EXPECT_EQ(writeBack->op, Op::PurgeWriteStr);
    EXPECT_EQ(writeBack->sequence, 7u);
    EXPECT_EQ(writeBack->text, write.text);

    // The sequence 0xFFFFFFFF checks that all 32 bits survive the round trip.
    const Request read{Op::ReadFramed, 0xFFFFFFFFu, {}, FrameRules{-1, 250, 0x02, 0x03, 1000, true}};
    const Bytes readPacket = encodeRequest(read);
    // A framed-read request has a fixed rules block and no text, so its size is known exactly.
    EXPECT_EQ(readPacket.size(), kRequestHeader + kFrameRulesSize);
    const auto readBack = decodeRequest(readPacket);
    ASSERT_TRUE(readBack);
    EXPECT_EQ(readBack->sequence, 0xFFFFFFFFu);
    EXPECT_EQ(readBack->rules.firstWaitMs, -1) << "values are the client's; the connection checks them";
    EXPECT_EQ(readBack->rules.silenceMs, 250);
    EXPECT_EQ(readBack->rules.startByte, 0x02);
    EXPECT_EQ(readBack->rules.stopByte, 0x03);
    EXPECT_EQ(readBack->rules.maxChars, 1000);
    EXPECT_TRUE(readBack->rules.started);

    Reply framed{Op::ReadFramed, 9, kOk, {}, {}};
    // Overflow with both flags set checks that the frame end and each flag are carried separately.
    framed.frame = FrameResult{kFrameOverflow, true, true, bytes("abc")};
    const auto framedBack = decodeReply(encodeReply(framed));
    ASSERT_TRUE(framedBack);
    EXPECT_EQ(framedBack->frame.end, kFrameOverflow);
    EXPECT_TRUE(framedBack->frame.started && framedBack->frame.restarted);
    EXPECT_EQ(framedBack->frame.telegram, bytes("abc"));

    // A refused reply still carries the bytes that arrived.
    const auto refused = decodeReply(encodeReply({Op::PurgeWriteStr, 3, kErrNoAccess, bytes("late"), {}}));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->result, kErrNoAccess);
    EXPECT_EQ(refused->arrived, bytes("late"));

    Request plainRead{Op::ReadStr, 11, {}, {}};
    plainRead.timeoutMs = -5;
    plainRead.count = 256;
    const Bytes plainPacket = encodeRequest(plainRead);
    // A plain read carries only its read arguments after the header.
    EXPECT_EQ(plainPacket.size(), kRequestHeader + kReadArgumentsSize);
    const auto plainBack = decodeRequest(plainPacket);
    ASSERT_TRUE(plainBack);
    EXPECT_EQ(plainBack->op, Op::ReadStr);
    EXPECT_EQ(plainBack->timeoutMs, -5) << "values are the client's; the connection checks them";
    EXPECT_EQ(plainBack->count, 256);
    // A short read returns whatever did arrive, here a zero byte and 0x02.
    const auto shortRead = decodeReply(encodeReply({Op::ReadStr, 11, kShort, bytes(std::string("\0\x02", 2)), {}}));
    ASSERT_TRUE(shortRead);
    EXPECT_EQ(shortRead->op, Op::ReadStr);
    EXPECT_EQ(shortRead->result, kShort);
    EXPECT_EQ(shortRead->arrived, bytes(std::string("\0\x02", 2)));
}

TEST(ChannelCodecTest, RefusesWhatDoesNotFit)
{
    // A valid rules packet serves as the base from which the malformed variants are made.
    const Bytes rules = encodeRequest({Op::ReadFramed, 1, {}, FrameRules{10, 250, 2, 3, 1000, false}});
    Bytes trailing = rules;
    trailing.push_back(0);
    Bytes badFlag = rules;
    // The last byte of a rules packet holds the started flag, which only decodes as 0 or 1.
    badFlag.back() = 2;
    Request readArguments{Op::ReadStr, 1, {}, {}};
    readArguments.count = 1;
    const Bytes plainRead = encodeRequest(readArguments);
    Bytes plainReadTrailing = plainRead;
    plainReadTrailing.push_back(0);
    const Bytes okReply = encodeReply({Op::ReadFramed, 1, kOk, {}, {}});
    Bytes badEnd = okReply;
    // In a framed-read reply, the first byte after the header is the frame end; 3 is one past
    // kFrameOverflow.
    badEnd[kReplyHeader] = 3;
    Bytes unknownResult = okReply;
    // Byte 5 follows the five bytes of operation and sequence, which the case "reply without its
    // result" holds alone, so it lies in the result field.
    unknownResult[5] = 0x39;  // 57: neither a success nor a port error

    const struct {
        const char* what;
        Bytes packet;
        bool request;
    } cases[] = {
        {"empty request", {}, true},
        {"unknown operation", {9, 0, 0, 0, 0}, true},
        {"cut header", {1, 0, 0}, true},
        {"cut rules", Bytes(rules.begin(), rules.end() - 1), true},
        {"byte after the rules", trailing, true},
        {"flag neither 0 nor 1", badFlag, true},
        {"cut read arguments", Bytes(plainRead.begin(), plainRead.end() - 1), true},
        {"byte after the read arguments", plainReadTrailing, true},
        {"empty reply", {}, false},
        {"reply without its result", {1, 0, 0, 0, 0}, false},
        {"frame end out of range", badEnd, false},
        {"unknown result code", unknownResult, false},
        {"cut frame fields", Bytes(okReply.begin(), okReply.end() - 1), false},
    };
    for (const auto& c : cases) {
        if (c.request)
            EXPECT_FALSE(decodeRequest(c.packet)) << c.what;
        else
            EXPECT_FALSE(decodeReply(c.packet)) << c.what;
    }

    // Nothing larger than a packet is written or read.
    const Request huge{Op::PurgeWriteStr, 1, Bytes(kMaxPacket, 'x'), {}};
    // A text of kMaxPacket bytes plus the header would exceed the limit, so the encoder returns an
    // empty packet instead.
    EXPECT_TRUE(encodeRequest(huge).empty());
    EXPECT_FALSE(decodeRequest(Bytes(kMaxPacket + 1, 1)));
    // This is the largest text that fits: header plus text comes to exactly kMaxPacket.
    const Request largest{Op::PurgeWriteStr, 1, Bytes(kMaxPacket - kRequestHeader, 'x'), {}};
    EXPECT_EQ(encodeRequest(largest).size(), kMaxPacket);
}

TEST(ChannelCodecTest, RequestWithItsReplyCarriesRulesAndText)
{
    const Request exchange{Op::PurgeWriteReadFramed, 4, bytes(std::string("\x02" "3?LK\x03", 6)),
                           FrameRules{2000, 250, 0x02, 0x03, 1000, false}};
    const Bytes packet = encodeRequest(exchange);
    // An exchange carries the rules block first and then its text, so its size is header, rules
    // and 6 bytes of text.
    EXPECT_EQ(packet.size(), kRequestHeader + kFrameRulesSize + 6);
    const auto back = decodeRequest(packet);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->op, Op::PurgeWriteReadFramed);
    EXPECT_EQ(back->text, exchange.text);
    EXPECT_EQ(back->rules.firstWaitMs, 2000);
    EXPECT_EQ(back->rules.maxChars, 1000);
    EXPECT_FALSE(back->rules.started);
    // An empty text is a request of its own; cut rules are not.
    const auto empty = decodeRequest(encodeRequest({Op::PurgeWriteReadFramed, 5, {}, exchange.rules}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->text.empty());
    // The packet is cut one byte into the rules, with no text, and is refused.
    EXPECT_FALSE(decodeRequest(Bytes(packet.begin(), packet.begin() + kRequestHeader + kFrameRulesSize - 1)));
    // The server answers it with the replies of its two halves, never with a reply of its own.
    Bytes reply = encodeReply({Op::ReadFramed, 4, kOk, {}, {}});
    // Only byte 0, the operation, changes, so the refusal comes from the operation alone.
    reply[0] = static_cast<std::uint8_t>(Op::PurgeWriteReadFramed);
    EXPECT_FALSE(decodeReply(reply));
}

}  // namespace
}  // namespace fanlink::channel
