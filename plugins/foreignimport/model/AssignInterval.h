#pragma once

// One interval of an assignment's stored work: its end in working seconds from the start of its
// list, the work done up to that end, and the units it runs at (0.0 marks a split).

#include "plugins/foreignimport/model/CivilTime.h"
#include "plugins/foreignimport/model/Duration.h"

namespace FPM {

class CAssignInterval {
public:
    CAssignInterval() = default;
    CAssignInterval(TSpan toTime, const CDuration &work, double value)
        : m_toTime(toTime), m_work(work), m_value(value) {}

    TSpan GetToTime() const { return m_toTime; }
    CDuration *GetWorkAmmount() { return &m_work; }
    const CDuration *GetWorkAmmount() const { return &m_work; }
    double GetValue() const { return m_value; }

private:
    TSpan m_toTime = 0;
    CDuration m_work;
    double m_value = 0.0;
};

}  // namespace FPM
