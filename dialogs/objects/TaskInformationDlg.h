#pragma once
// CTaskInformationDlg: the modal Task Information dialog for one task, by number: name, duration
// and estimate above five pages (General: dates, progress, priority, roll-up, milestone;
// Predecessors and Resources: grids over CBaseTaskFormsModel; Advanced: constraint, task type,
// calendar, accrual, hyperlinks; Notes). Opening on a number without a task adds one with that
// number (not while updates are locked: the dialog is then read-only and holds nothing).
//
// The whole dialog is one undo-stack transaction from opening: "Add Task" when opening added the
// task, else "Edit Task". The grids write at once inside it; OK checks the duration, writes the
// fields and commits, which leaves one undo entry. Cancel, closing the window or a vanished task
// take everything back, the grid edits and an added task included. A refusal during OK is shown
// and the dialog stays open with the user's values; that OK's writes are taken back, the grid
// edits stay. While the dialog is open the dates and the duration follow the schedule.
//
// The constraint date field shows the date OK stores: the one typed there, else a start typed on
// the General page (OK makes it the constraint date), else the task's own. A constraint that
// needs a date is refused without one, and a task with predecessors takes no typed date (its field
// is greyed and says why: a "must" constraint holds the task on the date shown, links or not).

#include "widgets/KvtModalDialog.h"

#include "storage/SqlTypes.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>

class CBaseTaskFormsModel;
class CBaseTaskFormView;
class CComboBoxEditor;
class CDateTimeEdit;
class CKvtSpellCheckingTextEdit;
class CLineEditEditor;
class CSpinBoxEditor;
class CUndoStackTransaction;
class ICalendar;
class IDocument;
class ITask;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

class CTaskInformationDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    enum Page { GeneralPage = 0, PredecessorsPage = 1, ResourcesPage = 2, AdvancedPage = 3, NotesPage = 4 };

    CTaskInformationDlg(QWidget *parent, IDocument *document, int taskNumber);
    ~CTaskInformationDlg() override;

    void accept() override;

    QTabWidget *tabWidget() const { return m_tabWidget; }
    CBaseTaskFormView *predecessorsGrid() const { return m_predecessorsView; }
    CBaseTaskFormView *resourcesGrid() const { return m_resourcesView; }
    bool isReadOnly() const { return m_readOnly; }

    // A step run inside OK after the fields were written and before the commit; tests use it to
    // make the model refuse. Empty: none.
    using ApplyProbe = std::function<void(ITask *task)>;
    static void setApplyProbe(ApplyProbe probe);

public slots:
    void OnProjectModified(const ChangedTablesMap &tables);
    void onEstimatedStateChanged(int state);
    void onDurationTextChanged(const QString &text);
    void onStartDateChanged(const QDateTime &dateTime);
    void onConstraintDateChanged(const QDateTime &dateTime);
    void onFinishDateChanged(const QDateTime &dateTime);
    void onPercentCompletedEdited();
    void onHyperLinkFieldChanged();
    void onHyperLinkVisitedClicked();
    void onTaskTypeChanged();
    void onCalendarTypeChanged();
    void onSetMileStone(int state);

private:
    void buildForm();
    void initDialog();
    void setReadOnly();
    ITask *task() const;
    ICalendar *calendarOf(ITask *task) const;
    // The finish OK gives the task for a typed start (its dates as they are when OK keeps them).
    QDateTime finishForStart(ITask *shown, const QDateTime &typed) const;
    void loadSchedule(ITask *task);
    CBaseTaskFormView *createGrid(QWidget *page, bool predecessors, ITask *task);
    // "Task doesn't exist." and reject; true when the task is gone.
    bool rejectWithoutTask();
    // Whether the duration was edited (typed, or set by another field).
    bool durationEdited() const;
    // Writes the fields; throws what the task's setters throw.
    void applyFields(ITask *task);
    // The constraint date the field shows; null for N/A.
    QDateTime constraintDateShown() const;
    // Shows in the constraint date field the date OK stores while none is typed there: a start
    // typed becomes the constraint date, else the task's own stays.
    void showConstraintDateToBeStored();
    // The refusal of the constraint chosen (a type that needs a date, without one); empty: none.
    QString constraintRefusal() const;
    // The greyed constraint date of a task with predecessors says why, for the type chosen: a
    // "must" type holds the task on the date shown.
    void showWhyTheDateIsGreyed();

    IDocument *m_document;  // not owned
    int m_number;
    bool m_percentEdited = false;
    std::unique_ptr<CUndoStackTransaction> m_transaction;
    bool m_windowWasModified = false;
    QPointer<QWidget> m_documentWindow;
    bool m_startChanged = false;
    bool m_constraintDateChanged = false;
    bool m_finishChanged = false;
    bool m_durationChanged = false;
    bool m_readOnly = false;
    bool m_loading = false;   // editors are being filled: their signals change no flag
    QString m_loadedDuration;     // the duration text as loaded: another text is an edit
    int m_loadedConstraint = -1;  // the list rows shown at opening: an unchanged list writes nothing
    QDateTime m_loadedConstraintDate;  // the task's constraint date at opening; null: none
    int m_loadedAccrueAt = -1;
    bool m_applying = false;  // inside OK

    CLineEditEditor *m_taskNameEditor = nullptr;
    QLabel *m_durationLabel = nullptr;
    CSpinBoxEditor *m_durationEditor = nullptr;
    QCheckBox *m_estimated = nullptr;
    QTabWidget *m_tabWidget = nullptr;
    QLabel *m_startDateLabel = nullptr;
    CDateTimeEdit *m_startDateEditor = nullptr;
    QLabel *m_finishDateLabel = nullptr;
    CDateTimeEdit *m_finishDateEditor = nullptr;
    QLabel *m_completeLabel = nullptr;
    QSpinBox *m_percentEditor = nullptr;
    QSpinBox *m_priorityEditor = nullptr;
    QCheckBox *m_rollUpToSummary = nullptr;
    QCheckBox *m_milestone = nullptr;
    QWidget *m_predecessorsTab = nullptr;
    QWidget *m_resourcesTab = nullptr;
    CBaseTaskFormView *m_predecessorsView = nullptr;
    CBaseTaskFormView *m_resourcesView = nullptr;
    QLabel *m_constraintTypeLabel = nullptr;
    CComboBoxEditor *m_constraintEditor = nullptr;
    QLabel *m_constraintDateLabel = nullptr;
    CDateTimeEdit *m_constraintDateEditor = nullptr;
    QLabel *m_taskTypeLabel = nullptr;
    CComboBoxEditor *m_taskTypeEditor = nullptr;
    QCheckBox *m_effortDriven = nullptr;
    CComboBoxEditor *m_calendarEditor = nullptr;
    QCheckBox *m_ignoreResourceCalendar = nullptr;
    CComboBoxEditor *m_accrueAtEditor = nullptr;
    QLineEdit *m_hyperlinkEditor = nullptr;
    QLineEdit *m_addressEditor = nullptr;
    QLineEdit *m_subAddressEditor = nullptr;
    QToolButton *m_visitHyperlink = nullptr;
    QToolButton *m_visitAddress = nullptr;
    QToolButton *m_visitSubAddress = nullptr;
    CKvtSpellCheckingTextEdit *m_notesEditor = nullptr;
    QPushButton *m_okButton = nullptr;
};
