/*
 * Turns the project's task list into a two-level tree in one pass. A map used only during the
 * build leads later tasks of a path to the file item its first task created.
 */
#include "dialogs/objects/ProjectFilesItem.h"

#include "model/IProject.h"
#include "model/ITask.h"

#include <QFile>

#include <map>

CProjectFilesItem::CProjectFilesItem(int itemKind, const QString &itemText, CProjectFilesItem *itemParent)
    : kind(itemKind), text(itemText), parent(itemParent) {}

CProjectFilesItem::~CProjectFilesItem() = default;

CProjectFilesItem *CProjectFilesItem::append(int childKind, const QString &childText) {
    auto child = std::make_unique<CProjectFilesItem>(childKind, childText, this);
    // Taken before the push, so the first child gets row 0. The stored number holds as long as
    // children are only appended.
    child->m_row = int(children.size());
    children.push_back(std::move(child));
    return children.back().get();
}

int CProjectFilesItem::row() const { return m_row; }

std::unique_ptr<CProjectFilesItem> CProjectFilesItem::build(IProject *project) {
    auto root = std::make_unique<CProjectFilesItem>(Root, QString(), nullptr);
    if (!project)
        return root;
    // The plain pointers stay good while the root grows: its vector moves the owning pointers, not
    // the items.
    std::map<QString, CProjectFilesItem *> files;  // QString orders case-sensitively
    for (const ITask *task : project->GetTasksList()) {
        if (!task || !task->IsExternal())
            continue;
        const QString &path = task->GetExternalPath();
        auto found = files.find(path);
        if (found == files.end()) {
            CProjectFilesItem *file = root->append(File, path);
            file->exists = QFile::exists(path);
            found = files.emplace(path, file).first;
        }
        found->second->append(Task, task->GetName());
    }
    return root;
}
