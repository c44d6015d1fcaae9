// The structure pass of a project: external placeholders replaced by the tasks they stand for,
// then the outline.

#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "plugins/foreignimport/model/Project.h"

namespace FPM {

namespace {

// The task a replaced placeholder finally stands for.
CTask *resolve(const std::unordered_map<CTask *, CTask *> &replaced, CTask *task) {
    for (int guard = 0; task && guard <= static_cast<int>(replaced.size()); ++guard) {
        const auto found = replaced.find(task);
        if (found == replaced.end())
            return task;
        task = found->second;
    }
    return task;
}

void moveEntries(CTaskDependencies &from, CTaskDependencies &to) {
    for (CTaskDependency *link : from.GetVector())
        to.GetVector().push_back(link);
    from.GetVector().clear();
}

// Whether `ancestor` is `task` or one of its ancestors.
bool isAncestorOrSelf(const CTask *ancestor, const CTask *task) {
    for (const CTask *t = task; t; t = t->GetParentTask())
        if (t == ancestor)
            return true;
    return false;
}

}  // namespace

void CProject::UpdateStructure() {
    std::vector<CTask *> &items = m_tasks.GetVector();

    // The first task of each unique id, as CTasks::GetItem answers, and each task's position.
    std::unordered_map<int, CTask *> byUid;
    std::unordered_map<CTask *, std::size_t> position;
    byUid.reserve(items.size());
    position.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        byUid.emplace(items[i]->GetUID(), items[i]);
        position.emplace(items[i], i);
    }

    std::unordered_map<CTask *, CTask *> replaced;  // placeholder -> the task in its place
    std::unordered_set<CTask *> placed;              // tasks that took a placeholder's place
    std::vector<CTask *> placeholders;
    bool removedAny = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        CTask *current = items[i];
        while (current && current->GetIsExternal()) {
            const int original = current->GetOriginalUID();
            const auto offset = m_insertedUIDOffsets.find(static_cast<int>(static_cast<unsigned>(original) & 0xFFFF0000u));
            if (offset == m_insertedUIDOffsets.end())
                break;
            const std::int64_t target = static_cast<std::int64_t>(original) + offset->second;
            if (target < std::numeric_limits<int>::min() || target > std::numeric_limits<int>::max())
                break;
            const auto hit = byUid.find(static_cast<int>(target));
            if (hit == byUid.end())
                break;
            CTask *found = hit->second;
            if (found == current || placed.count(found))
                break;
            m_tasks.GetOriginalUIDs()[current->GetUID()] = original;
            // The found task moves into the placeholder's place; its own entry goes.
            const std::size_t old = position[found];
            items[old] = nullptr;
            removedAny = true;
            items[i] = found;
            position[found] = i;
            position.erase(current);
            const auto own = byUid.find(current->GetUID());
            if (own != byUid.end() && own->second == current)
                byUid.erase(own);
            replaced[current] = found;
            placed.insert(found);
            placeholders.push_back(current);
            current = found;
        }
    }
    if (removedAny) {
        std::vector<CTask *> kept;
        kept.reserve(items.size());
        for (CTask *task : items)
            if (task)
                kept.push_back(task);
        items.swap(kept);
        m_tasks.InvalidateUidIndex();
    }

    if (!replaced.empty()) {
        // Links, assignments and outline references move from the placeholders to their tasks.
        for (CTaskDependency *link : m_tasks.GetDependencies()->GetVector()) {
            link->SetFrom(resolve(replaced, link->GetFrom()));
            link->SetTo(resolve(replaced, link->GetTo()));
        }
        for (CResource *resource : m_resources.GetVector())
            for (CAssignment *assignment : resource->GetAssignments()->GetVector())
                assignment->SetTask(resolve(replaced, assignment->GetTask()));
        for (CTask *task : items) {
            task->SetParentTask(resolve(replaced, task->GetParentTask()));
            for (CTask *&child : *task->GetChildTasks())
                child = resolve(replaced, child);
        }
        for (CTask *placeholder : placeholders) {
            CTask *target = resolve(replaced, placeholder);
            moveEntries(*placeholder->GetRelations(), *target->GetRelations());
            moveEntries(*placeholder->GetPredecessorTasks(), *target->GetPredecessorTasks());
            moveEntries(*placeholder->GetSuccessorTasks(), *target->GetSuccessorTasks());
            CAssignments &from = *placeholder->GetAssignments();
            CAssignments &to = *target->GetAssignments();
            for (CAssignment *assignment : from.GetVector()) {
                assignment->SetTask(target);
                if (assignment->GetParent() == &from)
                    assignment->SetParent(&to);
                to.GetVector().push_back(assignment);
            }
            from.ClearAssignments();
            delete placeholder;
        }
    }

    // The outline.
    for (std::size_t i = 1; i < items.size(); ++i) {
        CTask *task = items[i];
        CTask *parent = m_tasks.GetItem(task->GetParentTaskUID());
        if (parent && !isAncestorOrSelf(task, parent))
            parent->AddChild(task);
    }
}

}  // namespace FPM
