#pragma once
// CBaseTaskFormWithExtUi: a task form with duration, start, finish, task type and effort-driven
// fields, kept consistent by a CTaskFieldEditor: a typed duration moves the finish, a typed
// finish the duration, a typed start the finish. Ok writes the duration and an edited start
// (refusing a duration that does not read), the name and the task type; at a number without a
// task it creates the task with the typed start and duration.

#include "dialogs/objects/BaseTaskForm.h"

#include <memory>

class CComboBoxEditor;
class CDateTimeEdit;
class CFieldDocumentAdapter;
class CSpinBoxEditor;
class CTaskFieldEditor;
class QCheckBox;

class CBaseTaskFormWithExtUi : public CBaseTaskForm {
    Q_OBJECT

public:
    explicit CBaseTaskFormWithExtUi(QWidget *parent = nullptr);
    ~CBaseTaskFormWithExtUi() override;

    virtual CComboBoxEditor *taskTypeCombo() = 0;
    virtual QCheckBox *effortDrivenCheck() = 0;
    virtual CSpinBoxEditor *durationEdit() = 0;
    virtual CDateTimeEdit *startEdit() = 0;
    virtual CDateTimeEdit *finishEdit() = 0;

    CTaskFieldEditor *fieldEditor() const { return m_fieldEditor; }

    void initView(IMainFrame *frame, IDocument *document) override;
    void loadObject(int number) override;
    void applyObject(int number) override;
    void connectChangeSignals() override;
    void disconnectChangeSignals() override;

public slots:
    void onTaskTypeChanged(int index);

private:
    std::unique_ptr<CFieldDocumentAdapter> m_fields;
    CTaskFieldEditor *m_fieldEditor = nullptr;  // child of the form
    QString m_loadedDuration;                   // the duration text as loaded
};
