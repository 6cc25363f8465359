#include "platform/Clock.h"

#include <thread>

#include "platform/Seam.h"

namespace orvane {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

milliseconds Clock::Time() {
    // The kernel stamps files from the coarse clock, which lags the fine one by up to a tick.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + duration_cast<milliseconds>(std::chrono::nanoseconds(now.tv_nsec));
}

void Clock::Wait(milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

std::time_t Now() {
    return duration_cast<std::chrono::seconds>(Installed<Clock>().Time()).count();
}

std::int64_t NowMilliseconds() {
    return Installed<Clock>().Time().count();
}

void Sleep(milliseconds duration) {
    Installed<Clock>().Wait(duration);
}

}  // namespace orvane
