#pragma once
// A generated plan for the size benchmarks, written as project XML. Tasks come in groups of 50:
// one summary task with 49 plain tasks of 1 to 16 hours under it. The plain tasks form a network
// in layers of 100: each follows the plain task 100 places before it, and every other one also
// follows a task of the layer before that (finish-to-start, no lag), so a plan of n tasks has
// about 1.5 links per plain task in chains about n/100 tasks long. One base calendar, "Standard",
// works 08:00-12:00 and 13:00-17:00 from Monday to Friday.

#include <QString>
#include <QStringList>

#include <random>
#include <vector>

namespace kvt::bench {

struct LayeredPlan {
    static constexpr int Group = 50;   // a summary task and its 49 subtasks
    static constexpr int Width = 100;  // plain tasks in one layer

    struct Task {
        int uid = 0;
        bool summary = false;
        QString outline;                  // "3" or "3.12"
        int hours = 0;                    // plain tasks only
        std::vector<int> predecessors;    // UIDs
    };

    std::vector<Task> tasks;
    int links = 0;

    // group: tasks in one summary group (the summary and its subtasks).
    explicit LayeredPlan(int taskCount, int group = Group) {
        std::mt19937 random(11);
        std::vector<int> plain;  // UIDs of the plain tasks in order
        tasks.reserve(std::size_t(taskCount));
        int summaries = 0;
        int child = 0;
        for (int i = 0; i < taskCount; ++i) {
            Task task;
            task.uid = i + 1;
            if (i % group == 0) {
                task.summary = true;
                task.outline = QString::number(++summaries);
                child = 0;
                tasks.push_back(task);
                continue;
            }
            task.outline = QStringLiteral("%1.%2").arg(summaries).arg(++child);
            task.hours = 1 + int(random() % 16);
            const int k = int(plain.size());
            if (k >= Width) {
                task.predecessors.push_back(plain[std::size_t(k - Width)]);
                if (k % 2 == 0 && k >= 2 * Width) {
                    const int other = plain[std::size_t(k - 2 * Width + int(random() % Width))];
                    if (other != task.predecessors.front())
                        task.predecessors.push_back(other);
                }
            }
            links += int(task.predecessors.size());
            plain.push_back(task.uid);
            tasks.push_back(task);
        }
    }

    // The seven WeekDay elements of the standard calendar: Monday to Friday 08:00-12:00 and
    // 13:00-17:00, the weekend off.
    static QString standardWeekDaysXml() {
        QString xml;
        for (int day = 1; day <= 7; ++day) {
            const bool working = day >= 2 && day <= 6;
            xml += QStringLiteral("<WeekDay><DayType>%1</DayType><DayWorking>%2</DayWorking>").arg(day).arg(working ? 1 : 0);
            if (working)
                xml += QStringLiteral("<WorkingTimes><WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime>"
                                      "</WorkingTime><WorkingTime><FromTime>13:00:00</FromTime><ToTime>17:00:00</ToTime>"
                                      "</WorkingTime></WorkingTimes>");
            xml += QStringLiteral("</WeekDay>");
        }
        return xml;
    }

    // The plan as a project XML document. Every plain task starts on the first Monday of 2031
    // at 08:00 and lasts its hours of working time by its Start and Finish.
    QString projectXml() const {
        QString xml;
        xml.reserve(int(tasks.size()) * 400);
        xml += QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n<Name>Layered plan</Name>\n"
            "<CalendarUID>1</CalendarUID>\n<Calendars><Calendar><UID>1</UID><Name>Standard</Name>"
            "<IsBaseCalendar>1</IsBaseCalendar><WeekDays>");
        xml += standardWeekDaysXml();
        xml += QStringLiteral("</WeekDays></Calendar></Calendars>\n<Tasks>\n");
        for (const Task &task : tasks) {
            xml += QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>Task %1</Name><OutlineNumber>%2</OutlineNumber>"
                                  "<OutlineLevel>%3</OutlineLevel><Summary>%4</Summary>")
                       .arg(task.uid)
                       .arg(task.outline)
                       .arg(task.summary ? 1 : 2)
                       .arg(task.summary ? 1 : 0);
            if (!task.summary) {
                // Hours 1..16 from 08:00 on Monday 2031-01-06: one day holds 8 working hours.
                const int days = (task.hours - 1) / 8;
                const int rest = task.hours - days * 8;
                const int finishHour = rest <= 4 ? 8 + rest : 9 + rest;
                xml += QStringLiteral("<Start>2031-01-06T08:00:00</Start><Finish>2031-01-%1T%2:00:00</Finish>"
                                      "<Duration>PT%3H0M0S</Duration>")
                           .arg(6 + days, 2, 10, QLatin1Char('0'))
                           .arg(finishHour, 2, 10, QLatin1Char('0'))
                           .arg(task.hours);
                for (int predecessor : task.predecessors)
                    xml += QStringLiteral("<PredecessorLink><PredecessorUID>%1</PredecessorUID><Type>1</Type>"
                                          "<LinkLag>0</LinkLag></PredecessorLink>")
                               .arg(predecessor);
            }
            xml += QStringLiteral("</Task>\n");
        }
        xml += QStringLiteral("</Tasks>\n</Project>\n");
        return xml;
    }
    // The plan with `resources` work resources and 1 to 3 of them at 100 % on each plain task,
    // each assignment's hours as one stretch of work dated as the plan dates the task.
    QString projectXmlWithAssignments(int resources = 50) const {
        QString xml = projectXml();
        xml.chop(QStringLiteral("</Project>\n").size());
        xml += QStringLiteral("<Resources>\n");
        for (int r = 1; r <= resources; ++r)
            xml += QStringLiteral("<Resource><UID>%1</UID><ID>%1</ID><Name>Resource %1</Name><Type>1</Type>"
                                  "<MaxUnits>1</MaxUnits><StandardRate>50</StandardRate></Resource>\n")
                       .arg(r);
        xml += QStringLiteral("</Resources>\n<Assignments>\n");
        std::mt19937 random(5);
        int uid = 0;
        for (const Task &task : tasks) {
            if (task.summary)
                continue;
            const int count = 1 + int(random() % 3);
            const int first = int(random() % resources);
            const int days = (task.hours - 1) / 8;
            const int rest = task.hours - days * 8;
            const QString finish = QStringLiteral("2031-01-%1T%2:00:00")
                                       .arg(6 + days, 2, 10, QLatin1Char('0'))
                                       .arg(rest <= 4 ? 8 + rest : 9 + rest, 2, 10, QLatin1Char('0'));
            for (int k = 0; k < count; ++k) {
                ++uid;
                xml += QStringLiteral("<Assignment><UID>%1</UID><TaskUID>%2</TaskUID><ResourceUID>%3</ResourceUID>"
                                      "<Units>1</Units><TimephasedData><Type>1</Type><UID>%1</UID>"
                                      "<Start>2031-01-06T08:00:00</Start><Finish>%4</Finish><Unit>2</Unit>"
                                      "<Value>PT%5H0M0S</Value></TimephasedData></Assignment>\n")
                           .arg(uid)
                           .arg(task.uid)
                           .arg(1 + (first + k * 17) % resources)
                           .arg(finish)
                           .arg(task.hours);
            }
        }
        xml += QStringLiteral("</Assignments>\n</Project>\n");
        return xml;
    }
};

}  // namespace kvt::bench
