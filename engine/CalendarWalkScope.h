#pragma once
// CCalendarWalkScope: while one is open on a thread, the calendars walked on that thread keep the
// days they resolve and the running totals of their working time (BaseCalendarFunctionality), so
// that the many walks of a scheduling pass over the same stretch of days resolve each day once.
// Nothing may change a calendar while a scope is open (a pass only reads them); renew() forgets
// what was kept when something outside the walks runs in the middle of one (a message shown to
// the user). Scopes nest: the outermost one decides. The walks give the same results with and
// without a scope.

#include <cstdint>

class CCalendarWalkScope {
public:
    CCalendarWalkScope();
    ~CCalendarWalkScope();
    CCalendarWalkScope(const CCalendarWalkScope &) = delete;
    CCalendarWalkScope &operator=(const CCalendarWalkScope &) = delete;

    // The stamp of the scope open on this thread; 0 when none is.
    static std::uint64_t current();
    // What calendars kept in the open scope no longer counts.
    static void renew();

private:
    bool m_outermost = false;
};
