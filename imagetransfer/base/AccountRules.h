#pragma once
// What an account may hold so that Users.ini keeps it and a camera can still log in with it after the
// next start. Every place where a name, a password or a folder is entered (the account wizard, Rename,
// Edit Directory, the password field, -user:, an import) asks here before it takes the value.

#include "imagetransfer/base/IniFile.h"
#include "imagetransfer/base/PasswordHash.h"
#include "imagetransfer/base/User.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace accountrules {

// The text of one written line of Users.ini: every line ends in CR LF, and the reader counts the CR.
inline constexpr std::size_t kLineTextBytes = CIniFile::kMaxLineBytes - 1;
// Bytes of the written line beside its value: "[" and "]", or the key and "=".
inline constexpr std::size_t kSectionFrameBytes = 2;
inline constexpr std::size_t kCameraPasswordKeyBytes = sizeof "CameraPwd=" - 1;
inline constexpr std::size_t kDirectoryKeyBytes = sizeof "Directory=" - 1;
inline constexpr std::size_t kCameraAddressKeyBytes = sizeof "IP-Address=" - 1;

// The account's section line "[name]".
inline constexpr std::size_t kMaxNameBytes = kLineTextBytes - kSectionFrameBytes;
// The camera-side password, written as two hex digits a byte.
inline constexpr std::size_t kMaxStoredPasswordBytes = (kLineTextBytes - kCameraPasswordKeyBytes) / 2;
// A new password must fit the file and the hash; the FTP server checks that PASS carries it too.
inline constexpr std::size_t kMaxPasswordBytes = std::min(passwordhash::kMaxPlainBytes, kMaxStoredPasswordBytes);
inline constexpr std::size_t kMaxHomeBytes = kLineTextBytes - kDirectoryKeyBytes;
inline constexpr std::size_t kMaxCameraAddressBytes = kLineTextBytes - kCameraAddressKeyBytes;

// The section named so holds the file's comments, not an account.
inline constexpr const char* kReservedName = CIniFile::kCommentSection;

// Each gives "" when the value may be taken, else the refusal in the words the user reads.
std::string NameRefusal(const std::string& name);
// A new password, before it is hashed.
std::string PasswordRefusal(const std::string& password);
// The folder an account's home directory becomes.
std::string HomeRefusal(const std::string& path);
std::string CameraAddressRefusal(const std::string& address);
// Every value of an account that Users.ini keeps, for an account that is taken whole (an import);
// its password is checked as the file keeps it, being hashed already.
std::string AccountRefusal(const CUser& account);

}  // namespace accountrules
