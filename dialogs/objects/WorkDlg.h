#pragma once
// CWorkDlg: the quick " Work Dialog" of one task: name, duration, percentages, work, actual and
// remaining work, with the assigned resources, baseline work and work variance shown. OK checks
// every parsed field first, then writes each changed value through the task's setters, each its
// own undoable edit, recalculating before the percentages and the work values.

#include "widgets/KvtModalDialog.h"

#include <QString>

class CKvtSpellCheckingLineEdit;
class IDocument;
class ITask;
class QLineEdit;

class CWorkDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    CWorkDlg(IDocument *document, ITask *task, QWidget *parent);

private slots:
    void accept() override;

private:
    void apply();

    IDocument *m_document;  // not owned
    ITask *m_task;          // not owned
    QString m_durationText, m_workText, m_actualWorkText, m_remainingWorkText;  // shown at opening

    CKvtSpellCheckingLineEdit *m_name = nullptr;
    QLineEdit *m_duration = nullptr;
    QLineEdit *m_percent = nullptr;
    QLineEdit *m_work = nullptr;
    QLineEdit *m_percentWork = nullptr;
    QLineEdit *m_actualWork = nullptr;
    QLineEdit *m_remainingWork = nullptr;
};
