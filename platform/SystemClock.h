#pragma once
// Clocks, counters and process identity, as the storage layer hands them to SQLite.

#include <array>
#include <cstdint>

namespace kvt::platform {

// The current UTC time broken into eight 16-bit fields, in this order: year, month (1-12),
// day of week (0 = Sunday), day, hour, minute, second, millisecond.
std::array<std::uint16_t, 8> systemTimeFields();

// The current UTC time in 100-nanosecond units since 1601-01-01 00:00 UTC.
std::uint64_t systemTimeAsFileTime();

// Identifier of the running process.
std::uint32_t processId();

// Milliseconds since the system started (wraps at 2^32).
std::uint32_t tickCount();

// A high-resolution monotonic counter (nanoseconds).
std::uint64_t performanceCounter();

}  // namespace kvt::platform
