#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

namespace orvane {

/// The time as the library sees it. Tests install their own (see Seam.h).
class Clock {
public:
    virtual ~Clock() = default;
    /// Since 1970. Never ahead of the time that the kernel would stamp on a file written now.
    virtual std::chrono::milliseconds Time();
    virtual void Wait(std::chrono::milliseconds duration);
};

/// Seconds since 1970.
std::time_t Now();
/// Milliseconds since 1970.
std::int64_t NowMilliseconds();
void Sleep(std::chrono::milliseconds duration);

}  // namespace orvane
