#include "imagetransfer/base/PasswordHash.h"

#include <crypt.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <semaphore>

namespace passwordhash {

static_assert(kMaxPlainBytes + 1 == CRYPT_MAX_PASSPHRASE_SIZE, "the library's limit, its NUL included");

namespace {
// yescrypt at the library's default cost.
constexpr const char* kMethod = "$y$";

// Each run maps some 16 MB and takes tens of milliseconds of CPU: a burst of logins queues here
// instead of running all at once, so CPU and memory stay bounded.
std::counting_semaphore<kMaxConcurrentHashes>& HashSlots()
{
    static std::counting_semaphore<kMaxConcurrentHashes> hashSlots(kMaxConcurrentHashes);
    return hashSlots;
}

std::atomic<int> g_running{0};
std::atomic<int> g_peak{0};

class CHashSlot {
public:
    CHashSlot()
    {
        HashSlots().acquire();
        const int now = ++g_running;
        int peak = g_peak.load();
        while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
        }
    }
    ~CHashSlot()
    {
        --g_running;
        HashSlots().release();
    }
    CHashSlot(const CHashSlot&) = delete;
    CHashSlot& operator=(const CHashSlot&) = delete;
};
}  // namespace

int PeakConcurrentHashes()
{
    return g_peak.load();
}

std::string Hash(const std::string& plain)
{
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn(kMethod, 0, nullptr, 0, salt, sizeof salt))
        return {};
    CHashSlot slot;
    auto data = std::make_unique<crypt_data>();
    const char* out = crypt_rn(plain.c_str(), salt, data.get(), sizeof(crypt_data));
    if (!out || out[0] == '*')
        return {};
    return out;
}

bool Verify(const std::string& plain, const std::string& hash)
{
    if (hash.empty() || hash[0] != '$')
        return false;
    CHashSlot slot;
    auto data = std::make_unique<crypt_data>();
    const char* out = crypt_rn(plain.c_str(), hash.c_str(), data.get(), sizeof(crypt_data));
    if (!out || out[0] == '*')
        return false;
    const std::size_t n = std::strlen(out);
    if (n != hash.size())
        return false;
    unsigned char diff = 0;  // no early exit: the time does not tell how much matched
    for (std::size_t i = 0; i < n; ++i)
        diff |= static_cast<unsigned char>(out[i] ^ hash[i]);
    return diff == 0;
}

}  // namespace passwordhash
