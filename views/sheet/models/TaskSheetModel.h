#pragma once
// CTaskSheetModel: the model of the task sheet, and CGantSheetModel the one of the sheet beside
// the Gantt chart. Rows are task numbers (row 0 the project summary task) followed by empty rows:
// the last task number + 500 rows in all. Typing into an empty row creates a task with that
// number under one undo step "Add Task", with one working day of duration unless a duration was
// typed or cells are being pasted.

#include "views/sheet/models/BaseTaskModel.h"

class CTaskSheetModel : public CBaseTaskModel {
    Q_OBJECT

public:
    CTaskSheetModel(QObject *parent, IDocument *document);

    QString modelName() const override { return m_modelName; }
    void attachToProject() override;
    void createDefaultTables(CTablesColumnContainerEx &columns) override;
    QVariant customColumnData(const QModelIndex &index, int type, int role,
                              const CustomFieldSettings *settings) const override;
    void writeCell(const QModelIndex &index, const QVariant &value) override;
    void setUserRoleData(const QModelIndex &index, const QVariant &value, int role) override;
    bool insertRowsImpl(int, int) override { return true; }
    bool removeRowsImpl(int, int) override { return true; }

    // The process-wide flag that the cell paste clears while it runs; a task typed into an empty
    // row gets the one-day duration only while it is set.
    static bool notPastingCells();
    static void setNotPastingCells(bool on);

    static constexpr int ExtraRows = 500;

protected:
    void setModelName(const QString &name) { m_modelName = name; }

private slots:
    void onTaskAddedDeletedSlot(int number);

private:
    void createTask(const QModelIndex &index, const QVariant &value);

    QString m_modelName = QStringLiteral("TaskSheetView");
};

class CGantSheetModel : public CTaskSheetModel {
public:
    CGantSheetModel(QObject *parent, IDocument *document) : CTaskSheetModel(parent, document) {
        setModelName(QStringLiteral("GantSheetView"));
    }
};
