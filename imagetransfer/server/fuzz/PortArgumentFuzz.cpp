// Fuzz target: the argument of PORT, as any client may send it. What is read is a dotted address the
// system's own reader accepts and a port of 16 bits, and written back as six fields it reads the same.

#include "imagetransfer/server/ControlLineReader.h"

#include <arpa/inet.h>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string argument(reinterpret_cast<const char*>(data), size);
    std::string address;
    int port = -1;
    if (!ParsePortArgument(argument, address, port))
        return 0;
    in_addr parsed {};
    if (::inet_pton(AF_INET, address.c_str(), &parsed) != 1 || port < 0 || port > 0xFFFF)
        __builtin_trap();
    std::string again = address;
    for (char& c : again)
        if (c == '.')
            c = ',';
    again += "," + std::to_string(port / 256) + "," + std::to_string(port % 256);
    std::string addressAgain;
    int portAgain = -1;
    if (!ParsePortArgument(again, addressAgain, portAgain) || addressAgain != address || portAgain != port)
        __builtin_trap();
    return 0;
}
