/*
 * Builds documents for the project XML tests and turns a document into lines of text that can be
 * compared. A plan in SQL is run on the storage of a new document, saved, and loaded by a second
 * document, so what the tests see has passed through a file. The describing functions then walk
 * the loaded project and sort their lines, since the order of the containers carries no meaning.
 * The last two functions belong together: one writes a file with a given link type, the other the
 * message expected for it, and both must use the same task names and UIDs.
 */
#include "ProjectXmlFixture.h"

#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "storage/ComObject.h"
#include "storage/ISqlStorage.h"

#include <algorithm>

namespace kvt::test {

// The rows refer to task 1, calendar 1, resource 1 and rate group 1 without inserting them, so
// they lean on what a new document already holds. Rows are tied together by number: exception 102
// owns day calendar 5102, which owns the shift 10:00-12:00. Lags are in seconds, so 5400 is one
// and a half hours and -3600 an hour of overlap. The line breaks inside the quoted notes are part
// of the notes.
const char *const kSmallPlanSql = R"SQL(
INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Task_Notes, Task_Hyperlink, Task_Type, Constraint_Type,
                   Constraint_Date, Priority, Estimated_Flag, Milestone_Flag, Duration_Display_Type, Task_Accrue_Type,
                   Fixed_Cost) VALUES
  (2, 1, 1, 'Design & <build>', 'Line one
Line <two> & "three"', 'http://example.com/?a=1&b=2', 5, 3, '2031-01-06T09:00:00', 700, 'false', 'false', 5, 2, 1250.5),
  (3, 1, 2, 'Phase "B" ''quoted''', NULL, NULL, 1, 3, '2031-01-06T09:00:00', 500, 'false', 'false', 7, 3, NULL),
  (4, 3, 3, 'Child one', NULL, NULL, 4, 3, '2031-01-07T09:00:00', 500, 'false', 'false', 7, 1, NULL),
  (5, 3, 4, 'Child two', NULL, NULL, 3, 6, '2031-02-03T18:00:00', 500, 'true', 'true', 7, 3, NULL),
  (6, 1, 5, 'Ünïcode 名前', NULL, NULL, 1, 1, NULL, 500, 'false', 'false', 9, 3, NULL);
INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, Lag) VALUES
  (1, 2, 4, 1, 0), (2, 4, 5, 2, 5400), (3, 2, 6, 3, -3600), (4, 5, 6, 4, 0);
INSERT INTO Calendar_Exceptions (ID, Calendar_ID, Name, Time_Period_Start, Time_Period_Finish, Occurrences, Type,
                                 Period, Days_Of_Week, Month_Item, Month_Position, Month_Month, Month_Day) VALUES
  (101, 1, 'Holiday & <fun>', '2031-01-01', '2031-01-01', 1, 1, 1, 1, 1, 0, 1, 1),
  (102, 1, 'Weekly', '2031-03-01', NULL, 4, 6, 2, 65, 1, 0, 1, 1),
  (103, 1, 'Monthly', '2031-01-01', '2031-12-31', 1, 5, 1, 1, 3, 4, 1, 1),
  (104, 1, 'Yearly', '2031-01-01', '2034-12-31', 1, 2, 1, 1, 1, 0, 12, 24);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Calendar_Exception_ID, Day_Number) VALUES
  (5101, NULL, 'false', 101, NULL), (5102, NULL, 'false', 102, NULL), (5103, NULL, 'false', 103, NULL),
  (5104, NULL, 'false', 104, NULL);
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (5102, '10:00:00', '12:00:00');
INSERT INTO Work_Weeks (ID, Calendar_ID, Name, Time_Period_Start, Time_Period_Finish) VALUES
  (501, 1, 'Summer', '2031-06-01', '2031-08-31');
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Calendar_Exception_ID, Day_Number) VALUES
  (5201, 501, 'false', NULL, 1), (5202, 501, 'true', NULL, 2), (5203, 501, 'true', NULL, 3),
  (5204, 501, 'true', NULL, 4), (5205, 501, 'true', NULL, 5), (5206, 501, 'false', NULL, 6),
  (5207, 501, 'true', NULL, 7);
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (5201, '08:00:00', '12:00:00');
INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units) VALUES
  (11, 2, 1, 1, 100), (12, 4, 1, 1, 100), (13, 5, 1, 1, 100), (14, 6, 1, 1, 100);
INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, Load_Units) VALUES
  (11, 11, 2, 57600, 57600, 1), (12, 12, 2, 28800, 28800, 1), (13, 13, 2, 0, 0, 1), (14, 14, 2, 14400, 14400, 1);
INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (20, 1, NULL), (21, 1, NULL);
INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Initials, Resource_MaterialLabel, Resource_Email,
                       Resource_Group, Resource_Notes, Resource_Type, Resource_Accrue_Type, Max_Units, Calendar_ID) VALUES
  (2, 1, 'Smith & Sons', 'S&S', NULL, 'smith@example.com', 'Crew <A>', 'Two
lines', 1, 3, 150, 20),
  (3, 2, 'Concrete', NULL, 'm3', NULL, NULL, NULL, 2, 1, 100, 21);
INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) VALUES
  (20, 2, 'A', 'true'), (21, 2, 'B', 'false'), (22, 3, 'A', 'true');
INSERT INTO Resource_Rates (ID, Group_ID, Currency, Standard_Rate, Overtime_Rate, Cost_Per_Use, Period, Start_Date,
                            Finish_Date) VALUES
  (30, 20, 1, 50, 75, 10, 2, NULL, NULL), (31, 20, 1, 60, 90, 0, 2, '2031-03-01', NULL),
  (32, 21, 1, 400, 0, 0, 3, NULL, NULL), (33, 22, 1, 12.5, 0, 0, 2, NULL, NULL);
)SQL";

// Initialize comes before Open here and when a saved file is loaded; after Open without a path the
// document has a storage and a project to work on.
std::shared_ptr<CBaseDocument> newXmlDocument() {
    auto document = CHeapComObject<CBaseDocument>::Create();
    document->Initialize();
    document->Open(QString());
    return document;
}

std::shared_ptr<CBaseDocument> documentFromSql(const TempDir &dir, const QString &sql) {
    // The name is fixed, so two documents made in one dir would share one file; give each its own
    // TempDir.
    const QString path = dir.file(QStringLiteral("fixture.kvt"));
    {
        // The inner block lets go of the first document before the second one opens the same file.
        auto document = newXmlDocument();
        // The rows go straight into the storage, past the model in memory, which is why the
        // document has to be saved and loaded before its project is read.
        document->GetStorage()->ExecuteScript(sql);
        document->Save(path);
    }
    auto document = CHeapComObject<CBaseDocument>::Create();
    document->Initialize();
    document->Open(path);
    return document;
}

namespace {

// Keeps three cases apart: "-" for a day that is not set, "[]" for a day set without shifts, and
// "base[]" for a day that follows the base calendar. A working morning reads "[08:00-12:00]".
QString dayText(const DayCalendarPtr &day) {
    if (!day)
        return QStringLiteral("-");
    QStringList shifts;
    for (const TimeShift &shift : day->shifts)
        shifts << shift.start.toString(QStringLiteral("hh:mm")) + QLatin1Char('-') + shift.finish.toString(QStringLiteral("hh:mm"));
    return (day->useBase ? QStringLiteral("base") : QString()) + QLatin1Char('[') + shifts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Gives seven fields, days 1 to 7, also for days that are not set, so a missing day shows up as a
// difference instead of moving the others.
QString weekText(const WorkWeek &week) {
    QStringList days;
    for (int d = 1; d <= 7; ++d)
        days << dayText(week.dayCalendar(d));
    return days.join(QLatin1Char(' '));
}

}  // namespace

QStringList describeTasks(CBaseDocument &document) {
    QStringList lines;
    for (ITask *task : document.GetProject()->GetTasksList()) {
        // The root task, the parent of the top tasks in the plan, is no row of its own.
        if (task->GetID() == DBOID(1))
            continue;
        // The number must stay first, because the sort below reads it from the text before the
        // first space. Each arg call fills the lowest placeholders left, so the chain has to
        // follow their order.
        lines << QStringLiteral("%1 '%2' outline %3 type %4 constraint %5 %6 priority %7 estimated %8 milestone %9 "
                                "accrual %10 fixed %11 format %12 notes '%13' link '%14'")
                     .arg(task->GetNumber())
                     .arg(task->GetName(), task->GetOutlineNumber())
                     .arg(toStored(task->GetTaskType()))
                     .arg(toStored(task->GetConstraintType()))
                     .arg(task->GetConstraintDate().toString(Qt::ISODate))
                     .arg(task->GetPriority())
                     .arg(task->IsEstimated())
                     .arg(task->IsMilestone())
                     .arg(toStored(task->GetFixedCostAccrual()))
                     .arg(task->GetFixedCost())
                     .arg(int(task->GetDurationFormat().value()))
                     .arg(task->GetNotes(), task->GetHyperlink());
    }
    // In number order: the container's own order is not part of what a document holds.
    std::sort(lines.begin(), lines.end(),
              [](const QString &a, const QString &b) { return a.section(QLatin1Char(' '), 0, 0).toInt() < b.section(QLatin1Char(' '), 0, 0).toInt(); });
    return lines;
}

QStringList describeLinks(CBaseDocument &document) {
    IProject *project = document.GetProject();
    QStringList lines;
    for (const TaskLink *link : project->GetTaskLinks()) {
        // Both ends are shown by task number, not by identifier, so documents that number their
        // records differently still match. Both tasks must exist in the project, as they are used
        // without a check.
        lines << QStringLiteral("%1 -> %2 type %3 lag %4")
                     .arg(project->GetTask(link->PredecessorID)->GetNumber())
                     .arg(project->GetTask(link->SuccessorID)->GetNumber())
                     .arg(link->LinkType)
                     .arg(link->Lag);
    }
    // The order is that of text, with "10 ->" before "2 ->"; that does no harm, since both sides
    // of a comparison are sorted alike.
    lines.sort();
    return lines;
}

QStringList describeCalendars(CBaseDocument &document) {
    IProject *project = document.GetProject();
    QStringList lines;
    const auto [begin, end] = project->GetCalendars();
    for (auto it = begin; it != end; ++it) {
        const ICalendar *calendar = *it;
        // Calendars that are not base calendars, such as 20 and 21 of the plan's resources, are
        // left out; those two have no name to tell them apart by.
        if (!calendar->isBaseCalendar())
            continue;
        const QString name = calendar->GetName();
        lines << name + QStringLiteral(" week ") + (calendar->stdWeek() ? weekText(*calendar->stdWeek()) : QString());
        for (const CalendarExceptionPtr &e : calendar->exceptions()) {
            // The day mask is shown for weekly exceptions and as -1 for the others, so a mask left
            // over in a record that does not use it makes no difference.
            lines << QStringLiteral("%1 exception '%2' %3..%4 occurrences %5 type %6 period %7 days %8 item %9 "
                                    "position %10 month %11 day %12 %13")
                         .arg(name, e->name, e->start.toString(Qt::ISODate), e->finish.toString(Qt::ISODate))
                         .arg(e->occurrences)
                         .arg(e->type)
                         .arg(e->period)
                         .arg(e->type == CalendarException::Weekly ? e->daysOfWeek : -1)
                         .arg(e->monthItem)
                         .arg(e->monthPosition)
                         .arg(e->monthMonth)
                         .arg(e->monthDay)
                         .arg(dayText(e->dayCalendar()));
        }
        for (const WorkWeekPtr &w : calendar->workWeeks()) {
            lines << QStringLiteral("%1 work week '%2' %3..%4 %5")
                         .arg(name, w->name, w->start.toString(Qt::ISODate), w->finish.toString(Qt::ISODate),
                              weekText(*w));
        }
    }
    // Each line begins with its calendar's name, so it can still be told whose it is after
    // sorting.
    lines.sort();
    return lines;
}

// The type goes in exactly as given, spaces included, so " 7 " reaches the reader untrimmed.
QString linkTypeXml(const QString &type) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<Project xmlns=\"http://schemas.microsoft.com/project\"><Tasks>"
                          "<Task><UID>1</UID><ID>1</ID><Name>Dig</Name><OutlineNumber>1</OutlineNumber>"
                          "<Start>2031-01-06T09:00:00</Start><Finish>2031-01-07T18:00:00</Finish></Task>"
                          "<Task><UID>2</UID><ID>2</ID><Name>Pour</Name><OutlineNumber>2</OutlineNumber>"
                          "<Start>2031-01-08T09:00:00</Start><Finish>2031-01-08T18:00:00</Finish>"
                          "<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>%1</Type></PredecessorLink></Task>"
                          "</Tasks></Project>\n")
        .arg(type);
}

// The message shows the type trimmed: for " 7 " it says "7".
QString badLinkTypeMessage(const QString &type) {
    return QStringLiteral("The link from task \"Dig\" (UID 1) to task \"Pour\" (UID 2) has the type \"%1\", which is no "
                          "link type: the types are 0 (finish-to-finish), 1 (finish-to-start), 2 (start-to-finish) and "
                          "3 (start-to-start).")
        .arg(type.trimmed());
}

}  // namespace kvt::test
