#pragma once
// CTrackingDlg: the quick "Tracking Dialog" of one task: name, duration and percent complete, with
// the resources and the baseline, current and variance values of start and finish shown. OK
// checks the duration and the percentage first, writes the name and the duration, always runs
// the scheduling pass, then writes a changed percentage; each write is its own undoable edit.

#include "widgets/KvtModalDialog.h"

#include <QString>

class CKvtSpellCheckingLineEdit;
class IDocument;
class ITask;
class QLineEdit;

class CTrackingDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    CTrackingDlg(IDocument *document, ITask *task, QWidget *parent);

private slots:
    void accept() override;

private:
    void apply();

    IDocument *m_document;   // not owned
    ITask *m_task;           // not owned
    QString m_durationText;  // shown at opening

    CKvtSpellCheckingLineEdit *m_name = nullptr;
    QLineEdit *m_duration = nullptr;
    QLineEdit *m_percent = nullptr;
};
