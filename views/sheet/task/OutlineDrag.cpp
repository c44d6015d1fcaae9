#include "views/sheet/task/OutlineDrag.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "ui/DelayedCall.h"
#include "ui/ExceptionReport.h"
#include "views/sheet/task/TaskLookup.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

int chooseOutlineCandidate(const std::vector<COutlineDragCandidate> &candidates, int x, int largestRight) {
    if (x > largestRight)
        return -1;
    int chosen = -1;
    int nearest = 0;
    for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
        const int distance = x - candidates[i].x;
        if (distance < 0)
            continue;
        if (chosen < 0 || distance < nearest) {
            chosen = i;
            nearest = distance;
        }
    }
    return chosen;
}

bool postTaskReparent(IDocument *document, const DBOID &task, const DBOID &parent) {
    // The document may close before the call runs: hold it weakly when it is a QObject.
    QPointer<QObject> guard = dynamic_cast<QObject *>(document);
    const bool guarded = !guard.isNull();
    return postDelayedCall([guard, guarded, document, task, parent] {
        if (guarded && guard.isNull())
            return;
        runReportingExceptions([&] {
            IProject *project = document->GetScheduleEngine() ? document->GetProject() : nullptr;
            ITask *dragged = findTaskById(project, task);
            if (!dragged || dragged->GetParentID() == parent)
                return;
            if (isValid(parent) && !findTaskById(project, parent))
                return;
            // The re-parenting and what the engine adjusts with it are one undo step.
            CUndoStackMacroGuard macro(document->GetUndoStack(),
                                       QCoreApplication::translate("CBaseTaskSheetView", "Edit Task Parent"));
            dragged->SetParent(parent);
        });
    });
}
