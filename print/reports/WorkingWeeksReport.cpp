/*
 * Prints the working times of the project's calendars, each as a caption table followed by a
 * two-column table of days and hours. For each calendar the rows are first collected as pairs of
 * label and HTML text: the standard week, then the exceptions, then the work weeks. Only then is
 * the table created, since it needs its row count up front. Days that refer to a base calendar are
 * resolved along the chain of base calendars before their shifts are turned into text.
 */
#include "print/reports/WorkingWeeksReport.h"

#include "engine/IDocument.h"
#include "model/CalendarTypes.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "print/HtmlTableGenerator.h"
#include "print/reports/ReportBlocks.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace reports {

namespace {

using DayRow = std::pair<QString, QString>;

// Null for a base calendar, which ends the walk in standardDay; a missing project or calendar
// gives null too.
const ICalendar *baseOf(IProject *project, const ICalendar *calendar) {
    return !calendar || !project || calendar->isBaseCalendar()
               ? nullptr
               : project->GetCalendar(calendar->baseCalendarID());
}

// The day a calendar's standard week gives a weekday, following useBase through the base
// calendars (a bounded walk: base chains are short, and a loop must not hang the report). A day
// that says useBase without a base calendar to ask stays as it is.
DayCalendarPtr standardDay(IProject *project, const ICalendar *calendar, int weekday) {
    // Holds the last day found, so a chain that breaks off at a later calendar still returns the
    // day from the one before. The result is null only when the first calendar gives no day.
    DayCalendarPtr day;
    for (int depth = 0; calendar && depth < 32; ++depth) {
        const WorkWeekPtr week = calendar->stdWeek();
        const DayCalendarPtr own = week ? week->dayCalendar(weekday) : DayCalendarPtr();
        if (own) day = own;
        if (!own || !own->useBase) break;
        // If a calendar's Monday says useBase and its base has a Monday of its own, the first pass
        // keeps the former and moves on, and the second replaces it and stops.
        calendar = baseOf(project, calendar);
    }
    return day;
}

QString weekdayName(int weekday) {
    // Qt counts weekdays from 1 for Monday to 7 for Sunday, and the same number is passed to
    // dayCalendar.
    return QLocale().dayName(weekday, QLocale::LongFormat);
}

void appendWeek(QList<DayRow> &rows, IProject *project, const ICalendar *calendar,
                const WorkWeek *week, bool standard) {
    for (int weekday = 1; weekday <= 7; ++weekday) {
        DayCalendarPtr day = week ? week->dayCalendar(weekday) : DayCalendarPtr();
        if (day && day->useBase) {
            // A day of the standard week must start at the base calendar, as starting at its own
            // calendar would only find the same day again. A work week's day starts at the
            // calendar's own standard week, which may lead on to the base.
            const ICalendar *from = standard ? baseOf(project, calendar) : calendar;
            if (DayCalendarPtr taken = standardDay(project, from, weekday)) day = taken;
        }
        // A weekday without a day still gets its row, with empty hours, so a week adds seven rows
        // even when it is null.
        rows.append({weekdayName(weekday), dayText(day.get())});
    }
}

QString calendarTitle(const ICalendar *calendar) {
    const QString name = calendar->GetName();
    // The result is used as a table header, where markup is kept, so the name has to be escaped
    // here.
    return QCoreApplication::translate("WorkingWeeksReport", "Base Calendar:") + QLatin1Char(' ') +
           (name.isEmpty() ? CHtmlTableGenerator::italic(
                                 QCoreApplication::translate("WorkingWeeksReport", "Unnamed"))
                           : name.toHtmlEscaped());
}

}  // namespace

QString dayText(const DayCalendar *day) {
    if (!day) return {};
    if (day->shifts.isEmpty())
        return CHtmlTableGenerator::bold(
            QCoreApplication::translate("WorkingWeeksReport", "Nonworking day"));
    QStringList shifts;
    for (const TimeShift &shift : day->shifts) {
        const int start = shift.start.msecsSinceStartOfDay() / 1000;
        int finish = shift.finish.msecsSinceStartOfDay() / 1000;
        // Midnight as a finish means the end of the day. A shift from 16:00 to 0:00 runs from
        // 57600 to 86400, a length of 28800, and prints its two times; one from 0:00 to 0:00 has
        // length 86400 and prints "24h".
        if (finish == 0) finish = 86400;
        const int length = finish - start;
        // Equal start and finish also count as a whole day: 8:00 to 8:00 has length 0.
        if (length == 0 || length == 86400)
            shifts << CHtmlTableGenerator::bold(
                QCoreApplication::translate("WorkingWeeksReport", "24h"));
        else
            shifts << CHtmlTableGenerator::bold(shift.start.toString(Qt::TextDate)) +
                          QCoreApplication::translate("WorkingWeeksReport", " to ") +
                          CHtmlTableGenerator::bold(shift.finish.toString(Qt::TextDate));
    }
    return shifts.join(QLatin1Char('\n'));
}

void generateWorkingWeeksReport(CReportsModel *model, IDocument *document, QTextDocument *text) {
    if (!model || !document || !text) return;
    IProject *project = document->GetProject();
    QTextCursor cursor(text);
    cursor.movePosition(QTextCursor::End);
    // The opening is written in parts because the two empty blocks after the date banner come from
    // the calendar loop, which puts them before each calendar.
    writeDocumentHeading(document, cursor);
    insertBlocks(cursor, 2);
    writeDateBanner(document, QDate(), cursor);
    // Checked only now, so a document without a project still gets its heading and date banner.
    if (!project) return;
    const QString caption =
        QCoreApplication::translate("WorkingWeeksReport", "Base Calendar as of %1")
            .arg(QDate::currentDate().toString(QStringLiteral("ddd dd.MM.yy")));
    const auto calendars = project->GetCalendars();
    for (auto it = calendars.first; it != calendars.second; ++it) {
        const ICalendar *calendar = *it;
        if (!calendar) continue;
        insertBlocks(cursor, 2);
        QList<DayRow> rows;
        const WorkWeekPtr standard = calendar->stdWeek();
        appendWeek(rows, project, calendar, standard.get(), true);
        for (const CalendarExceptionPtr &exception : calendar->exceptions()) {
            if (!exception) continue;
            // Passing the three texts in one arg call replaces the markers in a single pass, so a
            // "%2" inside an exception's name stays as typed.
            rows.append(
                {QCoreApplication::translate("WorkingWeeksReport", "Exception %1(from %2 to %3):")
                     .arg(exception->name.toHtmlEscaped(), exception->start.toString(Qt::TextDate),
                          exception->finish.toString(Qt::TextDate)),
                 dayText(exception->dayCalendar().get())});
        }
        if (calendar->exceptions().isEmpty())
            rows.append({QCoreApplication::translate("WorkingWeeksReport", "Exceptions:"),
                         QCoreApplication::translate("WorkingWeeksReport", "None")});
        for (const WorkWeekPtr &week : calendar->workWeeks()) {
            if (!week) continue;
            rows.append({QCoreApplication::translate("WorkingWeeksReport", "Work week %1:")
                             .arg(week->name.toHtmlEscaped()),
                         CHtmlTableGenerator::italic(week->start.toString(Qt::TextDate)) +
                             QCoreApplication::translate("WorkingWeeksReport", " to ") +
                             CHtmlTableGenerator::italic(week->finish.toString(Qt::TextDate))});
            // The seven day rows follow the row with the week's name and dates; false sends
            // useBase days to the calendar's standard week.
            appendWeek(rows, project, calendar, week.get(), false);
        }
        if (calendar->workWeeks().isEmpty())
            rows.append({QCoreApplication::translate("WorkingWeeksReport", "Work weeks:"),
                         QCoreApplication::translate("WorkingWeeksReport", "None")});

        // A column table without data rows serves as the caption, with the calendar's title as its
        // only header.
        writeColumnTable(cursor, caption, {calendarTitle(calendar)}, {}, 100, kCentred);

        // All rows must be collected by now. A calendar without exceptions or work weeks has 7 + 1
        // + 1 = 9 rows, so the table gets 10 with the header.
        CHtmlTableGenerator table(unsigned(rows.size() + 1), 2);
        table.setBorder(1);
        table.setBorderColor(QColor(Qt::blue));
        table.setBackgroundColor(QColor(QStringLiteral("lightblue")));
        table.setAlignment(kCentred);
        table.setWidth(100);
        table.setCellPadding(2);
        table.setCellSpacing(0);
        const QString headers[] = {QCoreApplication::translate("WorkingWeeksReport", "Day"),
                                   QCoreApplication::translate("WorkingWeeksReport", "Hours")};
        for (unsigned column = 0; column < 2; ++column) {
            table.setHeaderCell(column);
            table.setHeaderCellBackground(column, QColor(QStringLiteral("aliceblue")));
            table.setCellAlignment(0, column, Qt::AlignLeft);
            table.setCellText(0, column, headers[column]);
        }
        for (int row = 0; row < rows.size(); ++row) {
            // Row 0 is the header, so data rows are shifted by one.
            table.setCellText(unsigned(row + 1), 0, rows[row].first);
            table.setCellText(unsigned(row + 1), 1, rows[row].second);
        }
        cursor.insertHtml(table.html());
    }
}

}  // namespace reports
