/*
 * Declares the adapter that puts a single model task behind the unit interface, so that code such
 * as the bar style selection can ask about a task without knowing its class. Both pointers are set
 * in the constructor and stay the same for the unit's life.
 */
#pragma once
// CBaseGanttSceneTaskUnit: the unit of one model task. It forwards to the task and formats field
// texts with the task's document; it owns neither.

#include "views/gantt/IBaseGanttSceneUnit.h"

class IDocument;

class CBaseGanttSceneTaskUnit : public IBaseGanttSceneUnit {
public:
    CBaseGanttSceneTaskUnit(ITask *task, IDocument *document);
    CBaseGanttSceneTaskUnit(const CBaseGanttSceneTaskUnit &) = delete;
    CBaseGanttSceneTaskUnit &operator=(const CBaseGanttSceneTaskUnit &) = delete;

    // Hands out the wrapped task for callers that need more than the unit interface offers;
    // ownership does not move.
    ITask *task() const { return m_task; }

    const DBOID &GetID() const override;
    const DBOID &GetParentID() const override;
    ICalendar *GetCalendar() const override;
    // Getters that return a reference pass on the task's own reference without making a copy, so a
    // caller that needs the old value after an edit has to copy it first.
    const QDateTime &GetStart() const override;
    const QDateTime &GetFinish() const override;
    Duration GetDuration() const override;
    int GetPercentComplete() const override;
    int GetNumber() const override;
    const QString &GetName() const override;
    const DurationType &GetDurationFormat() const override;
    const QList<ITask *> &GetChildren() const override;
    bool IsMilestone() const override;
    bool IsSummary() const override;
    bool IsCritical() const override;
    bool IsUnassigned() const override;
    // This and the next query are not const in the interface, which is why selectStyle takes a
    // non-const unit.
    bool HasAlignedAssignments() override;
    bool HasCommonCalendarWithResources() override;
    const DateTimeRanges &GetChunks() const override;
    const QDateTime &GetProgressDate() const override;
    const QList<TaskLink *> &GetPredecessors() const override;
    bool SplitTask(const QDateTime &date, DurationType unit) override;
    void SplitTaskRange(const DateTimeRange &range) override;
    void ResizeTaskChunk(int chunkIndex, const QDateTime &newFinish) override;
    void ResizeTaskProgress(const QDateTime &progressDate) override;
    void AddPredecessors(const std::vector<TaskLink> &links) override;
    void SetStart(const QDateTime &start) override;
    bool SetFinish(const QDateTime &finish) override;
    void ShiftTaskChunk(const QDateTime &oldStart, const QDateTime &oldFinish, const QDateTime &newStart,
                        const QDateTime &newFinish) override;
    QString getFieldText(int fieldId, const QVariant &format) override;

private:
    ITask *m_task;          // the task shown; not owned
    IDocument *m_document;  // the task's document; not owned
};
