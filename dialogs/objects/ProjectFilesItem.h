#pragma once
// CProjectFilesItem: one node of the tree of external project files: the invisible root, one item
// per distinct external path (exact, case-sensitive comparison) in the order the task list first
// names it, and under it one item per external task of that path in task-list order. A file
// item knows whether its file existed when the tree was built. An item owns its children.

#include <QString>

#include <memory>
#include <vector>

class IProject;

class CProjectFilesItem {
public:
    enum Kind { File = 0, Task = 1, Root = 2 };

    CProjectFilesItem(int kind, const QString &text, CProjectFilesItem *parent);
    ~CProjectFilesItem();

    // The tree of the project's external tasks; never null (a root without children when there
    // are none). Checks each file's existence once.
    static std::unique_ptr<CProjectFilesItem> build(IProject *project);

    // Appends a child and answers it.
    CProjectFilesItem *append(int kind, const QString &text);
    // The position among the parent's children; 0 for the root.
    int row() const;

    int kind;                     // Kind
    QString text;                 // the path of a file item, the task name of a task item
    bool exists = false;          // a file item: the file existed when the tree was built
    CProjectFilesItem *parent;    // null for the root
    std::vector<std::unique_ptr<CProjectFilesItem>> children;

private:
    int m_row = 0;                // position among the parent's children
};
