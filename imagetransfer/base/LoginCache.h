#pragma once
// Remembers, per account, that a password already passed the slow hash, so that a camera logging in
// again and again does not pay a yescrypt run each time. Only a keyed digest of the name and password is
// kept (HMAC-SHA-256 under a key drawn at start and never stored), together with the account's stored
// hash string: an entry counts only while that string is byte-identical, so a changed password, a
// removed or renamed account or a reload makes it useless at once. A miss falls back to the slow hash.

#include <array>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

class CLoginCache {
public:
    static constexpr std::size_t kMaxEntries = 1024;

    CLoginCache();
    CLoginCache(const CLoginCache&) = delete;
    CLoginCache& operator=(const CLoginCache&) = delete;

    // True when this account's last proven password is the given one and its stored hash is unchanged.
    bool Matches(const std::string& account, const std::string& password, const std::string& storedHash) const;
    // Records a password that the slow hash has just accepted for the stored hash.
    void Remember(const std::string& account, const std::string& password, const std::string& storedHash);
    void Forget(const std::string& account);
    void Clear();
    std::size_t Size() const;

private:
    using Digest = std::array<unsigned char, 32>;
    struct Entry {
        std::string storedHash;
        Digest digest {};
    };
    // An empty digest when the library fails: such a digest is never stored and never matches.
    bool MakeDigest(const std::string& account, const std::string& password, Digest& out) const;

    std::array<unsigned char, 32> m_key {};
    bool m_bKeyed = false;  // without a random key nothing is cached
    mutable std::mutex m_lock;
    std::unordered_map<std::string, Entry> m_entries;
};
