#pragma once
// CCostDlg: the quick "Cost Dialog" of one task: name, fixed cost, duration, percentages and work,
// with the task's total, baseline, actual, remaining cost and cost variance shown. OK checks every
// parsed field first (duration, work, the percentages), then writes each changed value through
// the task's setters, each its own undoable edit, recalculating before the percentages and work.

#include "widgets/KvtModalDialog.h"

#include <QString>

class CKvtSpellCheckingLineEdit;
class IConfig;
class IDocument;
class ITask;
class QLineEdit;

class CCostDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    CCostDlg(IDocument *document, ITask *task, QWidget *parent);

private slots:
    void accept() override;

private:
    void apply();

    IDocument *m_document;     // not owned
    ITask *m_task;             // not owned
    IConfig *m_config;         // the document's configuration: money format; not owned
    QString m_durationText;    // shown at opening
    QString m_workText;        // shown at opening
    QString m_fixedCostText;   // shown at opening: an untouched field is not parsed back

    CKvtSpellCheckingLineEdit *m_name = nullptr;
    QLineEdit *m_fixedCost = nullptr;
    QLineEdit *m_duration = nullptr;
    QLineEdit *m_percent = nullptr;
    QLineEdit *m_work = nullptr;
    QLineEdit *m_percentWork = nullptr;
};
