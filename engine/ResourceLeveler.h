#pragma once
// CResourceLeveler: one resource-levelling run's snapshot of how much each work resource is
// loaded over time, the levelling commands found for it and the link to the project's
// levelling-exception map.
//
// A leveller lives on the stack of a levelling entry point (CScheduleEngine::runManualLeveling,
// CScheduleEngine::runAutomaticLeveling): it is filled (collect), inspected, given commands
// (detectConflicts), possibly applied (applyCommands), refilled (clear, collect) and destroyed.
// The manual-levelling dialog reads it and edits its commands in place.
//
//   CResourceLeveler leveler(project, engine);
//   leveler.collect();
//   if (leveler.hasOverallocation() && leveler.detectConflicts() && leveler.hasCommands())
//       leveler.applyCommands();   // undoable task edits; the caller opens the undo macro
//
// Ownership: project and engine are not owned; the exception map belongs to the project and
// outlives the leveller, which never deletes it. GUI thread only.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "model/LevelingException.h"

class IProject;
class IScheduleEngine;
class ITask;

// One task as the leveller sees it.
struct LoadedTask {
    int taskId = 0;          // the task's database identifier
    QString name;            // the task's name, or "TaskID: <number>" when it has none
    bool movable = false;    // levelling may delay it (no progress, no summary, no links that pin it)
    int startSlack = 0;      // seconds
    int finishSlack = 0;     // seconds
    double units = 0.0;      // units of the assignment that put the task into the period
    QDateTime start;         // the task's start (not the allocation's)
    QDateTime finish;        // the task's finish
    int priority = 0;
};

// A stretch of time [start, finish) with the summed units of the allocations covering it.
struct LoadPeriod {
    QDateTime start;                 // inclusive
    QDateTime finish;                // exclusive
    double units = 0.0;              // sum of the units of the allocations covering the period
    std::vector<LoadedTask> tasks;   // each task at most once, in the order added
    std::int64_t startKey = 0;       // start and finish in milliseconds since the epoch, for the
    std::int64_t finishKey = 0;      // fast comparisons of collection; kept equal to start/finish
};

// The load profile of one work resource.
struct ResourceLoad {
    double maxUnits = 0.0;            // the resource's max units at collection time
    QString name;                     // the resource's name, or "ResourceID:<number>"
    std::vector<LoadPeriod> periods;  // in the order created, not by date; disjoint except where
                                      // allocations of one task on this resource overlap
    double peakUnits = 0.0;           // the largest units any period has reached
};

// One delay of one task, found by detectConflicts and edited in place by the levelling dialog.
struct LevelingCommand {
    enum Kind { MoveRight = 0, Split = 1 };

    int resourceId = 0;   // the resource whose conflict made the command
    int taskId = 0;       // the task to delay; at most one command per task
    QString taskName;     // the LoadedTask's name
    int kind = MoveRight; // 0 "Move to the right", 1 "Split"
    int amount = 0;       // seconds of working time: how far to move, or how long the gap is
    QDateTime splitDate;  // where the gap begins (split); invalid for a command made as a move
};

class CResourceLeveler {
public:
    using Periods = std::vector<LoadPeriod>;
    using Commands = std::vector<LevelingCommand>;

    // Empty profile and command list; takes the exception map from the project.
    CResourceLeveler(IProject *project, IScheduleEngine *engine);

    CResourceLeveler(const CResourceLeveler &) = delete;
    CResourceLeveler &operator=(const CResourceLeveler &) = delete;

    // --- the load profile --------------------------------------------------------------------
    // Adds every allocation of the project's work resources (not the placeholder resource, not
    // material resources, not milestones, not gaps). An identifier that names no object makes
    // the project's lookups throw std::logic_error, which is passed on.
    void collect();
    // Empties the profile; the commands and the exception map stay.
    void clear();
    // True when some resource's peak units exceed its max units.
    bool hasOverallocation() const;
    // (resource identifier, name) of every over-allocated resource, in ascending identifier.
    QList<QPair<int, QString>> overallocatedResources() const;
    // The resource's max units; -1.0 when it has no allocation.
    double resourceMaxUnits(int resourceId) const;
    // The resource's periods and peak units; an empty load with peak 0.0 when it has none.
    const ResourceLoad &resourceTasks(int resourceId) const;
    // The whole profile, keyed by resource identifier.
    const std::map<int, ResourceLoad> &resources() const { return m_resources; }
    // The over-allocations as text (resources, their over-allocated periods and their tasks);
    // empty when nothing is over-allocated.
    QString overallocationReport() const;

    // Adds one allocation [start, finish) of the task to the resource's profile.
    void addAllocation(int resourceId, const QDateTime &start, const QDateTime &finish, double units, int taskId);

    // --- conflicts and commands (ResourceLevelerConflicts.cpp) ---------------------------------
    // Makes the commands for every over-allocated period; a period that moving tasks cannot solve
    // is recorded in the exception map and makes the result false. The periods are taken one at
    // a time, earliest first, from the load as the commands found so far would leave it, so the
    // commands applied together leave no over-allocation they create themselves.
    bool detectConflicts();
    // Executes the commands in order through the tasks' undoable setters and reschedules the
    // project. The first failure leaves at once (what was applied stays applied).
    void applyCommands();
    bool hasCommands() const { return !m_commands.empty(); }
    Commands &commands() { return m_commands; }
    const Commands &commands() const { return m_commands; }
    LevelingExceptionMap *exceptions() const { return m_exceptions; }

private:
    // One allocation as collected, kept so that detection can lay it out again where the commands
    // found so far would move it.
    struct Allocation {
        int resourceId = 0;
        QDateTime start;
        QDateTime finish;
        double units = 0.0;
        LoadedTask task;
    };
    // An allocation where the commands found so far put it: its pieces (a split cuts it in two)
    // and its task with the start and finish it would have.
    struct PlannedAllocation {
        std::vector<std::pair<QDateTime, QDateTime>> pieces;
        LoadedTask task;
    };
    // A period by resource, start and finish (milliseconds) and units: one detection looks at it once.
    using PeriodKey = std::tuple<int, std::int64_t, std::int64_t, double>;

    LoadedTask loadedTask(int taskId) const;
    static bool isMovable(const ITask &task);
    // Inserts [start, finish) with units and tasks into the resource's periods (recursive).
    static void insertInterval(ResourceLoad &load, const QDateTime &start, const QDateTime &finish, double units,
                               const std::vector<LoadedTask> &tasks);

    // Conflicts. The rules and delayTask give the tasks whose command they made or changed.
    static bool isCoveredByException(const LevelingExceptionMap &exceptions, int resourceId, const LoadPeriod &period);
    bool isSolvable(const LoadPeriod &period, double maxUnits) const;
    void recordException(int resourceId, const LoadPeriod &period);
    std::vector<int> delayPastUnsolvable(int resourceId, const LoadPeriod &period);
    std::vector<int> applyPairRule(int resourceId, const LoadPeriod &period);
    std::vector<int> applyPriorityRule(int resourceId, const LoadPeriod &period);
    bool delayTask(int resourceId, const LoadedTask &task, const QDateTime &after, const LoadPeriod &period);

    // The planned load (ResourceLevelerPlan.cpp): the profile as the commands found so far would
    // leave it, used only while detecting.
    void startPlan();
    LevelingCommand plannedDelayOf(int taskId) const;
    std::pair<QDateTime, QDateTime> plannedDates(const ITask &task) const;
    int followerShift(const ITask &task) const;
    void replanTasks(const std::vector<int> &taskIds);
    void replanResource(int resourceId);
    // The earliest over-allocated planned period not covered by the exceptions and not passed
    // (ties: the lower resource identifier, then list order); false when none is left.
    bool nextConflict(const LevelingExceptionMap &exceptions, const std::set<PeriodKey> &passed, int &resourceId,
                      LoadPeriod &period) const;

    std::map<int, ResourceLoad> m_resources;   // resource identifier -> profile
    Commands m_commands;                       // the last detection's commands, in creation order
    IProject *m_project;                       // not owned
    IScheduleEngine *m_engine;                 // not owned
    LevelingExceptionMap *m_exceptions;        // owned by the project
    std::map<int, std::size_t> m_commandOfTask; // task identifier -> index into m_commands (detection)
    std::vector<Allocation> m_allocations;     // every allocation collected, in the order added
    std::map<int, ResourceLoad> m_planned;     // detection only: the load the commands so far leave
    std::vector<PlannedAllocation> m_plannedAllocations;              // detection only, as m_allocations
    std::map<int, std::vector<std::size_t>> m_allocationsOfResource;  // detection only
    std::map<int, std::vector<std::size_t>> m_allocationsOfTask;      // detection only
    std::map<int, int> m_followerShift;  // detection only: task -> working time its links move it by
};
