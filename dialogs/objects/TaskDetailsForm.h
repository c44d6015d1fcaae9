#pragma once
// CTaskDetailsForm: the task form of the lower pane with priority and constraint besides name,
// duration, effort driven, start, finish, task type and percent complete. Editing the start
// selects "Start No Earlier Than" with the start as constraint date. A task whose hierarchy has
// predecessors shows no constraint date and cannot get one; a summary task leaves only name and
// priority editable.

#include "dialogs/objects/BaseTaskFormWithExtUi.h"

#include "model/ModelEnums.h"

#include <QDateTime>

class QGroupBox;
class QLabel;
class QSpinBox;
class CKvtSpellCheckingLineEdit;

class CTaskDetailsForm : public CBaseTaskFormWithExtUi {
    Q_OBJECT

public:
    explicit CTaskDetailsForm(QWidget *parent = nullptr);

    const QUuid &getViewClassId() override;
    const QString &settingsKey() override;
    QPushButton *previousButton() override { return m_previous; }
    QPushButton *nextButton() override { return m_next; }
    QLineEdit *nameEdit() override;
    CComboBoxEditor *taskTypeCombo() override { return m_taskType; }
    QCheckBox *effortDrivenCheck() override { return m_effortDriven; }
    CSpinBoxEditor *durationEdit() override { return m_duration; }
    CDateTimeEdit *startEdit() override { return m_start; }
    CDateTimeEdit *finishEdit() override { return m_finish; }

    void loadObject(int number) override;
    void applyObject(int number) override;
    void connectChangeSignals() override;
    void disconnectChangeSignals() override;
    void updateEditability(bool locked, int number) override;

public slots:
    void OnConstranteTypeChanged(TaskConstraintType type);

protected:
    void addGrids(QWidget *splitter) override;

private:
    void changeSignals(bool on);
    // The constraint date field without a date: it shows "N/A".
    void clearConstraintDate();

    CKvtSpellCheckingLineEdit *m_name = nullptr;
    QLabel *m_nameLabel = nullptr, *m_durationLabel = nullptr, *m_startLabel = nullptr, *m_finishLabel = nullptr,
           *m_typeLabel = nullptr, *m_priorityLabel = nullptr, *m_completeLabel = nullptr,
           *m_constraintTypeLabel = nullptr, *m_constraintDateLabel = nullptr;
    CSpinBoxEditor *m_duration = nullptr;
    QCheckBox *m_effortDriven = nullptr;
    QPushButton *m_previous = nullptr, *m_next = nullptr;
    CDateTimeEdit *m_start = nullptr, *m_finish = nullptr, *m_constraintDate = nullptr;
    CComboBoxEditor *m_taskType = nullptr, *m_constraintType = nullptr;
    QSpinBox *m_priority = nullptr, *m_complete = nullptr;
    QGroupBox *m_constraint = nullptr;
    int m_loadedConstraint = -1;        // the constraint row shown when the task was loaded
    QDateTime m_loadedConstraintDate;   // the constraint date field's value then
};
