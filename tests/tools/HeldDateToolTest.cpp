// Held dates and "no later than" dates against links in a project XML file, through kvt-tool as a
// user runs it: `schedule` of the file, `import` into a document and `schedule` of that document
// each name the tasks whose constraint the schedule does not keep, and the slack shows by how much.

#include "TestSupport.h"
#include "ToolRun.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using kvt::test::runTool;
using kvt::test::ToolRun;

// Standard calendar (weekdays 09:00-13:00 and 14:00-18:00); 4 Jan 2024 is a Thursday. Each task
// takes a day. A is held on Thu 11 Jan and B, after it, on Thu 4 Jan. D must start by Thu 4 Jan
// but follows C, which takes that day. E must start on a date the file does not give.
QByteArray heldDatesXml() {
    const auto task = [](int uid, const char *name, const char *start, const char *finish, const char *constraint,
                         int predecessor) {
        QByteArray text = "<Task><UID>" + QByteArray::number(uid) + "</UID><ID>" + QByteArray::number(uid) +
                          "</ID><Name>" + name + "</Name><Start>" + start + "</Start><Finish>" + finish + "</Finish>" +
                          constraint;
        if (predecessor)
            text += "<PredecessorLink><PredecessorUID>" + QByteArray::number(predecessor) +
                    "</PredecessorUID><Type>1</Type></PredecessorLink>";
        return text + "</Task>";
    };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Tasks>" +
           task(1, "A", "2024-01-11T09:00:00", "2024-01-11T18:00:00",
                "<ConstraintType>2</ConstraintType><ConstraintDate>2024-01-11T09:00:00</ConstraintDate>", 0) +
           task(2, "B", "2024-01-04T09:00:00", "2024-01-04T18:00:00",
                "<ConstraintType>2</ConstraintType><ConstraintDate>2024-01-04T09:00:00</ConstraintDate>", 1) +
           task(3, "C", "2024-01-04T09:00:00", "2024-01-04T18:00:00", "", 0) +
           task(4, "D", "2024-01-05T09:00:00", "2024-01-05T18:00:00",
                "<ConstraintType>5</ConstraintType><ConstraintDate>2024-01-04T09:00:00</ConstraintDate>", 3) +
           task(5, "E", "2024-01-05T09:00:00", "2024-01-05T18:00:00", "<ConstraintType>2</ConstraintType>", 3) +
           "</Tasks></Project>\n";
}

// The total slack column (minutes) of the named task in the printed schedule; empty when absent.
QString totalSlack(const QString &schedule, const QString &name) {
    for (const QString &line : schedule.split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 13 && fields.at(2) == name)
            return fields.at(10);
    }
    return QString();
}

const struct {
    const char *name;
    const char *totalSlack;  // minutes
    const char *words;       // what the warning about the task says; null: no warning
} kHeldDateRows[] = {
    // A held a week after B, which follows it: six days of work the link cannot have.
    {"A", "-2880", nullptr},
    {"B", "0",
     "its constraint \"Must Start On\" 2024-01-04 09:00 holds it, but its link from task \"A\" asks for a start on "
     "2024-01-12 09:00: the link is not kept, and the tasks before it show negative slack"},
    // C and D a day behind D's date.
    {"C", "-480", nullptr},
    {"D", "-480",
     "its constraint \"Start No Later Than\" 2024-01-04 09:00 is not kept: its link from task \"C\" gives it a start "
     "on 2024-01-05 09:00, and the task and those before it show negative slack"},
    {"E", "1920", "its constraint \"Must Start On\" has no date and is not kept: the task is scheduled as soon as possible"},
};

void expectHeldDateRows(const ToolRun &run, const ToolRun &schedule, const QString &key) {
    for (const auto &row : kHeldDateRows) {
        SCOPED_TRACE(row.name);
        if (!schedule.out.isEmpty())
            EXPECT_EQ(totalSlack(schedule.out, QLatin1String(row.name)), QLatin1String(row.totalSlack));
        const QString lead = QStringLiteral("Task \"%1\" (%2): ").arg(QLatin1String(row.name), key.arg(row.name[0] - 'A' + 1));
        QStringList named;
        for (const QString &line : run.warnings())
            if (line.startsWith(lead))
                named << line.mid(lead.size());
        EXPECT_EQ(named, row.words ? QStringList{QString::fromUtf8(row.words)} : QStringList()) << run.err.toStdString();
    }
}

TEST(HeldDateTool, ScheduleAndImportNameTheConstraintsTheScheduleDoesNotKeep) {
    kvt::test::TempDir dir;
    const QString xml = dir.file(QStringLiteral("held.xml"));
    const QString kvt = dir.file(QStringLiteral("held.kvt"));
    ASSERT_TRUE(kvt::test::writeFile(xml, heldDatesXml()));

    const ToolRun fromXml = runTool({QStringLiteral("schedule"), xml});
    ASSERT_EQ(fromXml.exitCode, 0) << fromXml.err.toStdString();
    expectHeldDateRows(fromXml, fromXml, QStringLiteral("UID %1"));

    const ToolRun imported = runTool({QStringLiteral("import"), xml, kvt});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    expectHeldDateRows(imported, ToolRun(), QStringLiteral("UID %1"));

    const ToolRun stored = runTool({QStringLiteral("schedule"), kvt});
    ASSERT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    expectHeldDateRows(stored, stored, QStringLiteral("ID %1"));
}

}  // namespace
