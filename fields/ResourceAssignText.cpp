/*
 * Applies an edited list of resource names to one task. The text is first read into pairs of name
 * and bracket; then assignments whose resource is no longer listed are dropped, and each entry
 * updates, adds or creates its resource. Reading comes before the undo macro opens, so a text
 * without a usable entry leaves neither a change nor an undo step. Type and label of a new
 * resource must be set before its units are worked out, because units depend on the type.
 */
#include "fields/ResourceAssignText.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IScheduleEngine.h"
#include "fields/IFieldEditDocument.h"
#include "fields/ResourceEntryText.h"
#include "fields/ResourceFieldAccess.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace {

const DBOID kPlaceholderResource(1);
constexpr e_ColumnType kMaterialLabel = 8197;

struct AssignEntry {
    QString name;     // resource name
    QString bracket;  // '[2.5 t]', or empty
};

std::vector<AssignEntry> readEntries(const QString &text) {
    std::vector<AssignEntry> entries;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        AssignEntry entry;
        // A nameless entry ('[50%]') names no resource and would create a nameless one.
        if (splitResourceEntry(part.simplified(), entry.name, entry.bracket) && !entry.name.isEmpty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

// The comparison is exact and case-sensitive: 'crane' in the text does not keep an assignment of
// 'Crane'.
bool isListed(const std::vector<AssignEntry> &entries, const QString &name) {
    for (const AssignEntry &entry : entries)
        if (entry.name == name)
            return true;
    return false;
}

// The units an assignment takes: a work resource's percentage, a material resource's quantity x 100.
double assignedUnits(IResource *resource, bool readable, double units) {
    // Without a readable bracket the result is 100 for both types: a full percentage for work, a
    // quantity of 1 for material.
    if (!readable)
        return 100.0;
    // '[2.5 t]' on a material resource gives 250, '[50%]' on a work resource stays 50.
    return resource->GetType() == EResourceType::Material ? units * 100.0 : units;
}

void setLabel(IResource *resource, bool readable, const QString &label, IFieldEditDocument *document) {
    if (readable && resource->GetType() == EResourceType::Material)
        setResourceFieldValue(kMaterialLabel, resource, document, label);
}

bool isWorkOrMaterial(IResource *resource) {
    return resource->GetType() == EResourceType::Work || resource->GetType() == EResourceType::Material;
}

void applyEntry(ITask *task, const AssignEntry &entry, IProject *project, IScheduleEngine *engine,
                IFieldEditDocument *document) {
    QString label;
    double units = 100.0;
    const bool readable = parseAssignmentUnits(label, entry.bracket, units);
    if (!readable)
        units = 100.0;
    IResource *resource = project->FindResourceByName(entry.name);
    if (resource) {
        // A resource of another type is left alone. As its name is listed, an assignment it
        // already has was not dropped either.
        if (!isWorkOrMaterial(resource))
            return;
        // An assignment that exists keeps its identity and only gets new units. A bare name sets
        // them back to 100.
        if (IAssignment *assignment = task->GetAssignment(resource->GetID())) {
            assignment->SetUnits(assignedUnits(resource, readable, units));
        } else {
            task->AssignResource(resource->GetID(), QString(), assignedUnits(resource, readable, units));
        }
        setLabel(resource, readable, label, document);
        return;
    }
    // Without an engine no resource can be made, so unknown names are skipped while known ones are
    // still assigned.
    if (!engine)
        return;
    resource = engine->addResource(-1);
    if (!resource)
        return;
    resource->SetName(entry.name);
    // A label is what makes a new resource a material: 'Driver [3 kg]' becomes one with 300 units.
    // SetType goes first because setLabel and assignedUnits both look at the type.
    if (readable && !label.isEmpty()) {
        resource->SetType(EResourceType::Material);
        setLabel(resource, readable, label, document);
    }
    task->AssignResource(resource->GetID(), QString(), assignedUnits(resource, readable, units));
}

}  // namespace

void assignResourcesFromText(ITask *task, const QString &text, IFieldEditDocument *document) {
    if (!task)
        return;
    // Tested before the document, so clearing works without one. Only a truly empty text clears: '
    // ; ' yields no entries and changes nothing.
    if (text.isEmpty()) {
        task->UnassignAllResources();
        return;
    }
    IProject *project = document ? document->GetProject() : nullptr;
    if (!project)
        return;
    const std::vector<AssignEntry> entries = readEntries(text);
    if (entries.empty())
        return;
    IScheduleEngine *engine = document->GetScheduleEngine();

    CUndoStackMacroGuard macro(document->GetUndoStack(), QStringLiteral("Assign Resource(s)"));
    // The ids are collected first and unassigned in a second loop, so the assignment list is not
    // altered while it is being walked.
    std::vector<DBOID> dropped;
    for (IAssignment *assignment : task->GetAssignments()) {
        IResource *resource = assignment ? assignment->GetResource() : nullptr;
        // The placeholder resource is left assigned even though the text does not list it.
        if (resource && resource->GetID() != kPlaceholderResource && !isListed(entries, resource->GetName()))
            dropped.push_back(resource->GetID());
    }
    for (const DBOID &resource : dropped)
        task->UnassignResource(resource);
    for (const AssignEntry &entry : entries) {
        applyEntry(task, entry, project, engine, document);
        // Runs after each entry, so the next one is applied to a recalculated schedule.
        if (engine)
            engine->recalculate();
    }
}
