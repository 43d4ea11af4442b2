/*
 * Reads the steady clock as whole milliseconds since its own arbitrary epoch.
 */
#include "portserver/core/MonotonicClock.h"

namespace fanlink {

std::chrono::milliseconds SteadyClock::now() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace fanlink
