#pragma once
// CTaskUsageFormAssignmentUnit: one assignment as the Gantt bars and mouse actions of the task
// usage form chart see it: the task's dates, number and duration, the resource's name, the
// assignment's work segments (its time phases without gaps), its progress and its own edits
// (split, resize a segment, progress). Moving, linking and shifting do nothing.

#include "views/gantt/IBaseGanttSceneUnit.h"

class IAssignment;
class ITask;

class CTaskUsageFormAssignmentUnit : public IBaseGanttSceneUnit {
public:
    explicit CTaskUsageFormAssignmentUnit(IAssignment *assignment);

    IAssignment *assignment() const { return m_assignment; }

    const DBOID &GetID() const override;
    const DBOID &GetParentID() const override;
    ICalendar *GetCalendar() const override;
    const QDateTime &GetStart() const override;
    const QDateTime &GetFinish() const override;
    Duration GetDuration() const override;
    int GetPercentComplete() const override { return percentComplete(); }
    int GetNumber() const override;
    const QString &GetName() const override;
    const DurationType &GetDurationFormat() const override;
    const QList<ITask *> &GetChildren() const override;
    bool IsMilestone() const override { return false; }
    bool IsSummary() const override { return false; }
    bool IsCritical() const override { return false; }
    bool IsUnassigned() const override { return false; }
    bool HasAlignedAssignments() override;
    bool HasCommonCalendarWithResources() override;
    const DateTimeRanges &GetChunks() const override { return chunks(); }
    const QDateTime &GetProgressDate() const override { return progressDate(); }
    const QList<TaskLink *> &GetPredecessors() const override;
    bool SplitTask(const QDateTime &date, DurationType unit) override;
    void SplitTaskRange(const DateTimeRange &range) override;
    void ResizeTaskChunk(int chunkIndex, const QDateTime &newFinish) override { resizeChunk(chunkIndex, newFinish); }
    void ResizeTaskProgress(const QDateTime &progressDate) override;
    void AddPredecessors(const std::vector<TaskLink> &) override {}
    void SetStart(const QDateTime &start) override;
    bool SetFinish(const QDateTime &finish) override;
    void ShiftTaskChunk(const QDateTime &, const QDateTime &, const QDateTime &, const QDateTime &) override {}
    QString getFieldText(int fieldId, const QVariant &format) override;

    // 100 x actual duration / total duration (whole percent); 0 for a zero total duration.
    int percentComplete() const;
    // The (start, end) of every time phase that is not a gap, built on first request.
    const DateTimeRanges &chunks() const;
    // The end of the last actual phase; the task's start without one.
    const QDateTime &progressDate() const;
    // Moves the end of a segment to newEnd: work after it is removed, or added up to the next
    // segment's start.
    void resizeChunk(int chunkIndex, const QDateTime &newEnd);

private:
    ITask *task() const;

    IAssignment *m_assignment;          // not owned
    mutable DateTimeRanges m_chunks;    // cached work segments
    mutable bool m_chunksBuilt = false;
    mutable QDateTime m_progressDate;
};
