// The token conversions: the shown form of telegrams, typed tokens read back, refusals, and the
// round trip over every byte.
#include "monitor/CMonitor.h"

#include <gtest/gtest.h>

namespace {

// One case: the raw byte string and its shown token form. name labels the case in a failure
// message.
struct TokenCase {
    const char* name;
    GwString bytes;
    GwString tokens;
};

// «, » as the program's bytes.
GwString T(const char* text)
{
    // Lets cases be written in plain ASCII. Each "<<" becomes byte 0xAB and each ">>" becomes
    // 0xBB, so T("<<STX>>") gives 0xAB, "STX", 0xBB.
    GwString out(text);
    out.replaceAll("<<", "\xAB");
    out.replaceAll(">>", "\xBB");
    return out;
}

TEST(Tokens, BytesShowAsCharactersOrTokens)
{
    // In the telegram case the «LF» token is followed by a real line break. 0xFF shows as «FFh»
    // while 0x0C shows as «FF», so the "h" keeps a hex code apart from a name.
    const TokenCase cases[] = {
        {"telegram", GwString("\x02" "3DFTMPON\x03\r\n"), T("<<STX>>3DFTMPON<<ETX>><<CR>><<LF>>\n")},
        {"blank", GwString(" "), T("<<SPC>>")},
        {"delete", GwString("\x7F"), T("<<DEL>>")},
        {"high byte", GwString("\xB5"), T("<<B5h>>")},
        {"bracket bytes", GwString("\xAB\xBB"), T("<<ABh>><<BBh>>")},
        {"ff is a code, not form feed", GwString("\xFF\x0C"), T("<<FFh>><<FF>>")},
        {"nul", GwString("\0", 1), T("<<NUL>>")},
        {"bar", GwString("|"), GwString("|")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMonitor::HexStr2TokenStr(c.bytes), c.tokens) << c.name;
}

TEST(Tokens, TypedTokensGiveTheirBytes)
{
    // Reading back is looser than writing: hex with or without "h" or in lower case, a single
    // character and a stray closing bracket are all accepted.
    const TokenCase cases[] = {
        {"names", GwString("\x02" "3DFTMPON\x03"), T("<<STX>>3DFTMPON<<ETX>>")},
        {"hex", GwString("|"), T("<<7C>>")},
        {"hex with h", GwString("|"), T("<<7Ch>>")},
        {"lower case hex", GwString("\xB5"), T("<<b5>>")},
        {"one character", GwString("A"), T("<<A>>")},
        {"blank by name", GwString("a b"), T("a<<SPC>>b")},
        {"plain text", GwString("3?LK"), GwString("3?LK")},
        {"stray close", GwString("a\xBB" "b"), T("a>>b")},
        {"form feed by name", GwString("\x0C"), T("<<FF>>")},
        {"empty", GwString(), GwString()},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(CMonitor::TokenStr2HexStr(c.tokens, &ok), c.bytes) << c.name;
        EXPECT_TRUE(ok) << c.name;
    }
}

TEST(Tokens, UnreadableTokensRefuseTheWholeText)
{
    // One bad token refuses everything. The result is empty even when the text before it could be
    // read, so "a<<>>b" does not give "a".
    for (const char* text : {"a<<>>b", "<<XYZ>>", "<<1FF>>", "<<STX", "x<<ETX>><<", "<<G1>>", "<<hh>>", "<< A>>"}) {
        // Starts true so that the test sees the conversion set it to false.
        bool ok = true;
        EXPECT_EQ(CMonitor::TokenStr2HexStr(T(text), &ok), GwString()) << text;
        EXPECT_FALSE(ok) << text;
    }
}

TEST(Tokens, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int code = 0; code < 256; ++code)
        all += static_cast<char>(code);
    // The only line break in the shown form of all 256 bytes is the one after «LF». Removing it
    // must count exactly 1, and the text then converts back to the same 256 bytes.
    GwString shown = CMonitor::HexStr2TokenStr(GwString(all));
    EXPECT_EQ(shown.replaceAll("\xBB\n", "\xBB"), 1);
    bool ok = false;
    EXPECT_EQ(CMonitor::TokenStr2HexStr(shown, &ok), GwString(all));
    EXPECT_TRUE(ok);
}

}  // namespace
