/*
 * Pauses by letting the kit's clock run for the length times g_scale. Whenever the scale is not 1,
 * it records the unscaled length in a list that keeps at most kMaxRecordedPauses entries.
 */
#include "tools/Pause.h"

#include "kit/GwClock.h"

#include <cmath>
#include <cstddef>

namespace tools {

namespace {

double g_scale = 1.0;

std::vector<int>& recorded()
{
    static std::vector<int> pauses;
    return pauses;
}

void Record(int ms)
{
    std::vector<int>& pauses = recorded();
    if (pauses.size() >= kMaxRecordedPauses)
        pauses.erase(pauses.begin(),
                     pauses.begin() + static_cast<std::ptrdiff_t>(pauses.size() - kMaxRecordedPauses + 1));
    pauses.push_back(ms);
}

}  // namespace

void Pause(int ms)
{
    if (g_scale != 1.0)
        Record(ms);
    const int scaled = static_cast<int>(std::lround(ms * g_scale));
    // A scale of 0, or a length that rounds to 0, still processes pending events once.
    if (scaled > 0)
        GwWaitFor(nullptr, scaled);
    else
        GwProcessEvents();
}

void SetPauseScale(double scale)
{
    g_scale = scale < 0 ? 0 : scale;
}

const std::vector<int>& RecordedPauses()
{
    return recorded();
}

void ClearRecordedPauses()
{
    recorded().clear();
}

}  // namespace tools
