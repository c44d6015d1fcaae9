#pragma once
// Project XML of the plans some sessions import: its opening with the standard calendar.

#include <QByteArray>

namespace kvt::test {

// A project XML file up to its Tasks element's opening tag: the project named name, starting at
// start (as 2027-01-04T08:00:00), on the standard calendar (Monday to Friday 08:00-12:00 and
// 13:00-17:00, the weekend off). The caller adds the tasks and "</Tasks></Project>".
inline QByteArray standardWeekPlanXmlHead(const QByteArray &name, const QByteArray &start) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Name>" + name + "</Name><StartDate>" + start +
                     "</StartDate><CalendarUID>1</CalendarUID><Calendars><Calendar>"
                     "<UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar><WeekDays>";
    for (int day = 1; day <= 7; ++day) {
        const bool working = day >= 2 && day <= 6;
        xml += "<WeekDay><DayType>" + QByteArray::number(day) + "</DayType><DayWorking>" + (working ? "1" : "0") +
               "</DayWorking>";
        if (working)
            xml += "<WorkingTimes><WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime></WorkingTime>"
                   "<WorkingTime><FromTime>13:00:00</FromTime><ToTime>17:00:00</ToTime></WorkingTime></WorkingTimes>";
        xml += "</WeekDay>";
    }
    return xml + "</WeekDays></Calendar></Calendars><Tasks>";
}

}  // namespace kvt::test
