#pragma once
// CEntryDlg: the quick "Entry Dialog" of one task: name, duration, start and finish. OK writes
// each changed value through the task's setters, each its own undoable edit; new dates become the
// working time between them as the duration and the new start. A duration the parser cannot read
// is refused before anything is written; a finish before the start leaves the dates alone.

#include "widgets/KvtModalDialog.h"

#include <QString>

class CKvtSpellCheckingLineEdit;
class IDocument;
class ITask;
class QDateTimeEdit;
class QLineEdit;

class CEntryDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    CEntryDlg(IDocument *document, ITask *task, QWidget *parent);

private slots:
    void accept() override;

private:
    void apply();
    void applyDates();

    IDocument *m_document;  // not owned
    ITask *m_task;          // not owned
    QString m_durationText; // the duration as shown at opening

    CKvtSpellCheckingLineEdit *m_name = nullptr;
    QLineEdit *m_duration = nullptr;
    QDateTimeEdit *m_start = nullptr;
    QDateTimeEdit *m_finish = nullptr;
};
