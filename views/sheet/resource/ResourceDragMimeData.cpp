/*
 * Ties a resource drag to its document and carries out the drop. The numbers gathered in the sheet
 * become identifiers only at the drop, and the assignments then run inside one macro.
 */
#include "views/sheet/resource/ResourceDragMimeData.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"

#include <QCoreApplication>

#include <vector>

namespace {

const QStringList &resourceFormats() {
    static const QStringList formats{QStringLiteral("kvt/resources")};
    return formats;
}

}  // namespace

CResourceDragMimeData::CResourceDragMimeData(IDocument *document) : m_document(document) {}

QStringList CResourceDragMimeData::formats() const { return resourceFormats(); }

bool CResourceDragMimeData::isResourceDragFrom(const QMimeData *data, IDocument *document) {
    if (!data || !data->formats().contains(resourceFormats().first(), Qt::CaseSensitive))
        return false;
    // The format name can be offered by other data too; the cast proves the class, and with it
    // that m_document can be read.
    const auto *drag = qobject_cast<const CResourceDragMimeData *>(data);
    return drag && drag->m_document == document;
}

void CResourceDragMimeData::assignResourcesTo(ITask *task) const {
    IScheduleEngine *engine = m_document ? m_document->GetScheduleEngine() : nullptr;
    IProject *project = engine ? m_document->GetProject() : nullptr;
    if (!task || !project || m_numbers.empty())
        return;
    // Numbers without a resource drop out here, before the macro opens, so a drop with nothing
    // left to assign leaves no empty undo step.
    std::vector<DBOID> resources;
    for (int number : m_numbers)
        if (const IResource *resource = project->GetResourceByNumber(number))
            resources.push_back(resource->GetID());
    if (resources.empty())
        return;
    // Copied because the task pointer may not outlast the first assignment.
    const DBOID taskId = task->GetID();
    {
        CUndoStackMacroGuard macro(m_document->GetUndoStack(),
                                   QCoreApplication::translate("CResourceDragMimeData", "Assign Resource(s)"));
        for (const DBOID &resource : resources)
            // Looked up again each time: an edit may have replaced the model's objects.
            project->GetTask(taskId)->AssignResource(resource, QString(), 100.0);
    }
    // Runs after the macro has closed; an exception from an assignment skips it.
    engine->markProjectModified(true);
}
