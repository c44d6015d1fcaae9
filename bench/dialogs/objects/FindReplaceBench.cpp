// Find and Replace on the task sheet of a generated plan of 100,000 tasks ("Task 1" ..), through
// the search and the dialog as the sheet opens them. Message boxes are answered by a silent sink.

#include "SheetDocumentFixture.h"

#include "dialogs/objects/FindCondition.h"
#include "dialogs/objects/FindReplaceDialog.h"
#include "dialogs/objects/FindReplaceSearch.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/MessageBox.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewClassFactory.h"
#include "views/sheet/models/TaskSheetModel.h"
#include "views/sheet/task/SheetViewRegistration.h"
#include "views/sheet/task/TaskSheetView.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace kvt::test;

namespace {

constexpr int kTasks = 100000;
// Names of the tasks 1 .. 10000.
const QString kFirstTenThousand = QStringLiteral("^Task (\\d{1,4}|10000)$");

struct SilentBoxes : IMessageBoxSink {
    int exec(const CMessageBoxRequest &) override { return QMessageBox::No; }
};

// One task sheet over the shared plan for the whole run.
struct Sheet {
    CBaseDocument &document = sharedLargePlan(kTasks);
    CTestCallDispatcher dispatcher;
    std::shared_ptr<QWidget> widget;
    CTaskSheetView *view = nullptr;

    Sheet() {
        setMessageBoxSink(std::make_shared<SilentBoxes>());
        registerSheetViews(CViewClassFactory::registry());
        CViewClassFactory factory(nullptr, &document);
        widget = factory.createView(ViewId::TaskSheetView);
        view = dynamic_cast<CTaskSheetView *>(widget.get());
        if (!view || view->model()->rowCount() < kTasks)
            throw std::runtime_error("no task sheet");
    }
    int nameColumn() { return view->taskModel()->columns().positionOf(3); }
    static Sheet &shared() {
        static Sheet sheet;
        return sheet;
    }
};

void BM_NextToLastRowInName(benchmark::State &state) {
    Sheet &sheet = Sheet::shared();
    CFindReplaceSearch search(sheet.view, nullptr);
    const QString last = QStringLiteral("Task %1").arg(kTasks);
    for (auto _ : state) {
        sheet.view->setCurrentIndex(sheet.view->model()->index(0, 0));
        const QModelIndexList found = search.findEntries(sheet.nameColumn(), false, FindEquals, last, -1, false, true);
        if (found.size() != 1)
            throw std::runtime_error("last task not found");
    }
}
BENCHMARK(BM_NextToLastRowInName)->Unit(benchmark::kMillisecond);

void BM_AnyWhereOverEntryTable(benchmark::State &state) {
    Sheet &sheet = Sheet::shared();
    CFindReplaceSearch search(sheet.view, nullptr);
    for (auto _ : state) {
        sheet.view->setCurrentIndex(QModelIndex());
        const QModelIndexList found =
            search.findEntries(-1, false, FindContains, QStringLiteral("no such text"), -1, false, true);
        if (!found.isEmpty())
            throw std::runtime_error("unexpected match");
    }
    state.counters["columns"] = double(search.searchedColumns(-1).size());
}
BENCHMARK(BM_AnyWhereOverEntryTable)->Unit(benchmark::kMillisecond);

void BM_MarkAllTenThousandRows(benchmark::State &state) {
    Sheet &sheet = Sheet::shared();
    CFindReplaceSearch search(sheet.view, nullptr);
    for (auto _ : state) {
        sheet.view->setCurrentIndex(QModelIndex());
        const QModelIndexList found =
            search.findEntries(sheet.nameColumn(), false, FindRegularExpression, kFirstTenThousand, -1, true, true);
        state.PauseTiming();
        if (found.size() != 10000 || sheet.view->selectionModel()->selectedRows().size() != 10000)
            throw std::runtime_error("not 10,000 rows marked");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MarkAllTenThousandRows)->Unit(benchmark::kMillisecond);

// The dialog on its Replace tab, set to rename the first 10,000 tasks.
CFindReplaceDialog *replaceDialog(Sheet &sheet) {
    auto *dialog = new CFindReplaceDialog(sheet.view);
    dialog->setView(sheet.view, &sheet.view->findSettings());
    auto *where = dialog->findChild<QComboBox *>(QStringLiteral("cb_where_r"));
    where->setCurrentIndex(where->findData(sheet.nameColumn()));
    dialog->findChild<QComboBox *>(QStringLiteral("cb_direct_r"))->setCurrentIndex(1);
    dialog->findChild<QComboBox *>(QStringLiteral("cb_operator_r"))->setCurrentIndex(FindRegularExpression);
    dialog->findChild<QLineEdit *>(QStringLiteral("ed_pattern_r"))->setText(kFirstTenThousand);
    dialog->findChild<QLineEdit *>(QStringLiteral("ed_stub_r"))->setText(QStringLiteral("Job \\1"));
    return dialog;
}

void checkName(Sheet &sheet, int number, const QString &name) {
    if (sheet.document.GetProject()->GetTaskByNumber(number)->GetName() != name)
        throw std::runtime_error("unexpected name");
}

void BM_ReplaceAllTenThousandNames(benchmark::State &state) {
    Sheet &sheet = Sheet::shared();
    CFindReplaceDialog *dialog = replaceDialog(sheet);
    auto *replaceAll = dialog->findChild<QPushButton *>(QStringLiteral("btn_replace_all_r"));
    QUndoStack &undo = *sheet.document.GetUndoStack();
    for (auto _ : state) {
        sheet.view->setCurrentIndex(QModelIndex());
        const int steps = undo.index();
        replaceAll->click();
        state.PauseTiming();
        if (undo.index() != steps + 1)
            throw std::runtime_error("not one undo step");
        checkName(sheet, 10000, QStringLiteral("Job 10000"));
        checkName(sheet, 10001, QStringLiteral("Task 10001"));
        undo.undo();
        checkName(sheet, 1, QStringLiteral("Task 1"));
        state.ResumeTiming();
    }
    delete dialog;
}
BENCHMARK(BM_ReplaceAllTenThousandNames)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UndoReplaceAllTenThousandNames(benchmark::State &state) {
    Sheet &sheet = Sheet::shared();
    CFindReplaceDialog *dialog = replaceDialog(sheet);
    auto *replaceAll = dialog->findChild<QPushButton *>(QStringLiteral("btn_replace_all_r"));
    QUndoStack &undo = *sheet.document.GetUndoStack();
    for (auto _ : state) {
        state.PauseTiming();
        sheet.view->setCurrentIndex(QModelIndex());
        replaceAll->click();
        checkName(sheet, 1, QStringLiteral("Job 1"));
        state.ResumeTiming();
        undo.undo();
        state.PauseTiming();
        checkName(sheet, 1, QStringLiteral("Task 1"));
        checkName(sheet, 10000, QStringLiteral("Task 10000"));
        state.ResumeTiming();
    }
    delete dialog;
}
BENCHMARK(BM_UndoReplaceAllTenThousandNames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
