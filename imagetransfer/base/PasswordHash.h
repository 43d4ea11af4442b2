#pragma once
// Salted slow hashes of passwords (libcrypt), so that no login secret is kept in the clear.

#include <string>

#include <cstddef>

namespace passwordhash {

// How many slow hashes run at once in the process; further callers wait their turn.
inline constexpr std::ptrdiff_t kMaxConcurrentHashes = 2;

// The longest password the hash takes (libcrypt's limit, CRYPT_MAX_PASSPHRASE_SIZE with its NUL):
// a longer one can never be hashed, so an account given it could never log in.
inline constexpr std::size_t kMaxPlainBytes = 511;

// The most slow hashes that have run at the same moment since the process started.
int PeakConcurrentHashes();

// A new salted hash of the text, or empty when the library fails.
std::string Hash(const std::string& plain);
// True when the text matches the stored hash; an empty or malformed hash matches nothing.
bool Verify(const std::string& plain, const std::string& hash);

}  // namespace passwordhash
