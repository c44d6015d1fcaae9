#pragma once
// "Create new base calendar": asks for a name and whether the calendar starts with default working
// times or as a copy of a base calendar. It creates nothing itself: OK emits CreateCalendar, and
// the receiver does the work while this dialog is still open. A receiver that cannot create the
// calendar (a name already in use) calls refuse(); the dialog then stays open for another name.

#include "model/DBOID.h"
#include "widgets/KvtModalDialog.h"

class IProject;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CNewCalendarDialog : public CKvtModalDialog {
    Q_OBJECT

public:
    CNewCalendarDialog(QWidget *parent, IProject *project);

    // Called by the receiver of CreateCalendar when it made nothing: OK keeps the dialog open.
    void refuse() { m_refused = true; }

signals:
    // The typed name and the calendar to copy (null: a new base calendar with default times).
    void CreateCalendar(QString name, DBOID copyFrom);

public slots:
    void accept() override;

private:
    IProject *m_project;  // not owned
    QLineEdit *m_name = nullptr;
    QRadioButton *m_newBase = nullptr;
    QRadioButton *m_copy = nullptr;
    QComboBox *m_copyOf = nullptr;
    bool m_refused = false;  // set by the receiver during the emission
};
