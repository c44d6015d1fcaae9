// What the plan holds that the writer's project XML does not carry: baselines, a task's calendar
// of its own, a hyperlink's address and sub-address, the stop of a task's work done, and
// assignments of resources without work. Each is
// named after an export, a line a kind naming every one (a long list one a line under it), so
// that nothing goes without a word.

#include "pluginhost/Kvt2XmlExportImpl.h"
#include "pluginhost/NamedList.h"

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

}  // namespace

QStringList Kvt2XmlExportImpl::notCarried() const {
    QStringList lines;
    if (!m_project)
        return lines;
    QStringList baselines;
    for (const CBaseLine *baseline : m_project->GetBaseLines())
        if (baseline)
            baselines << QStringLiteral("\"%1\"").arg(storableXmlText(baseline->GetName()).left(64));
    if (!baselines.isEmpty() && baselines.size() <= kPlacesInTheLine)
        lines << notCarriedTr("Baselines: the plan's %n baseline(s) (%1) were not written; project XML of this "
                              "program carries none, and the file opens without them.",
                              int(baselines.size()))
                     .arg(baselines.join(QStringLiteral(", ")));
    else if (!baselines.isEmpty())
        appendNamedList(lines,
                        notCarriedTr("Baselines: the plan's %n baseline(s) were not written; project XML of this "
                                     "program carries none, and the file opens without them",
                                     int(baselines.size())),
                        baselines);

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
        appendNamedList(lines,
                        notCarriedTr("Task calendars: %n task(s) on a calendar of their own were written without it; "
                                     "they open scheduled by their resources' calendars or the project calendar",
                                     int(calendars.size())),
                        calendars);
    if (!hyperlinks.isEmpty())
        appendNamedList(lines,
                        notCarriedTr("Hyperlinks: the address and sub-address of %n task(s) were not written, only "
                                     "the hyperlink's text",
                                     int(hyperlinks.size())),
                        hyperlinks);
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
        appendNamedList(lines, notCarriedTr("Assignments: %n assignment(s) without work were not written", int(idle.size())),
                        idle);
    if (!stops.isEmpty())
        appendNamedList(lines,
                        notCarriedTr("Stops: the stop of the work done of %n task(s) was not written", int(stops.size())),
                        stops);
    return lines;
}

}  // namespace IETool
