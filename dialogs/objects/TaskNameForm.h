#pragma once
// CTaskNameForm: the task's name with Previous and Next above the grids of its resources and
// predecessors. Ok at a number without a task creates the task there.

#include "dialogs/objects/BaseTaskForm.h"

class CKvtSpellCheckingLineEdit;
class QGridLayout;
class QLabel;

class CTaskNameForm : public CBaseTaskForm {
    Q_OBJECT

public:
    explicit CTaskNameForm(QWidget *parent = nullptr);

    const QUuid &getViewClassId() override;
    const QString &settingsKey() override;
    QPushButton *previousButton() override { return m_previous; }
    QPushButton *nextButton() override { return m_next; }
    QLineEdit *nameEdit() override;

    void applyObject(int number) override;
    void connectChangeSignals() override;
    void disconnectChangeSignals() override;
    void updateEditability(bool locked, int number) override;

protected:
    void addGrids(QWidget *splitter) override;

private:
    QGridLayout *m_grid = nullptr;
    QLabel *m_nameLabel = nullptr;
    CKvtSpellCheckingLineEdit *m_name = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
};
