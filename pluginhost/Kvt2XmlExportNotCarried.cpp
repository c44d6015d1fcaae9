// What the plan holds that the writer's project XML does not carry: baselines, a task's calendar
// of its own, a hyperlink's address and sub-address, the stop of a task's work done, and
// assignments of resources without work. Each is
// named after an export, one line a kind, so that nothing goes without a word.

#include "pluginhost/Kvt2XmlExportImpl.h"

#include "model/BaseLine.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/Task.h"

#include <QCoreApplication>

namespace IETool {

namespace {

QString notCarriedTr(const char *text, int n) { return QCoreApplication::translate("Kvt2XmlExport", text, nullptr, n); }

// The first ten names, the rest counted.
QString listed(const QStringList &names) {
    constexpr qsizetype kNamed = 10;
    QString text = names.mid(0, kNamed).join(QStringLiteral(", "));
    if (names.size() > kNamed)
        text = QCoreApplication::translate("Kvt2XmlExport", "%1 and %2 more").arg(text).arg(names.size() - kNamed);
    return text;
}

}  // namespace

QStringList Kvt2XmlExportImpl::notCarried() const {
    QStringList lines;
    if (!m_project)
        return lines;
    QStringList baselines;
    for (const CBaseLine *baseline : m_project->GetBaseLines())
        if (baseline)
            baselines << QStringLiteral("\"%1\"").arg(storableXmlText(baseline->GetName()).left(64));
    if (!baselines.isEmpty())
        lines << notCarriedTr("Baselines: the plan's %n baseline(s) (%1) were not written; project XML of this "
                              "program carries none, and the file opens without them.",
                              int(baselines.size()))
                     .arg(listed(baselines));

    QStringList calendars, hyperlinks, stops;
    for (const ITask *task : m_project->GetTasks()) {
        if (!task || task->GetID() == DBOID(1))
            continue;
        const QString named = place("task", task->GetNumber(), task->GetName(), nullptr);
        if (isValid(task->GetCalendarID()))
            calendars << named;
        if (!task->GetHyperlinkAddress().isEmpty() || !task->GetHyperlinkSubAddress().isEmpty())
            hyperlinks << named;
        if (const auto *held = dynamic_cast<const CTask *>(task); held && held->GetRecordedActualStop().isValid())
            stops << named;
    }
    if (!calendars.isEmpty())
        lines << notCarriedTr("Task calendars: %n task(s) on a calendar of their own were written without it; they "
                              "open scheduled by their resources' calendars or the project calendar: %1.",
                              int(calendars.size()))
                     .arg(listed(calendars));
    if (!hyperlinks.isEmpty())
        lines << notCarriedTr("Hyperlinks: the address and sub-address of %n task(s) were not written, only the "
                              "hyperlink's text: %1.",
                              int(hyperlinks.size()))
                     .arg(listed(hyperlinks));
    // The writer leaves out an assignment without time phases: it holds no work to write.
    QStringList idle;
    for (const IAssignment *assignment : m_project->GetAssignmentsList()) {
        const ITask *task = assignment ? assignment->GetTask() : nullptr;
        if (!task || task->GetID() == DBOID(1) || !assignment->GetTimePhases().empty() ||
            assignment->GetResourceID() == DBOID(1))
            continue;
        const IResource *resource = assignment->GetResource();
        idle << QStringLiteral("\"%1\" on %2")
                    .arg(storableXmlText(resource ? resource->GetName() : QString()).left(64),
                         place("task", task->GetNumber(), task->GetName(), nullptr));
    }
    if (!idle.isEmpty())
        lines << notCarriedTr("Assignments: %n assignment(s) without work were not written: %1.", int(idle.size()))
                     .arg(listed(idle));
    if (!stops.isEmpty())
        lines << notCarriedTr("Stops: the stop of the work done of %n task(s) was not written: %1.", int(stops.size()))
                     .arg(listed(stops));
    return lines;
}

}  // namespace IETool
