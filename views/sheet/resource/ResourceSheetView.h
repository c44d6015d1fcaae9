#pragma once
// CResourceSheetView: the resource sheet, one resource per row in the order of the resource
// numbers, with empty rows below the last one for typing new resources. It offers the named
// column tables, the resource filters and groupings (commands of its proxy), Insert and Delete as
// single undo steps, Go To, Resource Information and Notes, and dragging resources onto tasks. Its
// selection is the document's resource selection (objects type 1), kept in step with the other
// resource views.
//
// View rows are mapped through the proxy wherever a resource is meant, so a filtered or grouped
// sheet opens, deletes and drags the resources it shows.

#include "views/framework/ObjectsView.h"
#include "views/framework/SheetSelectionHelper.h"
#include "views/sheet/table/BaseTableView.h"

class CResourceSheetModel;
class CResourceSheetProxyModel;
class IResource;

class CResourceSheetView : public CBaseTableView, public CObjectsViewWithMultiSel, public CSheetSelectionHelper {
    Q_OBJECT
    Q_INTERFACES(IObjectsDisplay IObjectsView)

public:
    explicit CResourceSheetView(QWidget *parent = nullptr);
    ~CResourceSheetView() override;

    CResourceSheetModel *resourceModel() const { return m_model; }
    CResourceSheetProxyModel *resourceProxy() const { return m_proxy; }
    // The resource number a view row stands for (its source row + 1); -1 for no row.
    int resourceNumberAtRow(int viewRow) const;

    // --- CBaseTableView ----------------------------------------------------------------------------
    CBaseTableModel *createModel() override;
    CBaseProxyModel *createProxyModel() override;
    void onInitView() override;
    void initDefaultColumnWidths() override;
    QStringList getContextMenuCommands() override;
    QHeaderView *createVerticalHeader() override;
    void showScrollTip(int value) override;
    void onRowDoubleClicked(const QModelIndex &index) override;
    void deleteRows(const QModelIndexList &indexes) override;
    bool insertRows(int firstRow, int count) override;
    bool canStartDrag() override { return true; }
    // Resources are dragged onto tasks: a drag from a selected cell needs no Alt.
    bool dragsSelectionWithoutAlt() override { return true; }
    bool acceptsDrops() override { return false; }
    QMimeData *createMimeData() override;
    bool fillMimeData(const QModelIndexList &indexes, QMimeData *data, QPixmap *pixmap) override;

    // --- IBaseTableView: rows up to the last resource number -----------------------------------------
    int rowCount() override;
    bool isEmptyRow(int row) override;

    // --- IView ---------------------------------------------------------------------------------------
    const QUuid &getViewClassId() override;
    void selectObject(int resourceNumber) override;

    // --- CObjectsView --------------------------------------------------------------------------------
    int getObjectsType() const override { return ResourceObjects; }
    bool isViewVisible() override { return isVisible(); }
    void setSelection(const ObjectsSelection &selection) override { applySelection(selection); }

    // --- CSheetSelectionHelper -----------------------------------------------------------------------
    bool isSelectionActive() override;
    bool isSelectionEmpty() override { return getSelection().empty(); }
    int deselectObject(DBOID id) override { return CObjectsView::deselectObject(id); }
    void selectObject(DBOID id) override { addToSelection(id); }
    void clearObjects() override { CObjectsView::clearSelection(); }
    bool isSameSelection(const ObjectsSelection &set) override { return CObjectsView::isSameSelection(set); }
    QTableView *tableView() override { return this; }
    CScrollable *sheetView() override { return this; }
    IObjectsView *objectsView() override { return this; }
    int rowOfObject(DBOID id) override;
    DBOID objectIdOfLogicalRow(int row) override;
    IProject *selectionProject() override { return project(); }

    // --- CPrintableView ------------------------------------------------------------------------------
    void collectNotes(NotesList &notes) override;

public slots:
    void OnBeforeViewDestroy();
    void OnSelectResources(const QItemSelection &selected, const QItemSelection &deselected);
    void onGoTo();
    void onGoToResource(int number);
    void onResourceInformation();
    void onResourceNotes();
    // Whether the resource dialogs can open (a dialog launcher is installed).
    bool isResourceDialogAvailable();

protected:
    void showEvent(QShowEvent *event) override;

private:
    IProject *project() const;
    // The resource of a view row; null for an empty row.
    IResource *resourceAtViewRow(int viewRow) const;
    // Runs the resource information dialog for the number, on the notes page when asked.
    void openResourceDialog(int number, bool notesPage);

    CResourceSheetModel *m_model = nullptr;       // child of the view
    CResourceSheetProxyModel *m_proxy = nullptr;  // child of the view
    bool m_registered = false;                    // the objects view is registered with the project
};
