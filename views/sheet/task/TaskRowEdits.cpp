#include "views/sheet/task/TaskRowEdits.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "storage/IConfig.h"
#include "ui/LongStepProgress.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "views/framework/InsertDeleteRowsCmd.h"
#include "views/sheet/task/TaskSheetRows.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QUndoStack>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace {

QString rowEditTr(const char *text) { return QCoreApplication::translate("CBaseTaskSheetView", text); }

// Deleting this many tasks or more shows its progress: some seconds on a slow machine.
constexpr std::int64_t kLongDeletionFrom = 3000;

bool showSummaryTask(IDocument *document) {
    IConfig *config = document->GetConfig();
    return config && config->GetProperty(QStringLiteral("show_summary_task"), false).toBool();
}

// The delete question's answer: 1 with subtasks, 0 without, -1 cancelled.
int askDeleteSubtasks() {
    const int answer = showMessageBox(rowEditTr("For deleting children tasks click Yes.\nFor deleting parent task only click No."),
                                      QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                      QMessageBox::NoButton);
    if (answer == QMessageBox::Yes)
        return 1;
    return answer == QMessageBox::No ? 0 : -1;
}

}  // namespace

void insertTaskRows(ITaskSheetRows &sheet, int modelRow, int count) {
    IDocument *document = sheet.rowsDocument();
    QAbstractItemModel *model = sheet.rowsSourceModel();
    if (!document || !document->GetUndoStack() || !document->GetConfig() || !document->GetScheduleEngine() ||
        !document->GetProject() || !model || count <= 0 || modelRow < 0)
        return;
    IProject *project = document->GetProject();
    const int first = sheet.sourceRowOfModelRow(modelRow);
    if (first < 0)
        return;
    const ITask *atRow = project->GetTaskByNumber(first);
    if (atRow && atRow->GetID() == CTask::ProjectSummaryTaskID && showSummaryTask(document)) {
        showWarningMessage(rowEditTr("You cannot insert rows before a project summary task.\nBecause a project summary "
                              "task summarizes your entire project, it must always appear at the top of the task "
                              "list."));
        return;
    }
    CUndoStackMacroGuard macro(document->GetUndoStack(), rowEditTr("Insert Row(s)"));
    const int last = project->GetLastTaskNumber();
    const int spare = std::max(model->rowCount() - last - 1, 0);  // none when the rows are capped
    if (spare < count)
        document->GetUndoStack()->push(
            new CInsertDeleteRowsCmd(CInsertDeleteRowsCmd::InsertMode, model, first, count - spare));
    // The project summary task keeps number 0.
    const int from = std::max(first, 1);
    bool shownMoved = false;
    for (int number = from; number <= last && !shownMoved; ++number)
        if (const ITask *task = project->GetTaskByNumber(number))
            shownMoved = sheet.modelRowOfTaskId(task->GetID()) != -1;
    if (last >= from)
        document->GetScheduleEngine()->shiftTaskNumbers(from, count);
    if (shownMoved)
        sheet.shownRowsMoved();
}

void deleteTaskRows(ITaskSheetRows &sheet, const QModelIndexList &selected) {
    IDocument *document = sheet.rowsDocument();
    IScheduleEngine *engine = document ? document->GetScheduleEngine() : nullptr;
    IProject *project = engine ? document->GetProject() : nullptr;
    if (!project || !document->GetUndoStack() || selected.isEmpty())
        return;
    const bool summaryShown = showSummaryTask(document);
    const int last = project->GetLastTaskNumber();

    std::set<int> numbers;
    int withSubtasks = -2;  // not asked yet
    for (const QModelIndex &index : selected) {
        const int row = sheet.sourceRowOfIndex(index);
        if (row < 0 || (row == 0 && !summaryShown))
            continue;
        const ITask *task = project->GetTaskByNumber(row);
        if (task && withSubtasks == -2 && task->IsSummary()) {
            withSubtasks = askDeleteSubtasks();
            if (withSubtasks < 0)
                return;
        }
        if (row <= last)
            numbers.insert(row);
    }
    if (numbers.empty())
        return;

    bool anyTask = false;
    for (int number : numbers)
        anyTask = anyTask || project->GetTaskByNumber(number);
    {
        const CLongStepProgress progress(mainFrameWidget(), rowEditTr("Deleting tasks..."),
                                         std::int64_t(numbers.size()), kLongDeletionFrom);
        CUndoStackMacroGuard macro(document->GetUndoStack(), rowEditTr("Delete Task(s)"));
        // The engine deletes the tasks and closes the gaps they leave (one renumbering per run of
        // gaps); it answers the runs as (first number before the deletion, count).
        const std::vector<std::pair<int, int>> gaps = engine->deleteTasks(numbers, withSubtasks == 1);
        for (int number : numbers)
            sheet.deselectTaskNumber(number);
        // Rows come out of the model where the gaps were, lower runs first (each row already
        // counts the rows taken out below it).
        int removedBelow = 0;
        for (const auto &[row, rows] : gaps) {
            document->GetUndoStack()->push(new CInsertDeleteRowsCmd(CInsertDeleteRowsCmd::DeleteMode,
                                                                    sheet.rowsSourceModel(), row - removedBelow, rows));
            removedBelow += rows;
        }
    }
    if (anyTask && !summaryShown)
        sheet.rehideSummaryRow();
}
