#pragma once
// CLinkDlg: the quick "Link Dialog" of one task: its predecessors and successors as lists of task
// numbers ("3;5;12"). OK checks both lists before it changes anything, then replaces the
// predecessors and the successors that changed, all as one undo step: a refused link (a cycle, a
// task with progress) takes back what the step had already done.

#include "widgets/KvtModalDialog.h"

#include <QString>

#include <memory>

class CTaskDependencyParser;
class IDocument;
class ITask;
class QLineEdit;

class CLinkDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    CLinkDlg(IDocument *document, ITask *task, QWidget *parent);
    ~CLinkDlg() override;

private slots:
    void accept() override;

private:
    void apply();

    IDocument *m_document;  // not owned
    ITask *m_task;          // not owned
    std::unique_ptr<CTaskDependencyParser> m_parser;  // lives as long as the dialog
    QString m_predecessorsText, m_successorsText;    // shown at opening

    QLineEdit *m_predecessors = nullptr;
    QLineEdit *m_successors = nullptr;
};
