/*
 * Keeps an account's password both as a login hash and as the plain camera-side copy, and finds
 * its home folder.
 */
#include "imagetransfer/base/User.h"

#include "imagetransfer/base/PasswordHash.h"

void CUser::SetPassword(const std::string& plain)
{
    m_sPassword = plain;
    if (plain.empty()) {
        m_sPasswordHash.clear();
        return;
    }
    // A hash that could not be made must lock the account, never open it.
    const std::string hash = passwordhash::Hash(plain);
    m_sPasswordHash = hash.empty() ? std::string("!") : hash;
}

bool CUser::CheckPassword(const std::string& given) const
{
    if (m_sPasswordHash.empty())
        return true;
    return passwordhash::Verify(given, m_sPasswordHash);
}

std::string CUser::GetHomeDirectory() const
{
    std::string home;
    // If several directories are marked home, the last one wins; with none marked, the result is
    // empty.
    for (const auto& dir : m_directories)
        if (dir.m_bIsHome)
            home = dir.m_sPath;
    return home;
}
