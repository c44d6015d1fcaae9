#pragma once
// CResourceInformationDlg: the modal Resource Information dialog for one resource, by number.
// Pages: General (name, type, initials, group, calendar, max units, code), Cost (one cost rate
// table per rate group) and Notes. Opening on a number without a resource adds one with that
// number (not while updates are locked).
//
// The whole dialog is one undo-stack transaction from opening: "Add Resource" when opening added
// the resource, else "Edit Resource". The Cost page writes at once inside it; OK checks the
// fields, writes the General and Notes fields and commits, which leaves one undo entry. Cancel or
// closing the window takes back everything, the Cost page and an added resource included. A
// refusal during OK is shown and the dialog stays open with nothing of that OK left behind; a
// later OK can still commit. While updates are locked the dialog is read-only.

#include "widgets/KvtModalDialog.h"

#include <functional>
#include <memory>

class CTabWidget;
class CUndoStackTransaction;
class IDocument;
class IRateGroup;
class IResource;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

class CResourceInformationDlg : public CKvtModalDialog {
    Q_OBJECT

public:
    // Page indices of the main tab widget.
    enum Page { GeneralPage = 0, CostPage = 1, NotesPage = 2 };

    CResourceInformationDlg(QWidget *parent, IDocument *document, int resourceNumber);
    ~CResourceInformationDlg() override;

    void accept() override;

    // The main tab widget (pages as in Page); a caller may pick the page before exec.
    QTabWidget *tabWidget() const { return m_tabWidget; }

    // Asks for a rate group's name (title "Add Rate Group" or "Rename Rate Group"); true on OK.
    // The default shows the name dialog; tests install an answering one (empty: the default).
    using NamePrompt = std::function<bool(QWidget *parent, const QString &title, QString &name)>;
    static void setNamePrompt(NamePrompt prompt);
    // Runs the Change Working Time dialog for a calendar. Until one is installed the button is
    // disabled.
    using CalendarDialogRunner = std::function<void(IDocument *document, QWidget *parent, int calendarId)>;
    static void setCalendarDialogRunner(CalendarDialogRunner runner);

    // The page shown when the last dialog closed; the next one opens on it.
    static int lastPageIndex();
    static void setLastPageIndex(int page);

public slots:
    void on_pushButtonChangeWorkingTime_clicked();
    void onRateGroupTabChanged();
    void onRateGroupContextMenu(QWidget *page, const QPoint &position);
    void onSetDefaultRateGroup();
    void onRenameRateGroup();
    void on_addRateGroupButton_clicked();
    void on_deleteRateGroupButton_clicked();

private:
    void buildForm();
    void loadResource();
    void buildRateGroupTabs();
    QWidget *createRateGroupTab(IRateGroup *group);
    IRateGroup *rateGroupOfTab(QWidget *page = nullptr) const;
    QString rateGroupTabTitle(IRateGroup *group) const;
    void updateRateGroupTabTitles();
    void setReadOnly();
    IResource *resource() const;
    // Runs an edit inside the transaction; a refusal is shown and leaves nothing behind.
    bool runEdit(const std::function<void()> &edit);

    IDocument *m_document;  // not owned
    int m_number;
    bool m_readOnly = false;
    std::unique_ptr<CUndoStackTransaction> m_transaction;

    QLineEdit *m_nameEditor = nullptr;
    QTabWidget *m_tabWidget = nullptr;
    QComboBox *m_typeEditor = nullptr;
    QLineEdit *m_initialsEditor = nullptr;
    QLineEdit *m_groupEditor = nullptr;
    QComboBox *m_calendarEditor = nullptr;
    QLineEdit *m_maxUnitsEditor = nullptr;
    QLineEdit *m_codeEditor = nullptr;
    QPushButton *m_changeWorkingTime = nullptr;
    QToolButton *m_addRateGroup = nullptr;
    QToolButton *m_deleteRateGroup = nullptr;
    CTabWidget *m_rateGroupsTabWidget = nullptr;
    QPlainTextEdit *m_notesEditor = nullptr;
    QPushButton *m_okButton = nullptr;
};
