/*
 * Keeps, per account, an HMAC-SHA-256 of the length-prefixed name and password under a random key
 * drawn in the constructor, next to the stored hash string that the slow check accepted. Remember
 * records such a pair after a successful slow check. Matches recomputes the digest and accepts
 * only when the caller's stored hash still equals the recorded one and the digests agree. Digests
 * are computed before the mutex is taken; the mutex guards only the map.
 */
#include "imagetransfer/base/LoginCache.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstdint>

namespace {

// Each field goes in with its length in front, so that no two name/password pairs give the same input.
void AppendField(std::string& out, const std::string& field)
{
    // The length goes first as eight bytes, most significant first: a 3-byte name gives 00 00 00
    // 00 00 00 00 03 and then the name, so the pairs ab/c and a/bc feed different input.
    const std::uint64_t n = field.size();
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((n >> shift) & 0xff));
    out += field;
}

}  // namespace

CLoginCache::CLoginCache()
{
    // Any result but 1 from RAND_bytes leaves m_bKeyed false, and Matches and Remember then return
    // at once.
    m_bKeyed = RAND_bytes(m_key.data(), static_cast<int>(m_key.size())) == 1;
}

bool CLoginCache::MakeDigest(const std::string& account, const std::string& password, Digest& out) const
{
    std::string input;
    input.reserve(16 + account.size() + password.size());
    AppendField(input, account);
    AppendField(input, password);
    unsigned int length = 0;
    const unsigned char* done = HMAC(EVP_sha256(), m_key.data(), static_cast<int>(m_key.size()),
                                     reinterpret_cast<const unsigned char*>(input.data()), input.size(), out.data(),
                                     &length);
    OPENSSL_cleanse(input.data(), input.size());
    return done && length == out.size();
}

bool CLoginCache::Matches(const std::string& account, const std::string& password,
                          const std::string& storedHash) const
{
    if (!m_bKeyed || storedHash.empty())
        return false;
    Digest digest;
    if (!MakeDigest(account, password, digest))
        return false;
    std::lock_guard lock(m_lock);
    const auto it = m_entries.find(account);
    if (it == m_entries.end() || it->second.storedHash != storedHash)
        return false;
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(it->second.digest.data(), digest.data(), digest.size()) == 0;
}

void CLoginCache::Remember(const std::string& account, const std::string& password, const std::string& storedHash)
{
    if (!m_bKeyed || storedHash.empty())
        return;
    Entry entry;
    entry.storedHash = storedHash;
    if (!MakeDigest(account, password, entry.digest))
        return;
    std::lock_guard lock(m_lock);
    // Bounded: a full cache starts over rather than growing with every name a client tries.
    if (m_entries.size() >= kMaxEntries && !m_entries.count(account))
        m_entries.clear();
    m_entries[account] = std::move(entry);
}

void CLoginCache::Forget(const std::string& account)
{
    std::lock_guard lock(m_lock);
    m_entries.erase(account);
}

void CLoginCache::Clear()
{
    std::lock_guard lock(m_lock);
    m_entries.clear();
}

std::size_t CLoginCache::Size() const
{
    std::lock_guard lock(m_lock);
    return m_entries.size();
}
