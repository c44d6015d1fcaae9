#include "print/reports/AssignmentReports.h"

#include "engine/IDocument.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "print/reports/ReportBlocks.h"
#include "print/reports/ReportsModel.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>
#include <QTime>

#include <functional>
#include <vector>

namespace reports {

namespace {

QString assignmentsTitle() {
    return QCoreApplication::translate("AssignmentReports", "Assignments");
}

// "5.1.2009 - 9.1.2009" for each segment of the task, one a line.
QString segmentDates(ITask *task) {
    QStringList lines;
    for (const auto &[start, finish] : task->GetChunks()) {
        const QDate a = start.date();
        const QDate b = finish.date();
        lines << QStringLiteral("%1.%2.%3 - %4.%5.%6")
                     .arg(a.day())
                     .arg(a.month())
                     .arg(a.year())
                     .arg(b.day())
                     .arg(b.month())
                     .arg(b.year());
    }
    return lines.join(QLatin1Char('\n'));
}

// The last day the task works: the day of its finish, or the day before when it finishes at
// midnight (a task of no length lies on the day of its start).
QDate lastWorkDay(ITask *task) {
    const QDateTime start = task->GetStart();
    const QDateTime finish = task->GetFinish();
    if (finish > start && finish.time() == QTime(0, 0) && finish.date() > start.date())
        return finish.date().addDays(-1);
    return finish.date();
}

// The Monday of the date's week (weeks run from Monday to Sunday, as their ISO numbers do).
QDate mondayOf(const QDate &date) {
    return date.addDays(1 - date.dayOfWeek());
}

// A banner and a table for each resource with assignments.
void writePerResource(CReportsModel *model, IDocument *document, QTextDocument *text,
                      const QStringList &headers, const std::function<QStringList(ITask *)> &row) {
    if (!model || !document || !text) return;
    QTextCursor cursor(text);
    cursor.movePosition(QTextCursor::End);
    writeReportOpening(document, cursor);
    IProject *project = document->GetProject();
    if (!project) return;
    const bool summaryShown = isSummaryTaskShown(document);
    for (IResource *resource : project->GetResourcesList()) {
        if (!resource || resource->GetID() == DBOID(1) || resource->GetAssignments().isEmpty())
            continue;
        insertBlocks(cursor, 2);
        writeTextBanner(resource->GetName(), cursor);
        QList<QStringList> rows;
        for (IAssignment *assignment : resource->GetAssignments()) {
            ITask *task = assignment ? assignment->GetTask() : nullptr;
            if (!task || (!summaryShown && isProjectSummaryTask(task))) continue;
            rows << row(task);
        }
        writeColumnTable(cursor, assignmentsTitle(), headers, rows, 90, kRight);
    }
}

}  // namespace

void generateWhoDoesWhatReport(CReportsModel *model, IDocument *document, QTextDocument *text) {
    static const int columns[] = {FieldId,       FieldName,         FieldStart, FieldFinish,
                                  FieldDuration, FieldPredecessors, FieldCost,  FieldNotes};
    QStringList headers;
    for (int id : columns) headers << columnTitle(model, id);
    writePerResource(model, document, text, headers, [model](ITask *task) {
        QStringList row;
        for (int id : columns)
            row << (id == FieldId      ? taskNumberText(task)
                    : id == FieldNotes ? taskNotesText(task)
                                       : taskCellText(id, task, model));
        return row;
    });
}

void generateWhoDoesWhatWhenReport(CReportsModel *model, IDocument *document, QTextDocument *text) {
    const QStringList headers = {columnTitle(model, FieldId), columnTitle(model, FieldName),
                                 QCoreApplication::translate("AssignmentReports", "Date")};
    writePerResource(model, document, text, headers, [model](ITask *task) {
        return QStringList{taskNumberText(task), taskCellText(FieldName, task, model),
                           segmentDates(task)};
    });
}

void generateToDoListReport(CReportsModel *model, IDocument *document, QTextDocument *text,
                            const QVariant &resource) {
    if (!model || !document || !text) return;
    bool ok = false;
    const int id = resource.toInt(&ok);
    IProject *project = document->GetProject();
    // Looked up in the list: the project's lookup by identifier throws for an unknown one.
    IResource *chosen = nullptr;
    if (ok && project)
        for (IResource *resource : project->GetResourcesList())
            if (resource && resource->GetID() == DBOID(id)) chosen = resource;
    if (!chosen) return;
    QTextCursor cursor(text);
    cursor.movePosition(QTextCursor::End);
    writeReportOpening(document, cursor);

    // The resource's tasks with valid dates, in assignment order, and the days they cover.
    std::vector<ITask *> tasks;
    QDate firstDay;
    QDate lastDay;
    for (IAssignment *assignment : chosen->GetAssignments()) {
        ITask *task = assignment ? assignment->GetTask() : nullptr;
        if (!task || !task->GetStart().isValid() || !task->GetFinish().isValid()) continue;
        tasks.push_back(task);
        const QDate start = task->GetStart().date();
        const QDate last = lastWorkDay(task);
        if (!firstDay.isValid() || start < firstDay) firstDay = start;
        if (!lastDay.isValid() || last > lastDay) lastDay = last;
    }
    if (tasks.empty()) return;

    static const int columns[] = {FieldId,       FieldName,         FieldStart, FieldFinish,
                                  FieldDuration, FieldPredecessors, FieldNotes};
    QStringList headers;
    for (int column : columns) headers << columnTitle(model, column);
    const bool summaryShown = isSummaryTaskShown(document);
    // Calendar weeks from Monday to Sunday, from the week of the first day of work to the week of
    // the last, so that the last, partial week is there too. Counted in days, not hours: a week
    // holds seven days also across a change of clocks.
    // A week is titled by its day of the first day's weekday, counted on from the first day in
    // steps of seven: a plan that starts on Thursday 1 January 2009 opens with "Week 1. January
    // 2009", not with the month of the Monday before it.
    const qint64 titleOffset = mondayOf(firstDay).daysTo(firstDay);
    for (QDate monday = mondayOf(firstDay); monday <= lastDay; monday = monday.addDays(7)) {
        const QDate sunday = monday.addDays(6);
        const QDate titled = monday.addDays(titleOffset);
        insertBlocks(cursor, 2);
        writeTextBanner(QCoreApplication::translate("AssignmentReports", "Week ") +
                            QString::number(titled.weekNumber()) + QStringLiteral(". ") +
                            QLocale().monthName(titled.month(), QLocale::LongFormat) +
                            QLatin1Char(' ') + QString::number(titled.year()),
                        cursor);
        QList<QStringList> rows;
        for (ITask *task : tasks) {
            if (!summaryShown && isProjectSummaryTask(task)) continue;
            if (task->GetStart().date() > sunday || lastWorkDay(task) < monday) continue;
            QStringList row;
            for (int column : columns)
                row << (column == FieldId      ? taskNumberText(task)
                        : column == FieldNotes ? taskNotesText(task)
                                               : taskCellText(column, task, model));
            rows << row;
        }
        writeColumnTable(cursor, assignmentsTitle(), headers, rows, 90, kRight);
    }
}

}  // namespace reports
