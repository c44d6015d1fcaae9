#pragma once
// IConflictReporter: how the scheduling pass tells the user that a task's constraint cannot be kept
// together with its links. The pass decides when (at most once per pass, only while the global
// setting "@show_schedule_warnings" is on); the reporter only shows. The GUI installs the conflict
// dialog as the process-wide default (setDefaultConflictReporter); an engine may be given its own
// reporter (tests, headless runs). Without either, conflicts go to the warning log.

#include <QString>
#include <QStringList>

#include <memory>

class IConfig;

class IConflictReporter {
public:
    virtual ~IConflictReporter() = default;
    // Shows the conflict of the named task; configuration is the engine's (never null here).
    virtual void reportConflict(IConfig *configuration, const QString &taskName) = 0;
    // Shows the conflicts of the named tasks with what each constraint meets, a line a task that
    // names the task and the predecessor whose link decides. A reporter that shows no such lines
    // shows the names alone.
    virtual void reportConflicts(IConfig *configuration, const QString &taskNames, const QStringList &lines) {
        Q_UNUSED(lines);
        reportConflict(configuration, taskNames);
    }
};

// The reporter of engines that were given none; null until the GUI installs one.
std::shared_ptr<IConflictReporter> defaultConflictReporter();
void setDefaultConflictReporter(std::shared_ptr<IConflictReporter> reporter);
