#include "pluginhost/XlsPlanRows.h"

#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "pluginhost/XlsSheetRows.h"

#include <stdexcept>

namespace IETool {

void refuseXlsTaskSheetPastRows(IScheduleEngine *engine, const QString &path) {
    if (!engine || !path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return;
    IProject *project = engine->getProject();
    if (!project)
        return;
    qint64 rows = 1;  // the heading
    for (const ITask *task : project->GetTasksList())
        if (task->GetNumber() >= 1)
            ++rows;
    if (rows > XlsSheetRows::kMaxRows)
        throw std::runtime_error(XlsSheetRows::refusal(QStringLiteral("Task_Table"), rows).toStdString());
}

}  // namespace IETool
