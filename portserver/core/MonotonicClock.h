#pragma once
// The idle rule measures with a clock that wall-clock changes cannot move; tests inject their own.

#include <chrono>

namespace fanlink {

class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual std::chrono::milliseconds now() const = 0;
};

class SteadyClock final : public MonotonicClock {
public:
    std::chrono::milliseconds now() const override;
};

}  // namespace fanlink
