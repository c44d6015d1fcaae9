/*
 * Guards date edits of tasks whose dates follow links: the function either returns without effect
 * or throws a translated explanation. A caller runs it before storing a typed start or finish, so
 * that a refusal leaves the task as it was.
 */
#include "fields/LinkedTaskDates.h"

#include "model/ITask.h"

#include <QCoreApplication>
#include <QString>

#include <stdexcept>

void refuseDateOfLinkedTask(const ITask &task, ELinkedTaskDate date) {
    if (task.IsSummary() || !task.HasPredecessorsInHierarchy())
        return;
    // Splits two cases that need different advice. With no predecessors of its own, the task can
    // only have reached this point through a summary task above it, so the message points to that
    // task's links.
    const bool own = !task.GetPredecessors().isEmpty();
    // Holds the untranslated source text. QT_TRANSLATE_NOOP only marks it for extraction; the
    // lookup happens at the throw and must use the same empty context.
    const char *why = nullptr;
    if (date == ELinkedTaskDate::Start)
        why = own ? QT_TRANSLATE_NOOP("", "A task with predecessors takes its dates from its links, so no start is "
                                          "typed for it. To move it, change or remove its links.")
                  : QT_TRANSLATE_NOOP("", "A task under a summary task with predecessors takes its dates from the "
                                          "summary task's links, so no start is typed for it. To move it, change or "
                                          "remove those links.");
    else
        why = own ? QT_TRANSLATE_NOOP("", "A task with predecessors takes its dates from its links, so no finish is "
                                          "typed for it. Type its duration to change its length, or change or remove "
                                          "its links to move it.")
                  : QT_TRANSLATE_NOOP("", "A task under a summary task with predecessors takes its dates from the "
                                          "summary task's links, so no finish is typed for it. Type its duration to "
                                          "change its length, or change or remove those links to move it.");
    throw std::logic_error(QCoreApplication::translate("", why).toStdString());
}
