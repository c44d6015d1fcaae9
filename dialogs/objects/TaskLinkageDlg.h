#pragma once
// CTaskLinkageDlg: the modal "Task Dependency" dialog on one existing link between two tasks. It
// shows both tasks and lets the user change the link's type and lag or delete it; each change is
// one undoable edit through the successor task. A successor with progress only shows the link.
//
// Refusals of the model or engine are shown in a warning box and the dialog stays open. Build it
// only for a linked pair (isLinked() tells whether the pair still is one).

#include "model/DBOID.h"
#include "widgets/KvtModalDialog.h"

class IDocument;
class ITask;
class QComboBox;
class QLabel;
class QPushButton;
class CSpinBoxEditor;
struct TaskLink;

class CTaskLinkageDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    CTaskLinkageDlg(QWidget *parent, IDocument *document, const DBOID &predecessor, const DBOID &successor);

    // Whether both tasks exist and are linked as predecessor and successor.
    static bool isLinked(IDocument *document, const DBOID &predecessor, const DBOID &successor);

    void accept() override;

public slots:
    void onDeleteButtonClicked();

private:
    void buildForm();
    void loadLink();
    ITask *successorTask() const;
    const TaskLink *currentLink() const;

    IDocument *m_document;  // not owned
    DBOID m_predecessor;
    DBOID m_successor;
    DBOID m_linkId;
    int m_storedType = 0;   // the link's type as loaded; kept when it is not one the box offers

    QLabel *m_labelFrom = nullptr;
    QLabel *m_labelTo = nullptr;
    QComboBox *m_comboBoxType = nullptr;
    CSpinBoxEditor *m_spinBox = nullptr;
    QPushButton *m_deleteButton = nullptr;
};
