#pragma once
// Constraints the schedule does not keep, noted by the scheduling steps task by task:
//   - a "must start on" or "must finish on" date that a link would move: the date holds, and the
//     tasks before it take the negative slack;
//   - a "no later than" date that the task's links push it past: the task follows its links, and
//     its slack and that of the tasks before it turn negative;
//   - a "must" or "no later than" constraint without a date, which holds nothing.
// The engine names them: to the user after an edit that brings one about, in the import report,
// and in `kvt-tool schedule`.

#include "model/ModelEnums.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class ICalendar;
class ITask;

enum class EConstraintConflict : std::uint8_t { None, NoDate, HeldAgainstLink, PassedByLinks };

struct CConstraintConflict {
    EConstraintConflict kind = EConstraintConflict::None;
    bool finishSide = false;  // the link or date concerns the task's finish rather than its start
    QDateTime wanted;         // held: the date the links ask for; passed: the task's scheduled date
    int predecessor = 0;      // identifier of the task whose link decides; 0 when none is known
    // What the conflict was found on: the task's constraint and its scheduled dates. An edit that
    // changes any of them (or what the links ask) leaves a conflict that is news again.
    ETaskConstraintType constraint = ETaskConstraintType::AsSoonAsPossible;
    QDateTime constraintDate;
    QDateTime start;
    QDateTime finish;

    bool operator==(const CConstraintConflict &other) const {
        return kind == other.kind && finishSide == other.finishSide && wanted == other.wanted &&
               predecessor == other.predecessor && constraint == other.constraint &&
               constraintDate == other.constraintDate && start == other.start && finish == other.finish;
    }
};

// The conflict of a task whose scheduled dates are set. startBound and finishBound are the
// bounds its links gave its start and finish (null without such links); calendar is the task's
// (null: no date conflict can be measured). A started task follows its work done: no conflict.
CConstraintConflict findConstraintConflict(const ITask &task, const ICalendar *calendar, bool started,
                                           const QDateTime &startBound, const QDateTime &finishBound);

// What the conflict means, in words, for a line that names the task before it (the predecessor
// may be null).
QString describeConstraintConflict(const ITask &task, const CConstraintConflict &conflict, const ITask *predecessor);

class CScheduleEngine;
class IConfig;
class IConflictReporter;

// The constraints the engine's last pass did not keep, in the order of the tasks' numbers: each
// task with what its constraint meets, in words (ScheduleEngineConflicts.cpp).
std::vector<std::pair<const ITask *, QString>> scheduleConstraintConflicts(CScheduleEngine &engine);

// After a flush's pass: the tasks whose constraint the passes since the last flush stopped
// keeping (or stopped keeping otherwise) are named through the reporter, once, while the setting
// "@show_schedule_warnings" of the configuration is on; without a reporter they are only logged.
// A flush with the engine's signals blocked (an import, which reports them itself) names nothing.
void reportArisenConstraintConflicts(CScheduleEngine &engine, IConfig *configuration, IConflictReporter *reporter);
