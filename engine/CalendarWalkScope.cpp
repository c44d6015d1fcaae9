#include "engine/CalendarWalkScope.h"

#include <atomic>

namespace {

// Stamps are unique across threads: what a calendar kept under one never counts under another.
std::atomic<std::uint64_t> nextStamp{1};
thread_local std::uint64_t openStamp = 0;

std::uint64_t newStamp() { return nextStamp.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

CCalendarWalkScope::CCalendarWalkScope() : m_outermost(openStamp == 0) {
    if (m_outermost)
        openStamp = newStamp();
}

CCalendarWalkScope::~CCalendarWalkScope() {
    if (m_outermost)
        openStamp = 0;
}

std::uint64_t CCalendarWalkScope::current() { return openStamp; }

void CCalendarWalkScope::renew() {
    if (openStamp != 0)
        openStamp = newStamp();
}
