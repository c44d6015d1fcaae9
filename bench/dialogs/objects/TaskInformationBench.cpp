// The Task Information dialog on a task in the middle of a generated plan of 100,000 tasks:
// opening it (both grids built) and closing it unchanged; OK after a name edit and after a
// duration, a start and a percent-complete edit (each rescheduling the plan); and opening the
// cell editor of a Predecessor ID cell, which lists every task (loaded alone, and opened and
// closed in the shown dialog's grid); and a date editor loaded again on the same calendar.

#include "SheetDocumentFixture.h"

#include "dialogs/objects/TaskFormView.h"
#include "dialogs/objects/TaskFormsModel.h"
#include "dialogs/objects/TaskInformationDlg.h"
#include "fields/EditorData.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/MessageBox.h"
#include "views/sheet/editing/ComboBoxEditor.h"
#include "views/sheet/editing/DateTimeEdit.h"
#include "views/sheet/editing/SpinBoxEditor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <functional>
#include <stdexcept>

using namespace kvt::test;

namespace {

constexpr int kTasks = 100000;
constexpr int kTask = 50001;  // not one of the milestones (every tenth task)

struct SilentBoxes : IMessageBoxSink {
    int exec(const CMessageBoxRequest &) override { return QMessageBox::No; }
};

struct Plan {
    CBaseDocument &document = sharedLargePlan(kTasks);
    CTestCallDispatcher dispatcher;

    Plan() {
        setMessageBoxSink(std::make_shared<SilentBoxes>());
        QCoreApplication::processEvents();
        if (!document.GetProject()->GetTaskByNumber(kTask))
            throw std::runtime_error("task missing");
    }
    static Plan &shared() {
        static Plan plan;
        return plan;
    }
};

void BM_OpenTaskInformation(benchmark::State &state) {
    Plan &plan = Plan::shared();
    for (auto _ : state) {
        CTaskInformationDlg dialog(nullptr, &plan.document, kTask);
        if (!dialog.predecessorsGrid() || !dialog.resourcesGrid())
            throw std::runtime_error("grids missing");
    }
}
BENCHMARK(BM_OpenTaskInformation)->Unit(benchmark::kMillisecond);

// OK after the edit, timed with the dialog's destruction; the undo stack is cleared untimed.
void runOk(benchmark::State &state, const std::function<void(CTaskInformationDlg &, int round)> &edit,
           const std::function<bool(ITask *, int round)> &written) {
    Plan &plan = Plan::shared();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<CTaskInformationDlg>(nullptr, &plan.document, kTask);
        edit(*dialog, ++round);
        state.ResumeTiming();
        dialog->accept();
        dialog.reset();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!written(plan.document.GetProject()->GetTaskByNumber(kTask), round))
            throw std::runtime_error("edit not written");
        plan.document.GetUndoStack()->clear();
        state.ResumeTiming();
    }
}

void BM_OkAfterNameEdit(benchmark::State &state) {
    runOk(state, [](CTaskInformationDlg &dialog, int round) {
        dialog.findChild<QLineEdit *>(QStringLiteral("taskNameEditor"))->setText(QStringLiteral("Name %1").arg(round));
    }, [](ITask *task, int round) { return task->GetName() == QStringLiteral("Name %1").arg(round); });
}
BENCHMARK(BM_OkAfterNameEdit)->Unit(benchmark::kMillisecond);

void BM_OkAfterDurationEdit(benchmark::State &state) {
    runOk(state, [](CTaskInformationDlg &dialog, int round) {
        dialog.findChild<CSpinBoxEditor *>(QStringLiteral("durationEditor"))
            ->setValue(QStringLiteral("%1 Day(s)").arg(round % 5 + 1));
    }, [](ITask *task, int round) {
        return task->GetDuration().value() == (round % 5 + 1) * 8 * 3600;
    });
}
BENCHMARK(BM_OkAfterDurationEdit)->Unit(benchmark::kMillisecond);

void BM_OkAfterStartEdit(benchmark::State &state) {
    runOk(state, [](CTaskInformationDlg &dialog, int round) {
        auto *start = dialog.findChild<CDateTimeEdit *>(QStringLiteral("startDateEditor"));
        start->setDateTime(start->dateTime().addDays(round % 2 ? 1 : -1));
    }, [](ITask *, int) { return true; });
}
BENCHMARK(BM_OkAfterStartEdit)->Unit(benchmark::kMillisecond);

void BM_OkAfterPercentEdit(benchmark::State &state) {
    runOk(state, [](CTaskInformationDlg &dialog, int round) {
        dialog.findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(round % 2 ? 40 : 0);
    }, [](ITask *task, int round) { return task->GetPercentComplete() == (round % 2 ? 40 : 0); });
}
BENCHMARK(BM_OkAfterPercentEdit)->Unit(benchmark::kMillisecond);

void BM_OpenPredecessorIdEditor(benchmark::State &state) {
    Plan &plan = Plan::shared();
    CTaskInformationDlg dialog(nullptr, &plan.document, kTask);
    CBaseTaskFormView *grid = dialog.predecessorsGrid();
    auto *model = grid->formsModel();
    const QModelIndex cell = model->index(0, model->columns().positionOf(CBaseTaskFormsModel::PredecessorIdColumn));
    for (auto _ : state) {
        CComboBoxEditor editor;
        editor.setEditorData(model->data(cell, Qt::EditRole).value<CComboBoxEditorData>());
        if (editor.count() < kTasks - 1)
            throw std::runtime_error("tasks missing");
    }
}
BENCHMARK(BM_OpenPredecessorIdEditor)->Unit(benchmark::kMillisecond);

// The same editor opened as a user opens it: the shown dialog's grid edits the cell (the delegate
// makes the editor, loads it, places and shows it); Escape closes it.
void BM_OpenPredecessorIdCellEditor(benchmark::State &state) {
    Plan &plan = Plan::shared();
    CTaskInformationDlg dialog(nullptr, &plan.document, kTask);
    dialog.show();
    dialog.tabWidget()->setCurrentIndex(CTaskInformationDlg::PredecessorsPage);
    CBaseTaskFormView *grid = dialog.predecessorsGrid();
    QModelIndex cell;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (grid->columnTypeOf(grid->model()->index(0, column)) == CBaseTaskFormsModel::PredecessorIdColumn)
            cell = grid->model()->index(0, column);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QCoreApplication::processEvents();
        auto *editor = grid->viewport()->findChild<CComboBoxEditor *>();
        if (!editor || !editor->isVisible() || editor->count() < kTasks - 1)
            throw std::runtime_error("editor not open");
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(editor->lineEdit(), &escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (grid->viewport()->findChild<CComboBoxEditor *>())
            throw std::runtime_error("editor not closed");
    }
}
BENCHMARK(BM_OpenPredecessorIdCellEditor)->Unit(benchmark::kMillisecond);

// The editor data alone: the list of every task.
void BM_PredecessorIdEditorData(benchmark::State &state) {
    Plan &plan = Plan::shared();
    CTaskInformationDlg dialog(nullptr, &plan.document, kTask);
    auto *model = dialog.predecessorsGrid()->formsModel();
    const QModelIndex cell = model->index(0, model->columns().positionOf(CBaseTaskFormsModel::PredecessorIdColumn));
    for (auto _ : state)
        benchmark::DoNotOptimize(model->data(cell, Qt::EditRole));
}
BENCHMARK(BM_PredecessorIdEditorData)->Unit(benchmark::kMillisecond);

// The date editor of a form loaded again on the same calendar, as the forms and the dialog do on
// every refresh (its calendar pop-up is made once, then only pointed at the calendar).
void BM_ReloadDateEditor(benchmark::State &state) {
    Plan &plan = Plan::shared();
    IProject *project = plan.document.GetProject();
    CDateTimeEdit editor;
    editor.setCalendarPopup(true);
    const QDateTime start = project->GetTaskByNumber(kTask)->GetStart();
    int round = 0;
    for (auto _ : state) {
        editor.setEditorData(
            QVariant::fromValue(CDateTimeEditData(project->GetCalendarID(), start.addDays(++round % 7), &plan.document)));
        benchmark::DoNotOptimize(editor.dateTime());
    }
}
BENCHMARK(BM_ReloadDateEditor)->Unit(benchmark::kMicrosecond);

}  // namespace
