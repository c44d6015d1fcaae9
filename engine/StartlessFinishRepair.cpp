// Opening a document whose task holds an actual finish without an actual start, as earlier builds
// stored a finish typed on a task not started: the task gets the actual start a finish typed now
// stores with it, the start it shows (its scheduled start; the finish itself when that lies
// before, or when the start lies outside the years a plan can hold). A finish outside those years
// is not kept, as the project XML import keeps none. The repair is written to the document's
// database, not to its file, without an undo step: opening is no edit, and the repaired plan is
// what the views show and a save writes.

#include "engine/ScheduleEngine.h"
#include "engine/WriteWithoutUndoStep.h"

#include "model/DBOID.h"
#include "model/Project.h"
#include "model/SchedulableDates.h"
#include "model/Task.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

namespace {

struct StartlessFinish {
    CTask *task;
    QDateTime start;      // the actual start stored; none when the finish goes
    bool startsAtFinish;  // the finish lies before the start the task showed
    bool stopGoes;        // a stop before that start, which would mark no work done
    bool finishGoes;      // a finish outside the years a plan can hold, left out as an import does
};

void writeRepair(ISqlStorage *storage, const StartlessFinish &repair) {
    CSqlQueryPtr query = storage->GetQuery(
        repair.finishGoes ? QStringLiteral("UPDATE Tasks SET Actual_Finish = NULL WHERE ID = :ID;")
        : repair.stopGoes ? QStringLiteral("UPDATE Tasks SET Actual_Start = :Actual_Start, Actual_Stop = NULL WHERE ID = :ID;")
                          : QStringLiteral("UPDATE Tasks SET Actual_Start = :Actual_Start WHERE ID = :ID;"));
    if (!repair.finishGoes)
        query->bindValue(QStringLiteral("Actual_Start"), repair.start);
    query->bindValue(QStringLiteral("ID"), qlonglong(repair.task->GetID().value()));
    query->execute();
}

QString repairInWords(const StartlessFinish &repair) {
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm");
    const CTask &task = *repair.task;
    const QString finish = task.GetRecordedActualFinish().toString(format);
    QString line =
        QCoreApplication::translate("CScheduleEngine", "Task %1 \"%2\": it had an actual finish %3 but no actual start; ")
            .arg(task.GetNumber())
            .arg(task.GetName(), finish);
    if (repair.finishGoes)
        return line + QCoreApplication::translate("CScheduleEngine",
                                                  "that finish is outside the years %1-%2 that can be scheduled, so it "
                                                  "was not kept.")
                          .arg(kvt::model::kFirstSchedulableYear)
                          .arg(kvt::model::kLastSchedulableYear);
    if (repair.startsAtFinish)
        line += QCoreApplication::translate("CScheduleEngine",
                                            "it now starts where it finished, at %1.")
                    .arg(repair.start.toString(format));
    else
        line += QCoreApplication::translate("CScheduleEngine", "its start %1 is now its actual start.")
                    .arg(repair.start.toString(format));
    if (repair.stopGoes)
        line += QLatin1Char(' ') + QCoreApplication::translate("CScheduleEngine",
                                                               "The end of its work done (its stop) %1, before that "
                                                               "start, was taken away.")
                                       .arg(task.GetRecordedActualStop().toString(format));
    return line;
}

}  // namespace

void CScheduleEngine::repairStartlessFinishes() {
    const std::vector<DBOID> noted = std::exchange(m_startlessFinishes, {});
    // A pass that stopped (links in a circle) computed no start to store.
    if (noted.empty() || !m_scheduleStopReason.isEmpty())
        return;
    std::vector<StartlessFinish> repairs;
    for (const DBOID &id : noted) {
        auto *task = dynamic_cast<CTask *>(m_project->GetTask(id));
        if (!task || task->GetRecordedActualStart().isValid() || !task->GetRecordedActualFinish().isValid())
            continue;
        const QDateTime finish = task->GetRecordedActualFinish();
        // A date outside the years a plan can hold is neither kept nor taken as a start, as the
        // project XML import keeps none: the finish itself goes.
        if (!kvt::model::isSchedulableDate(finish)) {
            repairs.push_back({task, QDateTime(), false, false, true});
            continue;
        }
        QDateTime start = task->GetActualStart();
        if (!start.isValid())
            start = task->GetStart();
        const bool startsAtFinish = !start.isValid() || finish < start || !kvt::model::isSchedulableDate(start);
        if (startsAtFinish)
            start = finish;
        const QDateTime stop = task->GetRecordedActualStop();
        repairs.push_back({task, start, startsAtFinish, stop.isValid() && stop < start, false});
    }
    if (repairs.empty())
        return;
    // The model follows once the write is in.
    writeWithoutUndoStep(m_storage, [&] {
        for (const StartlessFinish &repair : repairs)
            writeRepair(m_storage, repair);
    });
    for (const StartlessFinish &repair : repairs) {
        m_openingRepairs << repairInWords(repair);
        if (repair.finishGoes) {
            repair.task->setActualFinish(QDateTime());
            continue;
        }
        repair.task->setActualStart(repair.start);
        if (repair.stopGoes)
            repair.task->setActualStop(QDateTime());
    }
    // The task now starts where its actual start holds it.
    calculateSchedule();
}
