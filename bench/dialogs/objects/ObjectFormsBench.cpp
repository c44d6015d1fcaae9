// The Task Details form on a generated plan of 100,000 tasks, shown on its own: Next and Previous
// (both grids reloaded), the form's share of a sheet edit (its reload after the project change)
// and Ok after a name edit (one undo step and the rescheduling it causes).

#include "SheetDocumentFixture.h"

#include "dialogs/objects/TaskDetailsForm.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace kvt::test;

namespace {

constexpr int kTasks = 100000;
constexpr int kTask = 50001;

struct SilentFormBoxes : IMessageBoxSink {
    int exec(const CMessageBoxRequest &) override { return QMessageBox::No; }
};

struct FormPlan {
    CBaseDocument &document = sharedLargePlan(kTasks);
    CTestCallDispatcher dispatcher;
    CTaskDetailsForm form;

    FormPlan() {
        setMessageBoxSink(std::make_shared<SilentFormBoxes>());
        form.initView(nullptr, &document);
        form.resize(900, 500);
        form.show();
        QCoreApplication::processEvents();
        form.selectObject(kTask);
        if (form.findChild<QLineEdit *>(QStringLiteral("eName"))->text() !=
            document.GetProject()->GetTaskByNumber(kTask)->GetName())
            throw std::runtime_error("form not loaded");
    }
    static FormPlan &shared() {
        static FormPlan plan;
        return plan;
    }
};

void BM_FormNextThenPrevious(benchmark::State &state) {
    FormPlan &plan = FormPlan::shared();
    for (auto _ : state) {
        plan.form.onNextNavyBtnClicked();
        plan.form.onPrevNavyBtnClicked();
    }
    if (plan.form.currentNumber() != kTask)
        throw std::runtime_error("paging lost its place");
}
BENCHMARK(BM_FormNextThenPrevious)->Unit(benchmark::kMillisecond);

// What a cell edit in a sheet costs the shown form: its reload after the project change.
void BM_FormReloadAfterASheetEdit(benchmark::State &state) {
    FormPlan &plan = FormPlan::shared();
    ChangedTablesMap changes;
    changes.insert(QStringLiteral("Tasks"), ChangedTable());
    for (auto _ : state)
        plan.form.onProjectModifiedSlot(changes);
}
BENCHMARK(BM_FormReloadAfterASheetEdit)->Unit(benchmark::kMillisecond);

void BM_FormOkAfterNameEdit(benchmark::State &state) {
    FormPlan &plan = FormPlan::shared();
    auto *name = plan.form.findChild<QLineEdit *>(QStringLiteral("eName"));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString typed = QStringLiteral("Form name %1").arg(++round);
        name->setText(typed);
        plan.form.onUiStateIsChanged();
        state.ResumeTiming();
        plan.form.onPrevNavyBtnClicked();  // Ok
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (plan.document.GetProject()->GetTaskByNumber(kTask)->GetName() != typed)
            throw std::runtime_error("name not written");
        plan.document.GetUndoStack()->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FormOkAfterNameEdit)->Unit(benchmark::kMillisecond);

}  // namespace
