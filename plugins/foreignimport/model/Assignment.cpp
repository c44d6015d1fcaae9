#include "plugins/foreignimport/model/Assignment.h"

namespace FPM {

void CAssignment::Duration2Interval(double minutes, long &hours, long &mins, long &seconds) {
    const long whole = static_cast<long>(minutes);
    hours = whole / 60;
    mins = whole % 60;
    seconds = static_cast<long>((minutes - whole) * 60.0 + 0.5);
    if (seconds == 60) {
        seconds = 0;
        if (++mins == 60) {
            mins = 0;
            ++hours;
        }
    }
}

}  // namespace FPM
