// What the workbook cannot carry, read from small project XML trees: one case a line of the table,
// each with the plan's element that the workbook drops and the words that name it.

#include "plugins/spreadsheet/WorkbookLosses.h"
#include "sdk/XmlNode.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace {

// A plan of one task (ID 1, its extra elements inside) on the project calendar 1, one resource
// (its calendar given) and one assignment (its extra elements inside).
QStringList lossesOf(const char *task, int resourceCalendar, const char *assignment) {
    // The text starts as a QByteArray because two plain string literals cannot be joined with +.
    // Calendars 1 and 2 stand alone (base -1), while 3 and 4 have empty names and lean on 2 and 1.
    // A resource on calendar 4 thus follows the project calendar, and one on calendar 3 follows
    // Night Shift. Task 0 carries ConstraintType 7 in every case, so the cases that expect no loss
    // also require that it is not counted.
    const QByteArray xml = QByteArray(
                               "<xml><Project><CalendarUID>1</CalendarUID><Calendars>"
                               "<Calendar><UID>1</UID><Name>Standard</Name><BaseCalendarUID>-1</BaseCalendarUID></Calendar>"
                               "<Calendar><UID>2</UID><Name>Night Shift</Name><BaseCalendarUID>-1</BaseCalendarUID></Calendar>"
                               "<Calendar><UID>3</UID><Name></Name><BaseCalendarUID>2</BaseCalendarUID></Calendar>"
                               "<Calendar><UID>4</UID><Name></Name><BaseCalendarUID>1</BaseCalendarUID></Calendar>"
                               "</Calendars><Tasks><Task><ID>0</ID><ConstraintType>7</ConstraintType></Task>"
                               "<Task><ID>1</ID><Start>2026-01-05T08:00:00</Start>") +
                           task +
                           "</Task></Tasks><Resources><Resource><ID>1</ID><CalendarUID>" +
                           QByteArray::number(resourceCalendar) +
                           "</CalendarUID></Resource></Resources><Assignments><Assignment><TaskUID>1</TaskUID>" +
                           assignment + "</Assignment></Assignments></Project></xml>";
    CXmlNode tree;
    // EXPECT rather than ASSERT, because a fatal assertion returns void and this function returns
    // a list. A parse failure is recorded and the tree is still read.
    EXPECT_TRUE(tree.setXml(xml.constData(), unsigned(xml.size())));
    return workbookLosses(tree);
}

// The second piece starts at the very moment the first finishes, 17:00 on 6 January, so the work
// is unbroken and must not count as a split.
const char *const kOnePiece = "<TimephasedData><Start>2026-01-05T08:00:00</Start><Finish>2026-01-06T17:00:00</Finish>"
                              "</TimephasedData><TimephasedData><Start>2026-01-06T17:00:00</Start>"
                              "<Finish>2026-01-07T17:00:00</Finish></TimephasedData>";
// Here the first piece finishes on 6 January at 17:00 and the next starts on 8 January at 08:00.
// All of 7 January lies between them, which makes one split.
const char *const kTwoPieces = "<TimephasedData><Start>2026-01-05T08:00:00</Start><Finish>2026-01-06T17:00:00</Finish>"
                               "</TimephasedData><TimephasedData><Start>2026-01-08T08:00:00</Start>"
                               "<Finish>2026-01-09T17:00:00</Finish></TimephasedData>";

}  // namespace

TEST(WorkbookLosses, EachElementTheWorkbookDropsIsNamedAndNothingElse) {
    struct Case {
        const char *what;
        const char *task;
        int resourceCalendar;
        const char *assignment;
        const char *named;  // nullptr: nothing named
    };
    // Each loss case is paired with a near miss. ConstraintType 4 names nothing when its date
    // equals the task's start, 2026-01-05T08:00:00, but counts as one task when the date is
    // 2026-01-02. Calendar 3 has no name of its own, so the loss must give its base's name, Night
    // Shift.
    const Case cases[] = {
        {"a plain plan", "<ConstraintType>0</ConstraintType>", 4, kOnePiece, nullptr},
        {"a resource calendar on the project calendar", "", 1, "", nullptr},
        {"a start constraint on the start", "<ConstraintType>4</ConstraintType><ConstraintDate>2026-01-05T08:00:00</ConstraintDate>",
         4, "", nullptr},
        {"a resource calendar on Night Shift", "", 3, "", "Night Shift"},
        {"a base calendar of its own", "", 2, "", "Night Shift"},
        {"a split", "", 4, kTwoPieces, "Splits: 1 split task"},
        {"a lag", "<PredecessorLink><PredecessorUID>2</PredecessorUID><LinkLag>4800</LinkLag></PredecessorLink>", 4,
         "", "Lags: 1 link"},
        {"a must-start-on date", "<ConstraintType>2</ConstraintType>", 4, "", "Constraints: 1 task"},
        {"a moved start constraint", "<ConstraintType>4</ConstraintType><ConstraintDate>2026-01-02T08:00:00</ConstraintDate>",
         4, "", "Constraints: 1 task"},
        {"progress", "<PercentComplete>50</PercentComplete>", 4, "", "Progress: 1 task"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList losses = lossesOf(c.task, c.resourceCalendar, c.assignment);
        if (!c.named) {
            EXPECT_TRUE(losses.isEmpty()) << losses.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        // Exactly one entry proves that nothing else was named, and it must be fatal because
        // first() needs a non-empty list. A wrong count ends the whole test, so later cases do not
        // run.
        ASSERT_EQ(losses.size(), 1) << losses.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(losses.first().contains(QLatin1String(c.named))) << losses.first().toStdString();
    }
}

TEST(WorkbookLosses, ATreeWithoutAProjectNamesNothing) {
    CXmlNode tree;
    // The length is passed by hand: 5 + 8 + 6 = 19 characters, without the closing null. Change it
    // together with the text.
    ASSERT_TRUE(tree.setXml("<xml><Other/></xml>", 19));
    EXPECT_TRUE(workbookLosses(tree).isEmpty());
}
