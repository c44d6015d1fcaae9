#pragma once
// CBaseUsageView: the usage sheet, the left half of the task usage and resource usage view groups:
// an outline sheet of tasks or resources with their assignment rows beneath them, beside the
// time-phased grid (CBaseUsageTimesView). It keeps two object selections in step with the other
// views of the document (its own object type, and the other type through a synchronizator), offers
// the view commands (scroll to task, zoom, go to, task information and notes, show and hide
// subtasks), keeps its rows as tall as the grid's bands and prints itself and the grid as one
// printout. The sheet has no vertical scroll bar: it is scrolled through the grid.

#include "views/framework/ITableView.h"
#include "views/framework/ObjectsView.h"
#include "views/sheet/table/BaseTableViewWithOutline.h"
#include "views/timephased/IUsageModelInterface.h"

#include <QItemSelection>

#include <memory>
#include <vector>

class CBaseUsageModel;
class CBaseUsageTimesView;
class IProject;
class ITask;

class CBaseUsageView : public CBaseTableViewWithOutline,
                       public CObjectsViewWithMultiSel,
                       public ITableView,
                       public IUsageModelInterface {
    Q_OBJECT
    Q_INTERFACES(IObjectsDisplay IObjectsView ITableView IUsageModelInterface)

public:
    // The other object type's selection, kept for the view: offered selections go to the view.
    class CSecondarySelectionSynchronizator : public CObjectsViewWithMultiSel {
    public:
        CSecondarySelectionSynchronizator(CBaseUsageView *view, int objectType)
            : m_view(view), m_objectType(objectType) {}
        int getObjectsType() const override { return m_objectType; }
        bool isViewVisible() override { return m_view && m_view->isVisible(); }
        void setSelection(const ObjectsSelection &selection) override {
            if (isSameSelection(selection))
                return;
            clearSelection();
            for (const DBOID &number : selection)
                addToSelection(number);
            if (m_view)
                m_view->onSecondarySelection(selection);
        }

    private:
        CBaseUsageView *m_view;
        int m_objectType;
    };

    CBaseUsageView(QWidget *parent, int primaryType, int secondaryType);
    ~CBaseUsageView() override;

    virtual bool isTaskUsage() const = 0;
    // Selects the rows that a selection of the other object type names.
    virtual void onSecondarySelection(const ObjectsSelection &selection) = 0;
    // The user's row selection passed on: rows of the view's own objects (tasks in task usage,
    // resources in resource usage) go into its selection, assignment rows select their other
    // object in the other views.
    virtual void onSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    virtual void expandAll(bool expand) = 0;
    // The sheet's model as a usage model; null before the view was bound.
    virtual CBaseUsageModel *usageModel() const = 0;

    CBaseUsageTimesView *companion() const { return m_companion; }
    CSecondarySelectionSynchronizator *synchronizator() const { return m_synchronizator.get(); }
    IProject *project() const;
    // Rows of height h (25 x shown detail kinds); called by the grid.
    void setRowHeight(int height);
    // Selects the rows of kind whose task (resource) number is in the selection.
    void selectRowsOfTasks(const ObjectsSelection &selection, int kind);
    void selectRowsOfResources(const ObjectsSelection &selection, int kind);

    // --- CBaseTableView -----------------------------------------------------------------------------
    CBaseProxyModel *createProxyModel() override { return nullptr; }
    QStringList getContextMenuCommands() override;
    void showVerticalScrollBar(bool) override;
    void onInitView() override;
    void restoreViewState() override;
    void collectNotes(NotesList &notes) override;
    int getObjectsType() const override { return m_primaryType; }
    bool isViewVisible() override { return isVisible(); }

    // --- IView ----------------------------------------------------------------------------------------
    // Prints as a whole (with its grid) and has cells that can be formatted.
    bool isKindOf(int kind) override { return kind == PrintableViewKind || kind == FormattableCellsViewKind; }
    void setCompanionView(QWidget *companion) override;
    QWidget *getFocusWidget() override { return viewport(); }
    void selectObject(int) override {}

    // --- IBaseTableView / ITableView ------------------------------------------------------------------
    bool isEmptyRow(int row) override;
    int hiddenObjectCount() override { return 0; }
    QHeaderView *verticalHeader() const override { return CBaseTableViewWithOutline::verticalHeader(); }
    QSortFilterProxyModel *proxyModel() override { return nullptr; }
    QScrollBar *verticalScrollBar() const override { return CBaseTableViewWithOutline::verticalScrollBar(); }
    void appendRow() override { appendEmptyRow(); }
    int rowCount() override;
    const DBOID &objectIdOfRow(int row) override { return rowObjectId(row); }
    int sourceRow(int row) override { return row; }
    int rowHeight(int row, bool isLogical) override;

    // --- IUsageModelInterface ----------------------------------------------------------------------
    const DBOID &rowObjectId(int row) override;
    int rowKind(int row) override;

    // --- printing: the sheet's pages, then the grid's period columns to their right ----------------
    bool checkPrintable() override;
    void setScaling(const CPageScaling &scaling) override;
    void setPageRect(const QRect &rect) override;
    void createPrintCache(IProgress *progress) override;
    void releasePrintCache() override;
    bool isPrintCacheEmpty() override;
    QSize printSize() override;
    // The printout covers the plan's dates unless a range is chosen.
    QDate defaultDateFrom() override;
    QDate defaultDateTo() override;
    bool usesDateRange() override;
    // Sheet pages across; whether the grid's first columns share the sheet's last page across.
    int sheetPagesAcross() const { return m_print ? m_print->sheetPages : 0; }
    bool gridSharesLastSheetPage() const { return m_print && m_print->shared; }

signals:
    void ShowHideRow(int row, bool hide);

public slots:
    void OnSelect(const QItemSelection &selected, const QItemSelection &deselected);
    void OnBeforeViewDestroy();
    void OnShowHideRow(int row, bool hide);
    void OnTaskInformation();
    void OnTaskNotes();
    void OnScrollToTask();
    void OnZoomIn();
    void OnZoomOut();
    void OnGoTo();
    void CollapseAction() { expandAll(false); }
    void ExpandAction() { expandAll(true); }
    bool isTaskDialogAvailable();
    bool isGoToAvailable();

protected:
    // Pulls both selections from the project when the sheet is shown.
    void syncOnShow();
    // The task of the first selected row (a task row), for the task dialogs.
    int selectedTaskNumber();

    void computePageGrid(const QSize &pageSize, const CPageScaling &scaling, QList<QSize> &pages, int &columns) override;
    void paintGridPage(int row, int column, QPainter *painter, const QRect &pageRect) override;
    // Sheet pages are printed; a grid page only when one of its rows has a value.
    bool isGridPagePrinted(int row, int column) override;

private:
    // How the grid's columns follow the sheet's pages across.
    struct PrintLayout {
        int sheetPages = 0;                     // S
        bool shared = false;                    // the first grid part sits on the sheet's last page
        double sharedLeft = 0;                  // where it starts there, scaled
        QList<QPair<int, int>> gridParts;       // first and last grid column of each part
        // By page row, then grid part: whether a row of that page row has a value in the part's
        // periods. A grid page without one is left out.
        std::vector<std::vector<bool>> partHasValues;
        bool anyValues() const {
            for (const std::vector<bool> &row : partHasValues)
                for (bool part : row)
                    if (part)
                        return true;
            return false;
        }
    };
    // Fills the layout's partHasValues for the page rows of the page size (the legend taken off).
    void findPartsWithValues(PrintLayout &layout, const QSize &pageSize, double scale);
    PrintLayout computePrintLayout(int pageWidth, int pageHeight, const CPageScaling &scaling);
    // The project summary task, whose dates the printout covers; null without a project.
    ITask *printedSummaryTask();
    // The sheet rows (logical) printed on page row i.
    QList<int> sheetRowsOfPageRow(int pageRow, const QSize &pageSize, const CPageScaling &scaling);
    // beginPrinting and endPrinting pass on to the grid.
public:
    void beginPrinting() override;
    void endPrinting() override;

private:
    void selectRows(const ObjectsSelection &selection, int kind, bool tasks);
    void runTaskDialog(bool notesPage);

    int m_primaryType;
    int m_secondaryType;
    CBaseUsageTimesView *m_companion = nullptr;  // not owned
    std::unique_ptr<CSecondarySelectionSynchronizator> m_synchronizator;
    bool m_registered = false;
    std::unique_ptr<PrintLayout> m_print;  // from computing the page grid to releasing the cache
};
