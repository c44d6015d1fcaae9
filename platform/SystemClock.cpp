/*
 * Turns readings of the system clocks and the process id into fixed-width integers. Nothing is
 * kept between calls, and the two wall-clock functions each take a reading of their own, so their
 * results do not describe one instant.
 */
#include "platform/SystemClock.h"

#include <chrono>
#include <ctime>

#include <unistd.h>

namespace kvt::platform {

namespace {
// Seconds between 1601-01-01 and 1970-01-01.
constexpr std::uint64_t kEpochDelta1601 = 11644473600ULL;
}  // namespace

std::array<std::uint16_t, 8> systemTimeFields() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Seconds and milliseconds come from this one count, so they cannot disagree: 1500 ms gives
    // second 1 and 500 ms.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    return {static_cast<std::uint16_t>(utc.tm_year + 1900), static_cast<std::uint16_t>(utc.tm_mon + 1),
            static_cast<std::uint16_t>(utc.tm_wday),        static_cast<std::uint16_t>(utc.tm_mday),
            static_cast<std::uint16_t>(utc.tm_hour),        static_cast<std::uint16_t>(utc.tm_min),
            static_cast<std::uint16_t>(utc.tm_sec),         static_cast<std::uint16_t>(ms % 1000)};
}

std::uint64_t systemTimeAsFileTime() {
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // Both terms are in 100 ns units: the epoch gap in seconds times 10,000,000, and nanoseconds
    // divided by 100.
    return kEpochDelta1601 * 10000000ULL + static_cast<std::uint64_t>(ns / 100);
}

std::uint32_t processId() { return static_cast<std::uint32_t>(::getpid()); }

std::uint32_t tickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The sum is made in 64 bits and cut afterwards, so it wraps cleanly after about 49.7 days.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000U +
                                      static_cast<std::uint64_t>(ts.tv_nsec) / 1000000U);
}

std::uint64_t performanceCounter() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace kvt::platform
