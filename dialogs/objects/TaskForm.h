#pragma once
// CTaskForm: name, duration, effort driven, start, finish, task type and percent complete of a
// task with Previous and Next, above the grids of its resources and predecessors. A summary task
// leaves only the name editable.

#include "dialogs/objects/BaseTaskFormWithExtUi.h"

class CKvtSpellCheckingLineEdit;
class QLabel;
class QSpinBox;
class QVBoxLayout;

class CTaskForm : public CBaseTaskFormWithExtUi {
    Q_OBJECT

public:
    explicit CTaskForm(QWidget *parent = nullptr);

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

protected:
    void addGrids(QWidget *splitter) override;

private:
    void changeSignals(bool on);

    QVBoxLayout *m_vertical = nullptr;
    CKvtSpellCheckingLineEdit *m_name = nullptr;
    QLabel *m_durationLabel = nullptr, *m_startLabel = nullptr, *m_finishLabel = nullptr, *m_typeLabel = nullptr,
           *m_completeLabel = nullptr;
    CSpinBoxEditor *m_duration = nullptr;
    QCheckBox *m_effortDriven = nullptr;
    QPushButton *m_previous = nullptr, *m_next = nullptr;
    CDateTimeEdit *m_start = nullptr, *m_finish = nullptr;
    CComboBoxEditor *m_taskType = nullptr;
    QSpinBox *m_complete = nullptr;
};
