#pragma once
// Connection settings handed to a pull-client session.

#include <string>

struct CFtpClientConfig {
    static constexpr const char* kDefaultUser = "anonymous";

    std::string host;
    std::string user = kDefaultUser;
    // The starter always fills in the account's camera password; there is no built-in one.
    std::string password;
    int port = 21;
    std::string remoteRoot;
    bool passive = false;
    bool applyOptions = true;
    int readBufferKb = 64;
    int writeBufferKb = 64;
};
