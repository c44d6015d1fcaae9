#pragma once
// CAssignResourceDialogEx: the modeless Assign Resources window of the main window. It lists the
// resources of the active document's project with their assignment state over the tasks selected
// in the document's task views, and assigns the selected resources to those tasks, removes them,
// replaces one by others (CReplaceResourceDialog), edits units and request/demand in place, adds a
// resource typed into a blank row and opens Resource Information on a double click. It follows the
// selection as a selection display of the project (object type 0, tasks).
//
// Lifetime: the main window owns it (through IAssignResourcesDialog), binds it with setDocument on
// every change of the active view, unbinds it (null) when the document's window closes, and calls
// detachProject before deleting it. The window keeps its engine in a QPointer and touches the
// document only while that engine lives.
//
// A batch (Assign, Remove, Replace) runs inside a busy guard with the engine's signals blocked;
// each assignment edit is its own undo step, and one change notice goes out at the end. An edit's
// exception is shown after the guard has given back the table, the cursor and the signals.

#include "dialogs/objects/IAssignResourcesDialog.h"
#include "model/DBOID.h"
#include "model/IObjectsDisplay.h"
#include "storage/SqlTypes.h"
#include "views/sheet/models/ResourceSheetBaseProxyModel.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>

class CAssignResourceTableModelEx;
class CReplaceResourceDialog;
class IProject;
class IResource;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;

class CAssignResourceDialogEx : public QDialog, public IObjectsDisplay, public IAssignResourcesDialog {
    Q_OBJECT
    Q_INTERFACES(IObjectsDisplay)

public:
    // The resource sheet's proxy with the window's order: resources on all followed tasks first,
    // then those on some, then the rest, each group in number order; blank rows last.
    class CAssignResDlgProxyModel : public CResourceSheetBaseProxyModel {
    public:
        explicit CAssignResDlgProxyModel(QObject *parent) : CResourceSheetBaseProxyModel(parent) {}
        void setSourceModel(QAbstractItemModel *model) override;
        // Sets the filter kind (0-4) and filters again.
        void setFilterKind(int kind);
        CAssignResourceTableModelEx *tableModel() const { return m_table; }

    protected:
        bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

    private:
        CAssignResourceTableModelEx *m_table = nullptr;  // the source as the window's table; else null
    };

    // Runs the Replace Resource dialog; QDialog::Accepted when a choice was made. Tests install
    // one that chooses without showing a window.
    using ReplaceRunner = std::function<int(CReplaceResourceDialog &)>;
    static void setReplaceRunner(ReplaceRunner runner);

    explicit CAssignResourceDialogEx(QWidget *parent);
    ~CAssignResourceDialogEx() override;

    // IAssignResourcesDialog
    QDialog *dialog() override { return this; }
    void setDocument(IDocument *document, IObjectsView *view) override;
    void detachProject() override;

    // IObjectsDisplay
    int getObjectsType() const override { return 0; }
    void syncSelectionFrom(const IObjectsView *view) override;

    void setVisible(bool visible) override;
    void done(int result) override;

    // The bound document while its engine lives; else null.
    IDocument *document() const;
    bool isSelectionPending() const { return m_pendingSelection; }
    CAssignResourceTableModelEx *tableModel() const { return m_model; }
    CAssignResDlgProxyModel *proxyModel() const { return m_proxy; }
    QTableView *resourcesView() const { return m_resources; }
    QLabel *tasksLabel() const { return m_tasks; }
    QCheckBox *filterCheck() const { return m_useFilter; }
    QComboBox *filterCombo() const { return m_filter; }
    QPushButton *assignButton() const { return m_assign; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *replaceButton() const { return m_replace; }
    QGroupBox *resourcesBox() const { return m_box; }
    // The identifiers of the resources of the selected rows, in row order.
    QList<DBOID> selectedResources() const;

private slots:
    void onActiveProjectModified(const ChangedTablesMap &tables);
    void onFilterChanged(int index);
    void onFilterChecked();
    void onAssignClicked();
    void onRemoveClicked();
    void onReplaceClicked();
    void onHelpClicked();
    void onSelectionChanged();
    void onDoubleClicked(const QModelIndex &index);
    void onEngineDestroyed();

private:
    void buildForm();
    IProject *project() const;
    // The view whose selection the window takes: the one the project registered for tasks, else
    // the view last handed to setDocument while it lives.
    const IObjectsView *selectionSource() const;
    void updateTasksLabel();
    void enableButtons(bool assign, bool remove);
    // Runs one batch: plan and carry out inside the busy guard, then one change notice when the
    // batch changed something, the exception (if any) shown last.
    void runBatch(const std::function<bool()> &batch);

    QLabel *m_tasks = nullptr;
    QCheckBox *m_useFilter = nullptr;
    QComboBox *m_filter = nullptr;
    QGroupBox *m_box = nullptr;
    QTableView *m_resources = nullptr;
    QPushButton *m_assign = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_replace = nullptr;
    QDialogButtonBox *m_close = nullptr;
    QDialogButtonBox *m_help = nullptr;
    QLabel *m_hint = nullptr;

    IDocument *m_document = nullptr;        // not owned; used only while m_engine lives
    QPointer<QObject> m_engine;             // the document's engine
    QMetaObject::Connection m_engineChanged; // the engine's change notice to onActiveProjectModified
    QMetaObject::Connection m_engineGone;    // the engine's destroyed() to onEngineDestroyed
    const IObjectsView *m_view = nullptr;   // the view last handed over; valid while m_viewObject lives
    QPointer<QObject> m_viewObject;         // that view as a QObject (null: none, or not a QObject)
    bool m_pendingSelection = true;         // a selection arrived while hidden
    CAssignResDlgProxyModel *m_proxy = nullptr;      // child of the dialog
    CAssignResourceTableModelEx *m_model = nullptr;  // child of the dialog
};
