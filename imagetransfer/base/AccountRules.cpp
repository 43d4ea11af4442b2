#include "imagetransfer/base/AccountRules.h"

#include <cstdio>

namespace accountrules {

namespace {

// Users.ini's reader takes no line with a control character but the tab.
bool IsLineBreaking(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7f;
}

bool IsControl(char c)
{
    return c == '\t' || IsLineBreaking(c);
}

std::string TooLong(const char* what, std::size_t bytes, std::size_t most)
{
    char text[128];
    std::snprintf(text, sizeof text, "%s is too long (%zu bytes, at most %zu).", what, bytes, most);
    return text;
}

}  // namespace

std::string NameRefusal(const std::string& name)
{
    if (name.empty())
        return "You must enter an account name.";
    if (name.size() > kMaxNameBytes)
        return TooLong("The account name", name.size(), kMaxNameBytes);
    // The section line "[name]" must read back as this name: the reader drops brackets at its ends,
    // and blanks around a section line are no part of its name.
    const bool unfit = name.front() == ' ' || name.back() == ' ' || name.find_first_of("[]=") != std::string::npos ||
        std::any_of(name.begin(), name.end(), IsControl);
    if (unfit)
        return "An account name cannot hold the characters [ ] = or control characters, nor begin or end with a "
               "blank.";
    if (name == kReservedName)
        return "The name \"Comment\" is kept for the comments of Users.ini: please choose another name.";
    return {};
}

std::string PasswordRefusal(const std::string& password)
{
    if (password.size() > kMaxPasswordBytes)
        return TooLong("The password", password.size(), kMaxPasswordBytes);
    // A camera sends the password in one command line.
    if (password.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        return "A password cannot hold line ends: a camera could never send it.";
    return {};
}

std::string HomeRefusal(const std::string& path)
{
    if (path.size() > kMaxHomeBytes)
        return TooLong("The home directory", path.size(), kMaxHomeBytes);
    if (std::any_of(path.begin(), path.end(), IsLineBreaking))
        return "A home directory cannot hold control characters.";
    return {};
}

std::string CameraAddressRefusal(const std::string& address)
{
    if (address.size() > kMaxCameraAddressBytes)
        return TooLong("The camera address", address.size(), kMaxCameraAddressBytes);
    if (std::any_of(address.begin(), address.end(), IsLineBreaking))
        return "A camera address cannot hold control characters.";
    return {};
}

std::string AccountRefusal(const CUser& account)
{
    std::string refusal = NameRefusal(account.m_sName);
    if (refusal.empty() && account.m_sPassword.size() > kMaxStoredPasswordBytes)
        refusal = TooLong("The password", account.m_sPassword.size(), kMaxStoredPasswordBytes);
    // Only the first directory is written.
    if (refusal.empty() && !account.m_directories.empty())
        refusal = HomeRefusal(account.m_directories.front().m_sPath);
    if (refusal.empty())
        refusal = CameraAddressRefusal(account.m_sCameraAddress);
    return refusal;
}

}  // namespace accountrules
