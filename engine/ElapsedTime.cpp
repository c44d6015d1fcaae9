#include "engine/ElapsedTime.h"

#include "engine/Calendar.h"
#include "model/CalendarTypes.h"
#include "model/ITask.h"

bool isElapsedDuration(const DurationType &type) {
    const auto code = static_cast<std::int32_t>(type.value());
    return code >= 2 && code <= 14 && code % 2 == 0;
}

bool hasElapsedDuration(const ITask &task) { return isElapsedDuration(task.GetDurationFormat()); }

const ICalendar &elapsedTimeCalendar() {
    static const Calendar *calendar = [] {
        DayCalendar day;
        day.shifts.append(TimeShift(QTime(0, 0), QTime(0, 0)));  // 00:00 to 24:00
        WorkWeek week;
        for (int weekday = 1; weekday <= 7; ++weekday)
            week.setDayCalendar(weekday, day);
        auto *made = new Calendar();
        made->setName(QStringLiteral("Elapsed time"));
        made->assignStdWeek(week);
        return made;
    }();
    return *calendar;
}
