#pragma once
// A small task table over a real document for the cell-editing tests: row n shows the task
// numbered n, each column one task field. Cells read and write through the field layer, the
// task-name column carries the outline record, and a test can make writes fail or defer them to
// a later turn of the event loop, as the sheets do.

#include "engine/IDocument.h"
#include "fields/EditorData.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/TaskFieldEditing.h"
#include "fields/TaskFieldText.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/DelayedCall.h"
#include "views/sheet/editing/BaseDelegate.h"

#include <QAbstractTableModel>

#include <stdexcept>
#include <vector>

namespace kvt::test {

// Runs the deferred calls of postDelayedCall.
class DelayedCallRunner : public QObject {
    Q_OBJECT

public:
    DelayedCallRunner() {
        registerDelayedFunctionType();
        setDelayedCallDispatcher(this);
    }
    ~DelayedCallRunner() override { setDelayedCallDispatcher(nullptr); }

public slots:
    void functionDispatcher(DelayedFunctionType function) { function(); }
};

class TaskFieldTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    TaskFieldTableModel(IDocument *document, std::vector<e_ColumnType> fields)
        : m_document(document), m_fieldDocument(document), m_fields(std::move(fields)) {}

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(project()->GetTasksList().size()) + 1;
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_fields.size()); }

    QVariant data(const QModelIndex &index, int role) const override {
        ITask *task = taskOf(index);
        if (!task)
            return {};
        const e_ColumnType field = m_fields.at(index.column());
        const QVariant noOption;
        switch (role) {
        case Qt::DisplayRole:
            return taskFieldText(field, task, const_cast<CFieldDocumentAdapter *>(&m_fieldDocument), false, &noOption,
                                 false);
        case Qt::EditRole:
            return taskFieldData(field, task, const_cast<CFieldDocumentAdapter *>(&m_fieldDocument), false, &noOption,
                                 const_cast<TaskFieldTableModel *>(this), index);
        case OutlineDataRole: {
            if (field != 3)
                return {};
            COutliningData outline;
            outline.taskId = task->GetID();
            outline.childCount = int(task->GetChildren().size());
            outline.level = task->GetHierarchyLevel();
            outline.expanded = task->IsExpanded();
            return QVariant::fromValue(outline);
        }
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override {
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (ITask *task = taskOf(index); task && canEditTaskField(m_fields.at(index.column()), task))
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override {
        ITask *task = taskOf(index);
        if (!task)
            return false;
        if (role == OutlineDataRole) {
            task->SetExpanded(value.value<COutliningData>().expanded);
            emit dataChanged(index, index);
            return true;
        }
        if (role != Qt::EditRole)
            return false;
        ++writes;
        if (!deferWrites) {
            write(task, index, value);  // may throw, as a direct sheet write would
            return true;
        }
        const QPersistentModelIndex cell(index);
        postDelayedCall([this, cell, value] {
            try {
                if (ITask *later = taskOf(cell))
                    write(later, cell, value);
            } catch (const std::exception &error) {
                reportCellWriteError(cell, QString::fromUtf8(error.what()));
            }
        });
        return true;
    }

    ITask *taskOf(const QModelIndex &index) const {
        return index.isValid() ? project()->GetTaskByNumber(index.row()) : nullptr;
    }
    int columnOf(e_ColumnType field) const {
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (m_fields[i] == field)
                return int(i);
        return -1;
    }

    QString failWith;          // non-empty: every write throws this text
    bool deferWrites = false;  // writes run in a deferred call
    int writes = 0;            // setData calls in the edit role

private:
    IProject *project() const { return m_document->GetProject(); }
    void write(ITask *task, const QModelIndex &index, const QVariant &value) {
        if (!failWith.isEmpty())
            throw std::runtime_error(failWith.toStdString());
        setTaskFieldValue(m_fields.at(index.column()), task, &m_fieldDocument, value);
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    }

    IDocument *m_document;
    CFieldDocumentAdapter m_fieldDocument;
    std::vector<e_ColumnType> m_fields;
};

}  // namespace kvt::test
