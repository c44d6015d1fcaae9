#pragma once
// CResourceNameForm: the resource's name with Previous and Next above the grid of its tasks. Ok
// at a number without a resource adds the resource there.

#include "dialogs/objects/BaseResourceForm.h"

class CKvtSpellCheckingLineEdit;
class QLabel;

class CResourceNameForm : public CBaseResourceForm {
    Q_OBJECT

public:
    explicit CResourceNameForm(QWidget *parent = nullptr);

    const QUuid &getViewClassId() override;
    const QString &settingsKey() override;
    QPushButton *previousButton() override { return m_previous; }
    QPushButton *nextButton() override { return m_next; }
    QLineEdit *nameEdit() override;

    void loadObject(int number) override;
    void applyObject(int number) override;
    void connectChangeSignals() override;
    void disconnectChangeSignals() override;
    void updateEditability(bool locked, int number) override;

protected:
    std::shared_ptr<CBaseResourceFormsViewTasks> createGridView() override;

private:
    QVBoxLayout *m_vertical = nullptr;
    QLabel *m_nameLabel = nullptr;
    CKvtSpellCheckingLineEdit *m_name = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
};
