#pragma once

// One stretch of time [start, finish) of a period list. The third member is a time span that is
// carried along with the period and read by nothing here.

#include "plugins/foreignimport/model/CivilTime.h"

namespace FPM {

class CPeriod {
public:
    CPeriod() = default;
    CPeriod(TTime start, TTime finish, TSpan span) : m_start(start), m_finish(finish), m_span(span) {}

    TTime GetStart() const { return m_start; }
    void SetStart(TTime t) { m_start = t; }
    TTime GetFinish() const { return m_finish; }
    void SetFinish(TTime t) { m_finish = t; }
    TSpan GetSpan() const { return m_span; }
    TSpan GetLength() const { return m_finish - m_start; }

    friend bool operator==(const CPeriod &, const CPeriod &) = default;

private:
    TTime m_start = 0;
    TTime m_finish = 0;
    TSpan m_span = 0;
};

}  // namespace FPM
