#pragma once
// CKVTMimeData: what Copy and Cut put on the system clipboard. It carries up to four formats:
// the whole copied rows as task records ("kvt/tasks") or resource records ("kvt/resources"), the
// links and assignments of copied tasks ("kvt/task-relations"), and the copied cells as
// tab-separated text ("text/plain"). Task records are kept by task number, so
// a task copied twice (itself and as a subtask of a copied summary) is held once.

#include "views/sheet/clipboard/ClipboardRecords.h"
#include "views/sheet/clipboard/TaskRelations.h"

#include <QMimeData>
#include <QSet>

#include <map>

class IResource;
class ITask;

inline constexpr char kTasksMimeType[] = "kvt/tasks";
inline constexpr char kResourcesMimeType[] = "kvt/resources";

class CKVTMimeData : public QMimeData {
    Q_OBJECT
public:
    CKVTMimeData() = default;

    // Adds the resource's record (nothing for null).
    void addResource(const IResource *resource);
    // Adds the task's record and those of its subtasks, depth first (nothing for null).
    void addTaskWithSubtree(const ITask *task);
    // Sets the text format.
    void setCellsText(const QString &text);

    bool hasResources() const { return m_hasResources; }
    bool hasTasks() const { return m_hasTasks; }
    QByteArray resourceBytes() const;
    QByteArray taskBytes() const;
    // The links between held tasks and the held tasks' assignments.
    CTaskRelations taskRelations() const;

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

    // A resource's or task's record as the getters give it.
    static CResourceRecord recordOf(const IResource &resource);
    static CTaskRecord recordOf(const ITask &task);
    // Sets the record's fields on the resource: the type before the material label, so that a
    // material resource accepts its label; maximum units and overtime rate only for a work
    // resource. Setter refusals throw.
    static void applyRecord(const CResourceRecord &record, IResource *resource);

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    QList<CResourceRecord> m_resources;     // in the order they were added
    std::map<int, CTaskRecord> m_tasks;     // by task number
    QSet<qint32> m_taskIds;                 // identifiers of the held tasks
    QList<CTaskRelations::Link> m_links;    // every successor link of the held tasks
    QList<CTaskRelations::Assignment> m_assignments;  // of the held tasks
    bool m_hasResources = false;            // a resource was added
    bool m_hasTasks = false;                // a task was added
    bool m_hasText = false;                 // the text was set
};
