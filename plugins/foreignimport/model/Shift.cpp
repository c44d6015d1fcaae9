#include "plugins/foreignimport/model/Shift.h"

#include "plugins/foreignimport/model/PeriodList.h"

namespace FPM {

void CShiftSet::appendPeriods(int count, TTime from, TTime to, CPeriodList &list) const {
    // The shift's time of day goes onto the date of `from`: its start on 1970-01-02 minus one day
    // is its offset from midnight.
    const TTime base = civil::Midnight(from) - SecondsPerDay;
    const int last = count < Count ? count : Count;
    for (int i = 0; i < last; ++i) {
        const CShift &shift = m_shifts[i];
        const TTime start = base + shift.GetStart();
        const TTime finish = start + (shift.GetFinish() - shift.GetStart());
        const TTime clippedStart = from > start ? from : start;
        const TTime clippedFinish = to < finish ? to : finish;
        if (clippedStart < clippedFinish)
            list += CPeriod(clippedStart, clippedFinish, 0);
    }
}

}  // namespace FPM
