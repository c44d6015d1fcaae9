// The Resource Information dialog on a resource with 10 rate groups of 25 dated rates each, in a
// generated plan of 100,000 tasks: opening it (with every rate table built) and closing it, and
// OK after a name change (the fields written and the transaction committed).

#include "SheetDocumentFixture.h"

#include "dialogs/objects/RateGroupModel.h"
#include "dialogs/objects/ResourceInformationDlg.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace kvt::test;

namespace {

constexpr int kTasks = 100000;
constexpr int kGroups = 10;
constexpr int kRates = 25;

struct SilentBoxes : IMessageBoxSink {
    int exec(const CMessageBoxRequest &) override { return QMessageBox::No; }
};

// The shared plan with one resource of 10 groups x 25 dated rates.
struct Plan {
    CBaseDocument &document = sharedLargePlan(kTasks);
    CTestCallDispatcher dispatcher;
    int number = 0;

    Plan() {
        setMessageBoxSink(std::make_shared<SilentBoxes>());
        IResource *resource = document.GetScheduleEngine()->addResource(-1);
        number = resource->GetNumber();
        for (int group = 1; group < kGroups; ++group)
            resource->AddRateGroup(QStringLiteral("Group %1").arg(group));
        for (IRateGroup *group : resource->GetRateGroups())
            for (int rate = 0; rate < kRates; ++rate)
                group->AddRate(CResourceRate(DBOID(), 1, 10 + rate, 0, 0, CResourceRate::PerHour,
                                             QDateTime(QDate(2030, 1, 1).addMonths(rate), QTime()), {}));
        QCoreApplication::processEvents();
        document.GetUndoStack()->clear();
        if (resource->GetRateGroups().size() != kGroups)
            throw std::runtime_error("rate groups missing");
    }
    static Plan &shared() {
        static Plan plan;
        return plan;
    }
};

void BM_OpenResourceInformation(benchmark::State &state) {
    Plan &plan = Plan::shared();
    for (auto _ : state) {
        CResourceInformationDlg dialog(nullptr, &plan.document, plan.number);
        auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("rateGroupsTabWidget"));
        if (!tabs || tabs->count() != kGroups)
            throw std::runtime_error("rate tables missing");
    }
}
BENCHMARK(BM_OpenResourceInformation)->Unit(benchmark::kMillisecond);

void BM_OkResourceInformation(benchmark::State &state) {
    Plan &plan = Plan::shared();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<CResourceInformationDlg>(nullptr, &plan.document, plan.number);
        dialog->findChild<QLineEdit *>(QStringLiteral("resourceNameEditor"))->setText(QStringLiteral("Crane %1").arg(++round));
        state.ResumeTiming();
        dialog->accept();
        dialog.reset();
        state.PauseTiming();
        if (plan.document.GetProject()->GetResourceByNumber(plan.number)->GetName() != QStringLiteral("Crane %1").arg(round))
            throw std::runtime_error("name not written");
        plan.document.GetUndoStack()->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OkResourceInformation)->Unit(benchmark::kMillisecond);

}  // namespace
