#pragma once
// Documents holding a task date outside the years 1956-2054 in which the calendars are searched
// for working time, as only a damaged or hand-edited file holds one: an actual start in year 1, a
// stop in year 9999, a "start no earlier than" date in year 9999. Each is made by kvt-tool from a
// small project XML file (Dig half done, Pour linked after it, Paint on its own) and then edited on
// its database image. Shared by the suites that schedule them through kvt-tool and open them in
// the window, with the words each is refused with.
//
// The including target defines KVT_TOOL_PATH and links what DamagedDocuments.h needs.

#include "DamagedDocuments.h"
#include "ToolRun.h"

#include <QString>

#include <vector>

namespace kvt::test {

inline const char *const kFarDatePlanXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><StartDate>2031-01-06T08:00:00</StartDate><Tasks>"
    "<Task><UID>1</UID><ID>1</ID><Name>Dig</Name><OutlineNumber>1</OutlineNumber><OutlineLevel>1</OutlineLevel>"
    "<Start>2031-01-06T08:00:00</Start><Finish>2031-01-08T17:00:00</Finish><Duration>PT24H0M0S</Duration>"
    "<ActualStart>2031-01-06T08:00:00</ActualStart><PercentComplete>50</PercentComplete></Task>"
    "<Task><UID>2</UID><ID>2</ID><Name>Pour</Name><OutlineNumber>2</OutlineNumber><OutlineLevel>1</OutlineLevel>"
    "<Start>2031-01-09T08:00:00</Start><Finish>2031-01-09T17:00:00</Finish><Duration>PT8H0M0S</Duration>"
    "<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>1</Type></PredecessorLink></Task>"
    "<Task><UID>3</UID><ID>3</ID><Name>Paint</Name><OutlineNumber>3</OutlineNumber><OutlineLevel>1</OutlineLevel>"
    "<Start>2031-01-06T08:00:00</Start><Finish>2031-01-06T17:00:00</Finish><Duration>PT8H0M0S</Duration></Task>"
    "</Tasks></Project>";

inline std::vector<DamagedDocumentCase> farDateCases() {
    const auto edited = [](const char *sql) {
        return [sql](const QString &path) {
            const QString source = path + QStringLiteral(".xml");
            ASSERT_TRUE(writeFile(source, QByteArray(kFarDatePlanXml)));
            const ToolRun imported = runTool({QStringLiteral("import"), source, path});
            ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
            editDocumentImage(path, QString::fromUtf8(sql));
        };
    };
    const QString absent = QStringLiteral("Working time is absent in the current calendar.\n");
    const QString searched = QStringLiteral(" lies outside the years 1956 to 2054 in which * is searched for working "
                                            "time. Give the task a date within those years.");
    return {
        {"an actual start in year 1", edited("UPDATE Tasks SET Actual_Start = '0001-01-01T08:00:00' WHERE Task_Number = 1;"),
         absent + QStringLiteral("Task 1 \"Dig\" cannot be scheduled: its actual start 0001-01-01") + searched,
         QStringLiteral("task ID *, calendar ID *: a search from 0001-01-01T08:00:00 leaves the years 1956-2054.")},
        {"a stop in year 9999", edited("UPDATE Tasks SET Actual_Stop = '9999-01-01T00:00:00' WHERE Task_Number = 1;"),
         absent + QStringLiteral("Task 1 \"Dig\" cannot be scheduled: the end of its work done (its stop) 9999-01-01") +
             searched,
         QStringLiteral("task ID *, calendar ID *: a search from 9999-01-01T00:00:00 leaves the years 1956-2054.")},
        {"a start no earlier than year 9999",
         edited("UPDATE Tasks SET Constraint_Type = 3, Constraint_Date = '9999-01-04T08:00:00' WHERE Task_Number = 3;"),
         absent + QStringLiteral("Task 3 \"Paint\" cannot be scheduled: its constraint date 9999-01-04") + searched,
         QStringLiteral("task ID *, calendar ID *: a search from 9999-01-04T08:00:00 leaves the years 1956-2054.")},
    };
}

}  // namespace kvt::test
