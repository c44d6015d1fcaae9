/*
 * Lets the Gantt view read and change one model task through the unit interface. Reads and edits
 * pass straight to the task with no cached copy, so a getter called after SetStart or SplitTask
 * shows whatever the task then holds. The one method with logic of its own is getFieldText, which
 * turns a field id into display text and treats percentages apart. The task pointer is used
 * without a check, so a unit needs a live task for as long as it is called.
 */
#include "views/gantt/BaseGanttSceneTaskUnit.h"

#include "fields/FieldDocumentAdapter.h"
#include "fields/TaskFieldText.h"
#include "model/ITask.h"

namespace {
// These ids take the percent path in getFieldText. 4117 is also the default left label of the
// normal and summary bar styles, so those labels get the percent sign from here.
bool isPercentField(int fieldId) { return fieldId == 4117 || fieldId == 4119 || fieldId == 8194 || fieldId == 4120; }
}  // namespace

// Stores the two pointers and calls nothing on them; the task is first touched by the first
// getter.
CBaseGanttSceneTaskUnit::CBaseGanttSceneTaskUnit(ITask *task, IDocument *document)
    : m_task(task), m_document(document) {}

const DBOID &CBaseGanttSceneTaskUnit::GetID() const { return m_task->GetID(); }
const DBOID &CBaseGanttSceneTaskUnit::GetParentID() const { return m_task->GetParentID(); }
ICalendar *CBaseGanttSceneTaskUnit::GetCalendar() const { return m_task->GetCalendar(); }
const QDateTime &CBaseGanttSceneTaskUnit::GetStart() const { return m_task->GetStart(); }
const QDateTime &CBaseGanttSceneTaskUnit::GetFinish() const { return m_task->GetFinish(); }
Duration CBaseGanttSceneTaskUnit::GetDuration() const { return m_task->GetDuration(); }
int CBaseGanttSceneTaskUnit::GetPercentComplete() const { return m_task->GetPercentComplete(); }
int CBaseGanttSceneTaskUnit::GetNumber() const { return m_task->GetNumber(); }
const QString &CBaseGanttSceneTaskUnit::GetName() const { return m_task->GetName(); }
const DurationType &CBaseGanttSceneTaskUnit::GetDurationFormat() const { return m_task->GetDurationFormat(); }
const QList<ITask *> &CBaseGanttSceneTaskUnit::GetChildren() const { return m_task->GetChildren(); }
bool CBaseGanttSceneTaskUnit::IsMilestone() const { return m_task->IsMilestone(); }
bool CBaseGanttSceneTaskUnit::IsSummary() const { return m_task->IsSummary(); }
bool CBaseGanttSceneTaskUnit::IsCritical() const { return m_task->IsCritical(); }
bool CBaseGanttSceneTaskUnit::IsUnassigned() const { return m_task->IsUnassigned(); }
bool CBaseGanttSceneTaskUnit::HasAlignedAssignments() { return m_task->HasAlignedAssignments(); }
bool CBaseGanttSceneTaskUnit::HasCommonCalendarWithResources() { return m_task->HasCommonCalendarWithResources(); }
const DateTimeRanges &CBaseGanttSceneTaskUnit::GetChunks() const { return m_task->GetChunks(); }
const QDateTime &CBaseGanttSceneTaskUnit::GetProgressDate() const { return m_task->GetProgressDate(); }
const QList<TaskLink *> &CBaseGanttSceneTaskUnit::GetPredecessors() const { return m_task->GetPredecessors(); }
// The result is the task's own answer, passed on so that the caller can tell whether the split was
// made.
bool CBaseGanttSceneTaskUnit::SplitTask(const QDateTime &date, DurationType unit) {
    return m_task->SplitTask(date, unit);
}
void CBaseGanttSceneTaskUnit::SplitTaskRange(const DateTimeRange &range) { m_task->SplitTaskRange(range); }
void CBaseGanttSceneTaskUnit::ResizeTaskChunk(int chunkIndex, const QDateTime &newFinish) {
    m_task->ResizeTaskChunk(chunkIndex, newFinish);
}
void CBaseGanttSceneTaskUnit::ResizeTaskProgress(const QDateTime &progressDate) {
    m_task->ResizeTaskProgress(progressDate);
}
void CBaseGanttSceneTaskUnit::AddPredecessors(const std::vector<TaskLink> &links) { m_task->AddPredecessors(links); }
void CBaseGanttSceneTaskUnit::SetStart(const QDateTime &start) { m_task->SetStart(start); }
bool CBaseGanttSceneTaskUnit::SetFinish(const QDateTime &finish) { return m_task->SetFinish(finish); }
void CBaseGanttSceneTaskUnit::ShiftTaskChunk(const QDateTime &oldStart, const QDateTime &oldFinish,
                                             const QDateTime &newStart, const QDateTime &newFinish) {
    m_task->ShiftTaskChunk(oldStart, oldFinish, newStart, newFinish);
}

// The caller's format counts for non-percent fields alone. For a percent field it is replaced by a
// fixed one, so a label format set in a bar style does not change how a percentage reads.
QString CBaseGanttSceneTaskUnit::getFieldText(int fieldId, const QVariant &format) {
    // The adapter lives on the stack, so the pointer handed to taskFieldText is good for this call
    // and no longer.
    CFieldDocumentAdapter document(m_document);
    if (isPercentField(fieldId)) {
        const QVariant percentFormat(true);
        QString text = taskFieldText(e_ColumnType(fieldId), m_task, &document, false, &percentFormat, false);
        // An empty text stays empty, so that no lone percent sign is shown; a text of 50 becomes
        // 50 followed by a space and the sign.
        if (!text.isEmpty())
            text += QStringLiteral(" %");
        return text;
    }
    return taskFieldText(e_ColumnType(fieldId), m_task, &document, false, &format, false);
}
