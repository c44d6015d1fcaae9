#pragma once
// Project XML whose standard calendar holds exceptions that overlap one another: the file the
// calendar trace log's tests and benchmark import.

#include <QByteArray>
#include <QDate>
#include <QString>

namespace kvt::test {

// A standard calendar of count exceptions of three days off each, each starting a day after the
// one before: every third is kept, the others overlap a kept one and are refused.
inline QByteArray overlappingExceptions(int count) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><CalendarUID>1</CalendarUID><Calendars>"
                     "<Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar><Exceptions>";
    const QDate first(2030, 1, 1);
    for (int i = 0; i < count; ++i)
        xml += "<Exception><EnteredByOccurrences>0</EnteredByOccurrences><TimePeriod><FromDate>" +
               first.addDays(i).toString(Qt::ISODate).toLatin1() + "T00:00:00</FromDate><ToDate>" +
               first.addDays(i + 2).toString(Qt::ISODate).toLatin1() +
               "T23:59:00</ToDate></TimePeriod><Occurrences>1</Occurrences><Name>Off " + QByteArray::number(i) +
               "</Name><Type>1</Type><DayWorking>0</DayWorking></Exception>";
    return xml + "</Exceptions></Calendar></Calendars><Tasks><Task><UID>1</UID><ID>1</ID><Name>T1</Name>"
                 "<Start>2030-01-07T08:00:00</Start><Finish>2030-01-07T17:00:00</Finish>"
                 "<Duration>PT8H0M0S</Duration></Task></Tasks></Project>\n";
}

}  // namespace kvt::test
