// Working time shared through a resource pool, on the real main window with the module Sheddle:
// a plan whose resources work on "Night Shift" and "24 Hours" shares them into a pool, another
// plan uses the pool, and its copies of those resources keep their calendars and working hours,
// in the plan and in a fresh load of the saved plan.

#include "tests/app/PlanSession.h"
#include "tests/app/SheddleSession.h"

#include "engine/Document.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "tests/views/sheet/SheetDocumentFixture.h"
#include "views/framework/document/MdiChild.h"

#include <QDate>

#include <gtest/gtest.h>

#include <map>

using namespace kvt::test;

namespace {

// The base calendar a resource works on, by name.
QString baseCalendarName(const IProject &project, const IResource &resource) {
    const ICalendar *calendar = resource.GetCalendar();
    if (!calendar)
        return QStringLiteral("<none>");
    if (calendar->isBaseCalendar())
        return calendar->GetName();
    const ICalendar *base = project.GetCalendar(calendar->baseCalendarID());
    return base ? base->GetName() : QStringLiteral("<no base>");
}

// Per resource name: its base calendar and its working hours on the days of a week.
std::map<QString, QString> workingTimes(const IProject &project, const QDate &monday) {
    std::map<QString, QString> times;
    for (const IResource *resource : project.GetResourcesList()) {
        if (resource->GetID().value() == 1 || !resource->GetCalendar())
            continue;
        QString text = baseCalendarName(project, *resource);
        for (int day = 0; day < 7; ++day)
            text += QLatin1Char(' ') + QString::number(resource->GetCalendar()->workTimeDuration(monday.addDays(day)).value() / 60);
        times[resource->GetName()] = text;
    }
    return times;
}

}  // namespace

TEST(PoolCalendarsSession, ResourcesFromAPoolKeepTheirCalendars) {
    TemporaryHome home;
    PlanSession session;
    std::string skip;
    const QString a = imported(session.dir, QStringLiteral("mspditimephased.xml"), QStringLiteral("a.kvt"), skip);
    const QString b = a.isEmpty() ? QString()
                                  : imported(session.dir,
                                             QStringLiteral("assignment-assignments/assignment-assignments-project2010-mspdi.xml"),
                                             QStringLiteral("b.kvt"), skip);
    if (b.isEmpty())
        GTEST_SKIP() << skip;
    SheddleLoaded sheddle;
    ASSERT_TRUE(sheddle.loaded);
    SharePromptsInstalled installed;
    const std::shared_ptr<SharePrompts> &prompts = installed.prompts;

    // The first plan shares its resources: nine on "Night Shift", eight on "24 Hours".
    ASSERT_TRUE(session.openPlan(a));
    const QDate monday(2026, 1, 5);
    const std::map<QString, QString> shared = workingTimes(session.project(), monday);
    int night = 0, allDay = 0;
    for (const auto &[name, time] : shared) {
        night += time.startsWith(QStringLiteral("Night Shift")) ? 1 : 0;
        allDay += time.startsWith(QStringLiteral("24 Hours")) ? 1 : 0;
    }
    ASSERT_GT(night, 0);
    ASSERT_GT(allDay, 0);
    prompts->name = QStringLiteral("Crew");
    session.action("action_Share_Resources")->trigger();
    PlanSession::settle();
    ASSERT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();

    // The second plan uses the pool: each resource comes with the working time it had.
    ASSERT_TRUE(session.openPlan(b));
    prompts->shareOwn = false;
    session.action("action_Share_Resources")->trigger();
    PlanSession::settle();
    ASSERT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
    const std::map<QString, QString> used = workingTimes(session.project(), monday);
    for (const auto &[name, time] : shared) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(used.count(name));
        EXPECT_EQ(used.at(name).toStdString(), time.toStdString());
    }

    // Saved and loaded again, the same.
    const QString saved = session.dir.file(QStringLiteral("b-saved.kvt"));
    ASSERT_TRUE(session.child()->saveTo(saved));
    const std::shared_ptr<CBaseDocument> fresh = sheetDocumentFromSql(saved, QString());
    EXPECT_EQ(workingTimes(*fresh->GetProject(), monday), used);
}
