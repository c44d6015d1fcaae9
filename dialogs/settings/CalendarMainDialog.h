#pragma once
// "Change Working Time": edits the calendars of a document one at a time (base calendar,
// exceptions, work weeks, standard week), shows for a clicked date its working times and where
// they come from, and creates new base calendars.
//
// Project mode (no calendar given) lists every calendar of the project but the placeholder
// resource's; resource mode shows the one calendar of a resource. Every edit is stored at once
// through the calendar's setters, inside one undo macro "Edit Calendar" that spans the dialog:
// OK keeps the macro as one undo entry, Cancel or closing the window rolls the stack back to
// where it stood when the dialog opened.

#include "model/CalendarTypes.h"
#include "model/DBOID.h"
#include "widgets/KvtModalDialog.h"

#include <QDate>

#include <functional>
#include <memory>

class CCalendarWidget;
class CExceptionsModel;
class CTableView;
class CUndoStackTransaction;
class CWorkWeeksModel;
class ICalendar;
class IDocument;
class IProject;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTextEdit;

class CCalendarMainDialog : public CKvtModalDialog {
    Q_OBJECT

public:
    // resourceCalendar null: project mode; otherwise resource mode for that calendar.
    // allowBaseChange false disables the base calendar pickers.
    CCalendarMainDialog(IDocument *document, QWidget *parent, bool allowBaseChange, const DBOID &resourceCalendar);
    ~CCalendarMainDialog() override;

    const DBOID &calendarId() const { return m_calendarId; }
    // The text under which a calendar is listed: its name, else the name of the resource that uses
    // it with " (calendar for resource N)"; empty when neither exists.
    QString calendarDisplayName(const DBOID &calendarId) const;
    // The record under the current row of each table; empty when the row holds none.
    CalendarExceptionPtr currentException() const;
    WorkWeekPtr currentWorkWeek() const;

public slots:
    void accept() override;
    void DateSelected(QDate date);

private slots:
    void on_pushButtonCreateNewCalendar_clicked();
    void OnDeleteClicked();
    void OnDetailsClicked();
    void CalendarChanged();
    void CalendarChanged(int index);
    void BaseCalendarChanged(int index);
    void ExceptionDblClicked();
    void WorkWeekDblClicked();
    void ExceptionDelete();
    void WorkWeekDelete();
    void OnTableClicked();
    void OnCreateCalendar(QString name, DBOID copyFrom);

private:
    void buildForm();
    ICalendar *calendar() const;
    // Runs one edit of the dialog as a step of its macro: a step that fails leaves nothing.
    void edit(const std::function<void()> &step);
    // Writes the dates of the work done down, once, before the dialog's first edit.
    void recordDatesOnce();
    void addBaseCalendars(QComboBox *box);
    void selectData(QComboBox *box, const DBOID &id);
    bool exceptionsTabShown() const;

    IDocument *m_document;  // not owned
    IProject *m_project;    // not owned
    DBOID m_calendarId;
    QDate m_lastDate;
    CExceptionsModel *m_exceptions = nullptr;
    CWorkWeeksModel *m_workWeeks = nullptr;
    std::unique_ptr<CUndoStackTransaction> m_transaction;
    bool m_datesRecorded = false;  // the dates of the work done are written down

    QStackedWidget *m_stack = nullptr;
    QLabel *m_calendarName = nullptr;
    QComboBox *m_baseCalendar = nullptr;   // resource mode
    QComboBox *m_calendars = nullptr;      // project mode
    QLabel *m_baseLabel2 = nullptr;
    QComboBox *m_baseCalendar2 = nullptr;  // project mode
    QPushButton *m_createNew = nullptr;
    QLabel *m_date = nullptr;
    QTextEdit *m_workingTime = nullptr;
    QTextEdit *m_basedOn = nullptr;
    CCalendarWidget *m_month = nullptr;
    QTabWidget *m_tabs = nullptr;
    CTableView *m_exceptionTable = nullptr;
    CTableView *m_workWeekTable = nullptr;
    QPushButton *m_details = nullptr;
    QPushButton *m_delete = nullptr;
};

// Runs Change Working Time for the document: with a null calendar in project mode from the main
// window, else for that resource calendar with the base pickers disabled.
void runChangeWorkingTime(QWidget *parent, IDocument *document, const DBOID &resourceCalendar = DBOID());
