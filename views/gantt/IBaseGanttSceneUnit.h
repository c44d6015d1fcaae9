#pragma once
// IBaseGanttSceneUnit: what a Gantt bar shows and edits, behind one interface, so that the items
// and mouse actions work the same on a task (CBaseGanttSceneTaskUnit) and on an assignment (the
// task usage form chart). Operations 0 to 27 forward to the model task operation of the same
// name; getFieldText gives a field's display text for labels and tool tips.

#include "model/CalendarTypes.h"
#include "model/DBOID.h"
#include "model/DateTimeRange.h"
#include "model/Duration.h"
#include "storage/IBase.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

class ICalendar;
class ITask;
struct TaskLink;

class IBaseGanttSceneUnit : public virtual IBase {
public:
    virtual const DBOID &GetID() const = 0;
    virtual const DBOID &GetParentID() const = 0;
    virtual ICalendar *GetCalendar() const = 0;
    virtual const QDateTime &GetStart() const = 0;
    virtual const QDateTime &GetFinish() const = 0;
    virtual Duration GetDuration() const = 0;
    virtual int GetPercentComplete() const = 0;
    virtual int GetNumber() const = 0;
    virtual const QString &GetName() const = 0;
    virtual const DurationType &GetDurationFormat() const = 0;
    virtual const QList<ITask *> &GetChildren() const = 0;
    virtual bool IsMilestone() const = 0;
    virtual bool IsSummary() const = 0;
    virtual bool IsCritical() const = 0;
    virtual bool IsUnassigned() const = 0;
    virtual bool HasAlignedAssignments() = 0;
    virtual bool HasCommonCalendarWithResources() = 0;
    // The (start, finish) pairs of the pieces, in time order; one pair when not split.
    virtual const DateTimeRanges &GetChunks() const = 0;
    // The complete-through date.
    virtual const QDateTime &GetProgressDate() const = 0;
    // The links that end at this unit's task.
    virtual const QList<TaskLink *> &GetPredecessors() const = 0;
    virtual bool SplitTask(const QDateTime &date, DurationType unit) = 0;
    virtual void SplitTaskRange(const DateTimeRange &range) = 0;
    virtual void ResizeTaskChunk(int chunkIndex, const QDateTime &newFinish) = 0;
    virtual void ResizeTaskProgress(const QDateTime &progressDate) = 0;
    virtual void AddPredecessors(const std::vector<TaskLink> &links) = 0;
    virtual void SetStart(const QDateTime &start) = 0;
    virtual bool SetFinish(const QDateTime &finish) = 0;
    virtual void ShiftTaskChunk(const QDateTime &oldStart, const QDateTime &oldFinish, const QDateTime &newStart,
                                const QDateTime &newFinish) = 0;
    // The display text of a task field; percentages get " %" appended.
    virtual QString getFieldText(int fieldId, const QVariant &format) = 0;
};

Q_DECLARE_INTERFACE(IBaseGanttSceneUnit, "KVT.IBaseGanttSceneUnit/1.0")
