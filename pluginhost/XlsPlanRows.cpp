/*
 * Counts the task sheet's rows, from a loaded plan or from a stored one, and throws when an .xls
 * export could not hold them.
 */
#include "pluginhost/XlsPlanRows.h"

#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "pluginhost/XlsSheetRows.h"
#include "storage/StoredTaskCount.h"

#include <stdexcept>

namespace IETool {

namespace {

// The whole ending is compared, so Plan.XLS matches and Plan.xlsx does not.
bool isXlsPath(const QString &path) { return path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive); }

// The heading is in the count: 65535 tasks give 65536 rows and pass, 65536 tasks give 65537 and
// are refused.
void refuseTaskSheetPastRows(qint64 rows) {
    if (rows > XlsSheetRows::kMaxRows)
        throw std::runtime_error(XlsSheetRows::refusal(QStringLiteral("Task_Table"), rows).toStdString());
}

}  // namespace

qint64 xlsTaskSheetRows(IScheduleEngine *engine) {
    qint64 rows = 1;  // the heading
    // Without an engine or a project the count stays at the heading alone.
    if (IProject *project = engine ? engine->getProject() : nullptr)
        for (const ITask *task : project->GetTasksList())
            if (task->GetNumber() >= 1)
                ++rows;
    return rows;
}

std::optional<qint64> storedXlsTaskSheetRows(const QString &storedPlan) {
    if (const std::optional<qint64> tasks = storedNumberedTaskCount(storedPlan))
        return *tasks + 1;
    return std::nullopt;
}

void refuseXlsTaskSheetPastRows(IScheduleEngine *engine, const QString &path) {
    if (isXlsPath(path))
        refuseTaskSheetPastRows(xlsTaskSheetRows(engine));
}

void refuseStoredXlsTaskSheetPastRows(const QString &storedPlan, const QString &path) {
    if (!isXlsPath(path))
        return;
    if (const std::optional<qint64> rows = storedXlsTaskSheetRows(storedPlan))
        refuseTaskSheetPastRows(*rows);
}

}  // namespace IETool
