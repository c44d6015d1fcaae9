// The objects of the stored tables in words, for the messages that refuse a damaged document: a
// user reads which task, resource or calendar is at fault; the table and column names follow in
// the details.

#include "engine/ModelLoader.h"

#include <QCoreApplication>

#include <sqlite3.h>

namespace kvt::load {

namespace {

QString loadWordsTr(const char *text) { return QCoreApplication::translate("CScheduleEngine", text); }

// The text of a column of the row when the row has it; empty otherwise.
QString columnText(const CSqlQuery &row, const char *column) {
    for (int index = 0; index < row.columnCount(); ++index) {
        // A name stored as binary data is no text to show.
        if (row.columnName(index) == QLatin1StringView(column))
            return row.columnType(index) == SQLITE_BLOB ? QString() : row.value(index).toString();
    }
    return QString();
}

// 'task 2 "Dig"', or 'task 2' without a name.
QString named(const char *noun, const QString &id, const QString &name) {
    const QString object = loadWordsTr(noun) + QLatin1Char(' ') + id;
    return name.isEmpty() ? object : object + QStringLiteral(" \"") + name + QLatin1Char('"');
}

}  // namespace

QString rowInWords(const CSqlQuery &row, const char *table, const QVariant &id) {
    const QString key = QString::fromLatin1(table);
    const QString number = id.toString();
    if (key == QLatin1String("Tasks"))
        return named("task", number, columnText(row, "Task_Name"));
    if (key == QLatin1String("Tasks_Attributes")) {
        // Read joined to its task (the task's own ID and name), or alone (its Task_ID).
        const QString task = columnText(row, "Task_ID");
        return named("task", task.isEmpty() ? columnText(row, "ID") : task, columnText(row, "Task_Name"));
    }
    if (key == QLatin1String("Resources"))
        return named("resource", number, columnText(row, "Resource_Name"));
    if (key == QLatin1String("Calendars"))
        return named("calendar", number, columnText(row, "Name"));
    if (key == QLatin1String("Calendar_Exceptions"))
        return loadWordsTr("the exception \"%1\" of calendar %2").arg(columnText(row, "Name"), columnText(row, "Calendar_ID"));
    if (key == QLatin1String("Work_Weeks"))
        return loadWordsTr("the work week \"%1\" of calendar %2").arg(columnText(row, "Name"), columnText(row, "Calendar_ID"));
    if (key == QLatin1String("Day_Calendars")) {
        const QString week = columnText(row, "Work_Week_ID");
        if (!week.isEmpty())
            return loadWordsTr("day %1 of work week %2").arg(columnText(row, "Day_Number"), week);
        return loadWordsTr("the working times of calendar exception %1").arg(columnText(row, "Calendar_Exception_ID"));
    }
    if (key == QLatin1String("Time_Shifts"))
        return loadWordsTr("a working time of a calendar day");
    if (key == QLatin1String("Tasks_Linkage"))
        return loadWordsTr("the link from task %1 to task %2")
            .arg(columnText(row, "Predecessor_Task_ID"), columnText(row, "Successor_Task_ID"));
    if (key == QLatin1String("Assignments"))
        return loadWordsTr("the assignment of resource %1 to task %2").arg(columnText(row, "Resource_ID"), columnText(row, "Task_ID"));
    if (key == QLatin1String("Resource_Rate_Groups"))
        return loadWordsTr("rate table \"%1\" of resource %2").arg(columnText(row, "Rate_Group_Name"), columnText(row, "Resource_ID"));
    if (key == QLatin1String("Resource_Rates"))
        return loadWordsTr("a rate of a resource's rate table");
    if (key == QLatin1String("Time_Phased") || key == QLatin1String("Actual_Overtime_Work"))
        return loadWordsTr("the work by day of assignment %1").arg(columnText(row, "Assignment_ID"));
    return loadWordsTr("a record of the project");
}

QString columnInWords(const char *column) {
    QString words = QString::fromLatin1(column).toLower();
    words.replace(QLatin1Char('_'), QLatin1Char(' '));
    return words;
}

void refuseRow(const CSqlQuery &row, const char *table, const QVariant &id, const QString &problem,
               const QString &details) {
    QString object = rowInWords(row, table, id);
    if (!object.isEmpty())
        object[0] = object[0].toUpper();
    throw CModelLoadError(object + QStringLiteral(": ") + problem,
                          QStringLiteral("%1 row %2: %3").arg(QString::fromLatin1(table), id.toString(), details));
}

}  // namespace kvt::load
