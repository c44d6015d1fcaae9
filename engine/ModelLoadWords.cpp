// The objects of the stored tables in words, for the messages that refuse a damaged document: a
// user reads which task, resource or calendar is at fault; the table and column names follow in
// the details.

#include "engine/ModelLoader.h"
#include "model/IAssignment.h"

#include "model/IResource.h"
#include "model/ITask.h"
#include "model/ResourcesContainer.h"
#include "model/Task.h"
#include "model/TasksContainer.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <limits>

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

bool hasColumn(const CSqlQuery &row, const char *column) {
    for (int index = 0; index < row.columnCount(); ++index)
        if (row.columnName(index) == QLatin1StringView(column))
            return true;
    return false;
}

// 'calendar 6 "Ann"', or 'calendar 6' without a name.
QString named(const char *noun, const QString &id, const QString &name) {
    const QString object = loadWordsTr(noun) + QLatin1Char(' ') + id;
    return name.isEmpty() ? object : object + QStringLiteral(" \"") + name + QLatin1Char('"');
}

// The ID the sheet shows for the task of a Tasks row read (joined or not) with its number: the
// stored number when it is one the sheet can show, else CTask::UnknownNumber (no row, or a number
// that opening the document would give the task anew).
int storedSheetNumber(const CSqlQuery &row) {
    int numberAt = -1, idAt = -1;
    for (int index = 0; index < row.columnCount(); ++index) {
        if (row.columnName(index) == QLatin1StringView("Task_Number"))
            numberAt = index;
        else if (idAt < 0 && row.columnName(index) == QLatin1StringView("ID"))
            idAt = index;
    }
    if (numberAt < 0 || row.columnType(numberAt) != SQLITE_INTEGER)
        return CTask::UnknownNumber;
    const qint64 number = row.int64At(numberAt);
    const bool projectRow = idAt >= 0 && row.int64At(idAt) == CTask::ProjectSummaryTaskID.value();
    return (projectRow ? number == 0 : number >= 1 && number <= std::numeric_limits<int>::max()) ? int(number)
                                                                                                : CTask::UnknownNumber;
}

// The tasks and resources read by the load under way (LoadWordsScope); null outside a load.
thread_local const CTasksContainer *scopedTasks = nullptr;
thread_local const CResourcesContainer *scopedResources = nullptr;

// A noun, the ID the sheet shows when there is one, and the name when there is one.
QString objectInWords(const char *noun, int number, bool shown, const QString &name) {
    QString words = loadWordsTr(noun);
    if (shown)
        words += QLatin1Char(' ') + QString::number(number);
    if (!name.isEmpty())
        words += QStringLiteral(" \"") + name + QLatin1Char('"');
    return words;
}

}  // namespace

LoadWordsScope::LoadWordsScope(const CTasksContainer &tasks, const CResourcesContainer &resources)
    : m_previousTasks(scopedTasks), m_previousResources(scopedResources) {
    scopedTasks = &tasks;
    scopedResources = &resources;
}

LoadWordsScope::~LoadWordsScope() {
    scopedTasks = m_previousTasks;
    scopedResources = m_previousResources;
}

QString taskInWords(int number, const QString &name) { return objectInWords("task", number, number >= 0, name); }

QString taskInWords(const ITask &task) { return taskInWords(task.GetNumber(), task.GetName()); }

QString taskRowInWords(const QString &id) {
    bool ok = false;
    const int row = id.toInt(&ok);
    if (const ITask *task = ok && scopedTasks ? scopedTasks->findById(DBOID(row)) : nullptr)
        return taskInWords(*task);
    // Read back after a change, where the refusal reaches no one but the log; or a row that names
    // no task, of which the reference checks say more.
    return loadWordsTr("the task of row %1").arg(id);
}

// The resource sheet lists the resources from ID 1: the placeholder resource "Unassigned" (0) is
// not on it, nor a resource whose stored number reads as none of its IDs.
QString resourceInWords(int number, const QString &name) { return objectInWords("resource", number, number >= 1, name); }

QString resourceInWords(const IResource &resource) { return resourceInWords(resource.GetNumber(), resource.GetName()); }

QString resourceRowInWords(const QString &id) {
    bool ok = false;
    const int row = id.toInt(&ok);
    if (const IResource *resource = ok && scopedResources ? scopedResources->findById(DBOID(row)) : nullptr)
        return resourceInWords(*resource);
    // Read back after a change, where the refusal reaches no one but the log; or a row that names
    // no resource, of which the reference checks say more.
    return loadWordsTr("the resource of row %1").arg(id);
}

// An assignment by its resource and its task, as the sheets show them; by its row when the load
// has not read it.
QString assignmentRowInWords(const QString &id) {
    bool ok = false;
    const int row = id.toInt(&ok);
    if (ok && scopedTasks) {
        for (const ITask *task : scopedTasks->objects())
            for (const IAssignment *assignment : task->GetAssignments())
                if (assignment->GetID().value() == row) {
                    const IResource *resource = assignment->GetResource();
                    return resource ? loadWordsTr("the assignment of %1 to %2").arg(resourceInWords(*resource), taskInWords(*task))
                                    : loadWordsTr("the assignment of row %1 to %2").arg(id, taskInWords(*task));
                }
    }
    return loadWordsTr("assignment %1").arg(id);
}

QString rowInWords(const CSqlQuery &row, const char *table, const QVariant &id) {
    const QString key = QString::fromLatin1(table);
    const QString number = id.toString();
    // A task row (also joined to its attributes) carries the number the sheet shows; an attributes
    // row read alone names its task by its Task_ID.
    if (key == QLatin1String("Tasks") || (key == QLatin1String("Tasks_Attributes") && hasColumn(row, "Task_Number")))
        return taskInWords(storedSheetNumber(row), columnText(row, "Task_Name"));
    if (key == QLatin1String("Tasks_Attributes"))
        return taskRowInWords(columnText(row, "Task_ID"));
    // A resource row carries the number the resource sheet shows, read as the model reads it.
    if (key == QLatin1String("Resources"))
        return resourceInWords(hasColumn(row, "Resource_Number") ? toInt(row.value(QStringLiteral("Resource_Number"))) : 0,
                               columnText(row, "Resource_Name"));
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
        return loadWordsTr("the link from %1 to %2")
            .arg(taskRowInWords(columnText(row, "Predecessor_Task_ID")), taskRowInWords(columnText(row, "Successor_Task_ID")));
    if (key == QLatin1String("Assignments"))
        return loadWordsTr("the assignment of %1 to %2")
            .arg(resourceRowInWords(columnText(row, "Resource_ID")), taskRowInWords(columnText(row, "Task_ID")));
    if (key == QLatin1String("Resource_Rate_Groups"))
        return loadWordsTr("rate table \"%1\" of %2").arg(columnText(row, "Rate_Group_Name"), resourceRowInWords(columnText(row, "Resource_ID")));
    if (key == QLatin1String("Resource_Rates"))
        return loadWordsTr("a rate of a resource's rate table");
    if (key == QLatin1String("Time_Phased") || key == QLatin1String("Actual_Overtime_Work"))
        return loadWordsTr("the work by day of %1").arg(assignmentRowInWords(columnText(row, "Assignment_ID")));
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
