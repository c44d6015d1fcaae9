#pragma once
// Units the engine test fixtures share.

#include <cstdint>

namespace kvt::test {

constexpr std::int64_t H = 3600;  // seconds in an hour

}  // namespace kvt::test
