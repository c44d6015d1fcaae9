/*
 * Walks a project XML tree and collects one translated sentence per kind of loss found.
 * workbookLosses finds the Project element, then goes through its calendars and resources, its
 * assignments and its tasks, adding a line only where a count is above zero. The lookup helpers
 * take a missing element and give null, an empty text or 0, so a plan without one of these
 * sections skips that check.
 */
#include "plugins/spreadsheet/WorkbookLosses.h"

#include "sdk/XmlNode.h"

#include <QCoreApplication>
#include <QMap>
#include <QSet>
#include <QString>

namespace {

QString lossText(const char *text, int n = -1) { return QCoreApplication::translate("WorkbookLosses", text, nullptr, n); }

// The first child of that name; null when there is none (nothing is added to the tree).
CXmlNode *named(CXmlNode *parent, const char *name) {
    for (unsigned i = 0; parent && i < parent->childCount(); ++i)
        if (parent->childAt(i)->hasName(name))
            return parent->childAt(i);
    return nullptr;
}

QString textOf(CXmlNode *parent, const char *name) {
    CXmlNode *node = named(parent, name);
    return node ? QString::fromUtf8(node->getText()) : QString();
}

int intOf(CXmlNode *parent, const char *name) { return textOf(parent, name).toInt(); }

// An assignment whose work stops and goes on again: one phase starts later than the one before
// it finished.
bool hasSplit(CXmlNode *assignment) {
    QString finish;
    for (unsigned i = 0; i < assignment->childCount(); ++i) {
        CXmlNode *phase = assignment->childAt(i);
        if (!phase->hasName("TimephasedData"))
            continue;
        const QString start = textOf(phase, "Start");
        // Times are compared as text, which follows time order only while they share one
        // fixed-width, year-first layout. Phases are taken in document order, and the first has no
        // finish to compare with.
        if (!finish.isEmpty() && start > finish)
            return true;
        finish = textOf(phase, "Finish");
    }
    return false;
}

}  // namespace

QStringList workbookLosses(CXmlNode &tree) {
    QStringList losses;
    CXmlNode *project = tree.findChild("Project");
    if (!project)
        return losses;

    // Calendars by identifier, with their base calendar's identifier.
    QMap<int, QString> names;
    QMap<int, int> bases;
    if (CXmlNode *calendars = named(project, "Calendars"))
        for (unsigned i = 0; i < calendars->childCount(); ++i) {
            CXmlNode *calendar = calendars->childAt(i);
            names.insert(intOf(calendar, "UID"), textOf(calendar, "Name"));
            bases.insert(intOf(calendar, "UID"), intOf(calendar, "BaseCalendarUID"));
        }
    const int projectCalendar = intOf(project, "CalendarUID");
    QSet<QString> otherCalendars;
    int onOtherCalendars = 0;
    if (CXmlNode *resources = named(project, "Resources"))
        for (unsigned i = 0; i < resources->childCount(); ++i) {
            int calendar = intOf(resources->childAt(i), "CalendarUID");
            // The base calendar stands in for the resource's own, one step only: calendar 5 based
            // on 1 counts as 1, no loss when the project uses 1. A base of 0 (none given) or -1
            // (calendar not listed) keeps the resource's own.
            if (bases.value(calendar, -1) > 0)
                calendar = bases.value(calendar);
            // Three resources on one calendar count as 3 but give one name. Identifiers absent
            // from Calendars are passed over, having no name to show.
            if (calendar > 0 && calendar != projectCalendar && names.contains(calendar)) {
                otherCalendars.insert(names.value(calendar));
                ++onOtherCalendars;
            }
        }
    if (onOtherCalendars > 0) {
        QStringList list(otherCalendars.cbegin(), otherCalendars.cend());
        // QSet iterates in no fixed order; sorting keeps the message stable between runs.
        list.sort();
        losses << lossText("Working time: %n resource(s) work on calendars other than the project calendar (%1); "
                           "their tasks come back scheduled on the project calendar.",
                           onOtherCalendars)
                      .arg(list.join(QStringLiteral(", ")));
    }

    // A set, so that two split assignments of one task count once.
    QSet<int> splitTasks;
    if (CXmlNode *assignments = named(project, "Assignments"))
        for (unsigned i = 0; i < assignments->childCount(); ++i)
            if (hasSplit(assignments->childAt(i)))
                splitTasks.insert(intOf(assignments->childAt(i), "TaskUID"));
    if (!splitTasks.isEmpty())
        losses << lossText("Splits: %n split task(s) come back in one piece.", int(splitTasks.size()));

    int lags = 0, constrained = 0, started = 0;
    if (CXmlNode *tasks = named(project, "Tasks"))
        for (unsigned i = 0; i < tasks->childCount(); ++i) {
            CXmlNode *task = tasks->childAt(i);
            // XlsExporter leaves out the same tasks when it writes its rows, so both tests have to
            // stay alike.
            if (intOf(task, "ID") < 1)
                continue;
            // A start-no-earlier-than on the task's own start comes back with the start; the
            // two codes without a date come back as the import's default.
            const int constraint = intOf(task, "ConstraintType");
            const bool onStart = constraint == 4 && textOf(task, "ConstraintDate") == textOf(task, "Start");
            constrained += constraint >= 2 && !onStart ? 1 : 0;
            started += intOf(task, "PercentComplete") > 0 ? 1 : 0;
            // Counted per link: a task with two lagged predecessors adds 2 here, but at most 1 to
            // the other counters.
            for (unsigned k = 0; k < task->childCount(); ++k)
                if (task->childAt(k)->hasName("PredecessorLink") && intOf(task->childAt(k), "LinkLag") != 0)
                    ++lags;
        }
    if (lags > 0)
        losses << lossText("Lags: %n link(s) come back without their lag.", lags);
    if (constrained > 0)
        losses << lossText("Constraints: %n task(s) come back without their constraint date.", constrained);
    if (started > 0)
        losses << lossText("Progress: %n task(s) with work done come back without it; only the assignments' "
                           "% work complete is written as text.",
                           started);
    return losses;
}
