#pragma once
// A generated plan as dense in links as a plan can be: n plain tasks of one working day, every
// task linked to every later one (finish-to-start, no lag), n(n-1)/2 distinct links in all. Each
// task thus starts when the one before it finishes. Written as project XML with the standard
// calendar of LayeredPlan.h.

#include "bench/support/LayeredPlan.h"

#include <QString>

#include <algorithm>

namespace kvt::bench {

struct DensePlan {
    int taskCount = 0;

    explicit DensePlan(int tasks) : taskCount(tasks) {}

    long long linkCount() const { return (long long)(taskCount) * (taskCount - 1) / 2; }

    QString projectXml() const {
        QString xml;
        xml.reserve(int(std::min<long long>(linkCount() * 100 + taskCount * 200LL + 4096, 1LL << 30)));
        xml += QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n<Name>Dense plan</Name>\n"
            "<StartDate>2031-01-06T08:00:00</StartDate>\n"
            "<CalendarUID>1</CalendarUID>\n<Calendars><Calendar><UID>1</UID><Name>Standard</Name>"
            "<IsBaseCalendar>1</IsBaseCalendar><WeekDays>");
        xml += LayeredPlan::standardWeekDaysXml();
        xml += QStringLiteral("</WeekDays></Calendar></Calendars>\n<Tasks>\n");
        for (int uid = 1; uid <= taskCount; ++uid) {
            xml += QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>Task %1</Name><OutlineNumber>%1</OutlineNumber>"
                                  "<OutlineLevel>1</OutlineLevel><Summary>0</Summary><Duration>PT8H0M0S</Duration>")
                       .arg(uid);
            for (int predecessor = 1; predecessor < uid; ++predecessor) {
                xml += QStringLiteral("<PredecessorLink><PredecessorUID>");
                xml += QString::number(predecessor);
                xml += QStringLiteral("</PredecessorUID><Type>1</Type><LinkLag>0</LinkLag></PredecessorLink>");
            }
            xml += QStringLiteral("</Task>\n");
        }
        xml += QStringLiteral("</Tasks>\n</Project>\n");
        return xml;
    }
};

}  // namespace kvt::bench
