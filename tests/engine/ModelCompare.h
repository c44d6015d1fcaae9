#pragma once
// Field-by-field comparison of two loaded object models, for the load and reload tests.

#include "engine/Calendar.h"
#include "model/Project.h"

#include <gtest/gtest.h>

namespace kvt::test {

inline void expectSameDay(const DayCalendarPtr &a, const DayCalendarPtr &b, const QString &where) {
    ASSERT_EQ(bool(a), bool(b)) << where.toStdString();
    if (a) {
        EXPECT_TRUE(*a == *b) << where.toStdString();
    }
}

inline void expectSameWeek(const WorkWeek &a, const WorkWeek &b, bool dated) {
    const QString where = QStringLiteral("week %1").arg(a.id.value());
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.name, b.name);
    if (dated) {
        EXPECT_EQ(a.start, b.start) << where.toStdString();
        EXPECT_EQ(a.finish, b.finish) << where.toStdString();
    }
    for (int day = 1; day <= 7; ++day)
        expectSameDay(a.dayCalendar(day), b.dayCalendar(day), where + QStringLiteral(" day %1").arg(day));
}

inline void expectSameCalendars(CProject &a, CProject &b) {
    ASSERT_EQ(a.calendars().objects().size(), b.calendars().objects().size());
    for (ICalendar *ca : a.calendars().objects()) {
        ICalendar *cb = b.calendars().findById(ca->getID());
        ASSERT_NE(cb, nullptr) << "calendar " << ca->getID().value();
        EXPECT_EQ(ca->GetName(), cb->GetName());
        EXPECT_EQ(ca->baseCalendarID(), cb->baseCalendarID());
        ASSERT_EQ(bool(ca->stdWeek()), bool(cb->stdWeek()));
        if (ca->stdWeek())
            expectSameWeek(*ca->stdWeek(), *cb->stdWeek(), false);
        ASSERT_EQ(ca->workWeeks().size(), cb->workWeeks().size()) << "calendar " << ca->getID().value();
        for (const WorkWeekPtr &wa : ca->workWeeks()) {
            auto wb = std::find_if(cb->workWeeks().begin(), cb->workWeeks().end(),
                                   [&](const WorkWeekPtr &w) { return w->id == wa->id; });
            ASSERT_NE(wb, cb->workWeeks().end());
            expectSameWeek(*wa, **wb, true);
        }
        ASSERT_EQ(ca->exceptions().size(), cb->exceptions().size()) << "calendar " << ca->getID().value();
        for (const CalendarExceptionPtr &ea : ca->exceptions()) {
            auto eb = std::find_if(cb->exceptions().begin(), cb->exceptions().end(),
                                   [&](const CalendarExceptionPtr &e) { return e->id == ea->id; });
            ASSERT_NE(eb, cb->exceptions().end());
            const CalendarException &x = *ea, &y = **eb;
            EXPECT_EQ(x.start, y.start);
            EXPECT_EQ(x.finish, y.finish);
            EXPECT_EQ(x.name, y.name);
            EXPECT_EQ(x.type, y.type);
            EXPECT_EQ(x.period, y.period);
            EXPECT_EQ(x.occurrences, y.occurrences);
            EXPECT_EQ(x.daysOfWeek, y.daysOfWeek);
            EXPECT_EQ(x.monthItem, y.monthItem);
            EXPECT_EQ(x.monthPosition, y.monthPosition);
            EXPECT_EQ(x.monthMonth, y.monthMonth);
            EXPECT_EQ(x.monthDay, y.monthDay);
            expectSameDay(x.dayCalendar(), y.dayCalendar(), QStringLiteral("exception %1").arg(x.id.value()));
        }
    }
}

inline void expectSameLinks(CProject &a, CProject &b) {
    ASSERT_EQ(a.taskLinks().objects().size(), b.taskLinks().objects().size());
    for (TaskLink *la : a.taskLinks().objects()) {
        TaskLink *lb = b.taskLinks().findById(la->ID);
        ASSERT_NE(lb, nullptr) << "link " << la->ID.value();
        EXPECT_TRUE(*la == *lb) << "link " << la->ID.value();
    }
}

// Every object of the two models, compared field by field.
inline void expectSameModel(CProject &a, CProject &b) {
    EXPECT_EQ(a.GetID(), b.GetID());
    EXPECT_EQ(a.GetCalendarID(), b.GetCalendarID());
    expectSameCalendars(a, b);
    expectSameLinks(a, b);
}

}  // namespace kvt::test
