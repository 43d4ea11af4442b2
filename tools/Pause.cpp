#include "tools/Pause.h"

#include "kit/GwClock.h"

#include <cmath>

namespace tools {

namespace {

double g_scale = 1.0;

std::vector<int>& recorded()
{
    static std::vector<int> pauses;
    return pauses;
}

}  // namespace

void Pause(int ms)
{
    recorded().push_back(ms);
    const int scaled = static_cast<int>(std::lround(ms * g_scale));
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
