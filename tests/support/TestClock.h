#pragma once

#include <atomic>
#include <chrono>

#include "platform/Clock.h"
#include "platform/Seam.h"

namespace orvane::test {

/// The library's clock for as long as it lives: the real time plus an offset. Waiting takes no time; it advances.
class TestClock : public Clock {
public:
    std::chrono::milliseconds Time() override {
        return std::chrono::milliseconds(offset_) + (stopped_ ? std::chrono::milliseconds(0) : Clock::Time());
    }
    void Wait(std::chrono::milliseconds duration) override { Advance(duration); }

    void Advance(std::chrono::milliseconds duration) { offset_ += duration.count(); }
    /// From now on the clock shows `time` and moves only when it is advanced.
    void StopAt(std::time_t time) {
        stopped_ = true;
        offset_ = std::chrono::milliseconds(std::chrono::seconds(time)).count();
    }

private:
    std::atomic<std::int64_t> offset_ = 0;
    std::atomic<bool> stopped_ = false;
    Installation<Clock> installation_{*this};
};

}  // namespace orvane::test
