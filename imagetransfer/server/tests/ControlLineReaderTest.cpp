// The control-line reader's own helpers: password masking for the trace, the PORT argument, and the
// fuzz harness of the control channel run on lines that once tripped its oracle.

#include "imagetransfer/server/ControlLineReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(ControlLineReaderTest, PasswordsAreMaskedWhateverTheSpacing)
{
    const std::pair<const char*, const char*> cases[] = {
        {"PASS secret", "PASS ******"}, {"pass  ", "PASS *"},  {"PASS", "PASS"},
        {"PASS ", "PASS "},             {"  Pass x y", "PASS ***"}, {"USER cam", "USER cam"},
    };
    for (const auto& [line, masked] : cases)
        EXPECT_EQ(MaskCommandForTrace(line), masked) << line;
}

TEST(ControlLineReaderTest, FuzzOracleAcceptsCorrectlyMaskedPasswords)
{
    // A blank password sits where the blank after "PASS" is: the oracle compares the whole line.
    for (const std::string input : {"PASS  \r\n", "PASS \r\n", "PASS\r\n", "pass *\r\n", "PASS a b\r\n"})
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
}

TEST(ControlLineReaderTest, PortArgument)
{
    struct Case {
        const char* argument;
        bool ok;
        const char* address;
        int port;
    };
    const Case cases[] = {
        {"127,0,0,1,4,1", true, "127.0.0.1", 1025},
        {"010,0,0,001,255,255", true, "10.0.0.1", 65535},
        {"127,0,0,1,4,1,junk", true, "127.0.0.1", 1025},
        {"127,0,0,1,4", false, "", 0},
        {"127,0,0,1,4,256", false, "", 0},
        {"127,0,0,1,4,1000", false, "", 0},
        {"127,0,0,1,4,+1", false, "", 0},
        {"127,0,0,1,4,\xb9", false, "", 0},  // a byte above 0x7F is no digit
        {"127,0,0,1,,1", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string address;
        int port = 0;
        EXPECT_EQ(ParsePortArgument(c.argument, address, port), c.ok) << c.argument;
        EXPECT_EQ(address, c.address) << c.argument;
        EXPECT_EQ(port, c.port) << c.argument;
    }
}
