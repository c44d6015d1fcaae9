#pragma once
// CBaseTableView: the common base of every sheet. It binds itself to a document (initView),
// creates its table model and proxy through the hooks createModel and createProxyModel, registers
// the edit commands the main window routes to the active view, offers cell formatting, find and
// replace, hyperlinks, row insertion and deletion, drag and drop hooks, and stores its layout in
// the document's View_Settings row (saveViewState, restoreViewState).
//
// A sheet derives from it (or from CBaseTableViewWithOutline), fills in createModel,
// createProxyModel (null: no proxy), getViewClassId and selectObject, and overrides the hooks it
// needs (isEmptyRow, insertRows, deleteRows, drag and drop, ...). The models belong to the sheet;
// the view keeps plain pointers.

#include "storage/SqlTypes.h"
#include "ui/CmdUITargetImpl.h"
#include "ui/FindReplaceSettings.h"
#include "views/framework/Scrollable.h"
#include "views/sheet/table/BaseTableViewWithExtVHdr.h"
#include "widgets/EditorTouchWatch.h"
#include "widgets/SecondClickWait.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QSet>

#include <functional>
#include <map>
#include <memory>

class CBaseProxyModel;
class CBaseTableModel;
class CBaseTableViewHeader;
class QMenu;
class QMimeData;

class CBaseTableView : public CBaseTableViewWithExtVHdr,
                       public CScrollable,
                       public ICmdUITargetImpl,
                       public ITableCellFormatSupport,
                       public ITableRowInsert {
    Q_OBJECT
    Q_INTERFACES(IView ICmdUITarget IScrollable ITableCellFormatSupport ITableRowInsert)

public:
    using CBaseTableViewWithExtVHdr::edit;  // edit(index), beside the trigger override below
    // Column types the view knows by number.
    enum ColumnTypes {
        IndicatorsColumn = 2,
        NameColumn = 3,
        HyperlinkColumn = 13,
        AddressColumn = 14,
        SubAddressColumn = 15,
        StartColumn = 22,
        FinishColumn = 23,
        DurationColumn = 24,
        EmailColumn = 0x2006,
    };

    explicit CBaseTableView(QWidget *parent = nullptr);
    ~CBaseTableView() override;

    // Binds the view to the main window and the document; called once right after construction.
    void initView(IMainFrame *frame, IDocument *document);

    IMainFrame *mainFrame() const { return m_frame; }
    IDocument *document() const { return m_document; }
    CBaseTableModel *tableModel() const { return m_tableModel; }
    CBaseProxyModel *proxyModel() const { return m_proxyModel; }
    CBaseTableViewHeader *columnHeader() const;
    QMenu *contextMenu() const { return m_contextMenu.get(); }
    CFindReplaceSettings &findSettings() { return m_findSettings; }
    QSet<qint32> &hiddenObjectKeys() { return m_hiddenObjects; }
    bool wholeRowsCopied() const { return m_wholeRowsCopied; }
    void setWholeRowsCopied(bool on) { m_wholeRowsCopied = on; }

    void setModel(QAbstractItemModel *model) override;
    // The open cell editor, null when none is open.
    QWidget *openCellEditor() const;
    // Before a structure edit (rows inserted, deleted, moved, pasted, undone): the open cell
    // editor writes its text into its own cell and closes, and every waiting cell edit is written.
    void finishCellEditing();

    void setHeaderMenuFlags(int flags);
    // The valid indexes whose column is shown and whose row has a visual row.
    QModelIndexList visibleSelectedIndexes(const QModelIndexList &indexes) const;
    // Whether the column (a view column, mapped to the source column) shows the indicators.
    bool isIndicatorsColumn(int column) const;
    // The model's insertRows(rowCount(), 1).
    void appendEmptyRow();
    // The column type of a view index (mapped through the proxy); 0 when none.
    int columnTypeOf(const QModelIndex &index) const;
    // The source column of a view column.
    int sourceColumn(int column) const;

    // --- hooks of the sheets (virtual) ------------------------------------------------------------
    virtual void initDefaultColumnWidths();
    // Gives the shown columns of the listed field types their widths, each at least as wide as
    // the column's title so that no heading is cut.
    void setFieldColumnWidths(const std::map<int, int> &widths);
    // Widens every shown column that is narrower than its title.
    void fitColumnsToTitles();
    // The width a column's title needs in the header.
    int titleWidth(int column) const;
    // Widens the shown columns whose texts in the first rows do not fit (never narrows one); a
    // column the user sized keeps its width.
    void fitColumnsToTexts();
    // The first widths of the columns: the sheet's defaults (remembered), then fitColumnsToTexts.
    // The fit runs again once the events of the moment are done whenever a column comes into view
    // or the rows change.
    void initColumnWidths();
    // Whether the user sized the (view) column by dragging its header's edge; kept with the view
    // state by column type.
    bool isColumnSizedByUser(int column) const;
    const QSet<qint32> &userSizedColumnTypes() const { return m_userSizedColumns; }
    virtual QStringList getContextMenuCommands();
    virtual void onInitView() {}
    virtual void onStorageTablesModified(const ChangedTablesMap &) {}
    virtual void onProjectTablesModified(const ChangedTablesMap &) {}
    // The source rows a project change touches when it changes only cells of existing rows (no
    // row added, removed or reordered); false when the whole sheet must be refreshed.
    virtual bool sourceRowsOfCellChanges(const ChangedTablesMap &, QList<int> &) { return false; }
    // Whether a change leaves the rows, their order and their filter as they are (the cells are
    // refreshed, the proxy is not sorted and filtered again).
    virtual bool changesKeepRowOrder(const ChangedTablesMap &) { return false; }
    virtual void onRowDoubleClicked(const QModelIndex &) {}
    virtual void deleteRows(const QModelIndexList &) {}
    virtual QString currentHyperlink() { return QString(); }
    virtual void setCurrentHyperlink(const QString &) {}
    virtual bool canStartDrag() { return false; }
    // Whether a left drag that starts on a selected cell drags the selection without Alt held
    // (elsewhere the left drag extends the selection).
    virtual bool dragsSelectionWithoutAlt() { return false; }
    // Runs a drag out of a sheet; QDrag::exec unless a test installs another (it then owns data).
    using DragRunner = std::function<void(QWidget *source, QMimeData *data, const QPixmap &pixmap)>;
    static void setDragRunner(DragRunner runner);
    virtual bool acceptsDrops() { return false; }
    virtual QMimeData *createMimeData();
    virtual bool fillMimeData(const QModelIndexList &, QMimeData *, QPixmap *) { return false; }
    virtual bool canDropData(const QMimeData *, const QPoint &) { return false; }
    virtual void dropData(const QMimeData *, const QPoint &) {}
    virtual QCursor cursorForIndex(const QModelIndex &index, const QPoint &position);
    virtual QAbstractItemDelegate *createDelegate();
    virtual CBaseTableModel *createModel() = 0;
    virtual CBaseProxyModel *createProxyModel() = 0;

    // --- View_Settings ----------------------------------------------------------------------------
    // Inserts the view class's row; throws CSqlException when it exists already.
    void insertViewSettingsRow();
    // The view state stream (hidden objects, find settings, cell formats, column formats, proxy).
    QByteArray viewStateBlob() const;
    // Reads it back; damaged or short data keeps what was not read. True when the stream listed
    // the columns the user sized (streams of earlier builds do not).
    bool readViewStateBlob(const QByteArray &blob);

    // --- IView (getViewClassId and selectObject are the sheets') ----------------------------------
    bool isKindOf(int kind) override { return kind == FormattableCellsViewKind; }
    const QUuid &getCompanionViewId() override;
    bool isViewCreated() override { return true; }
    bool isViewReady() override { return true; }
    void setCompanionView(QWidget *) override {}
    QMenu *createMenu(int kind) override;
    void saveViewState() override;
    void restoreViewState() override;
    int preferredWidth() override { return -1; }
    QWidget *getFocusWidget() override { return viewport(); }

    // --- IScrollable -------------------------------------------------------------------------------
    bool linkScrollable(IScrollable *, int) override { return false; }
    void onLinkedScroll(IScrollable *source, int orientation, int value) override;
    void onLinkedScrollEnd(IScrollable *source, int orientation) override;
    void onLinkedRangeChanged(IScrollable *, int, int, int) override {}
    int scrollValue(int orientation) override;

    // --- ITableCellFormatSupport -------------------------------------------------------------------
    QAbstractItemModel *formatModel() override;
    QList<QModelIndex> selectedCells() override { return selectedIndexes(); }

    // --- ITableRowInsert ---------------------------------------------------------------------------
    bool insertRows(int, int) override { return false; }
    int logicalRow(int visualRow) const override { return CBaseTableViewWithExtVHdr::logicalRow(visualRow); }
    int visualRow(int logicalRow) const override { return CBaseTableViewWithExtVHdr::visualRow(logicalRow); }
    int logicalColumn(int visualColumn) const override;
    int visualColumn(int column) const override;
    bool canOverwriteRow(int row) const override;

    // --- IPrintable --------------------------------------------------------------------------------
    QString title() override;

    // The find and replace dialog; a test or the dialog's folder installs it. The runner gets the
    // view and its settings and runs the dialog modally. Without one the Find and Replace
    // commands are disabled (isFindReplaceAvailable) and only set the settings' tab flag.
    using FindReplaceRunner = std::function<void(CBaseTableView &view, CFindReplaceSettings &settings)>;
    static void setFindReplaceRunner(FindReplaceRunner runner);
    static bool isFindReplaceInstalled();
    // Applies a chosen font (font role) or colour (background or foreground role) to the view's
    // selected cells; the main window installs the undoable form. Without one the values are set
    // on the cells directly.
    using FormatApplier = std::function<void(CBaseTableView &view, int role, const QVariant &value)>;
    static void setFormatApplier(FormatApplier applier);
    void applyCellFormat(int role, const QVariant &value);

signals:
    void OnUpdateDynamicMenus();
    void OnUpdateUIState();
    void OnViewModified();
    void OnUpdateAccompanyView();
    void OnTableSelectionChanged();

public slots:
    void selectAll() override;
    void showColumnSettings();
    void showCustomFieldsSettings();

private slots:
    bool isCustomFieldsSettingsEnabled();
    void onProjectBasePropertiesChanged(const QVariant &value, const QString &name);
    void onSetData(const QModelIndex &index);
    void onHorizontalScrollBarSliderMoved(int value);
    bool OnAcceptCopyCells();
    bool OnAcceptPasteCells();
    void OnDatabaseModifiedSlot(const ChangedTablesMap &changes);
    void OnProjectModifiedSlot(const ChangedTablesMap &changes);
    void OnSliderValueChanged(int value);
    void OnSelectAll();
    void OnCutCells();
    void OnCopyCells();
    void OnPaste();
    void OnInsert();
    void OnDelete();
    void onFind();
    void onReplace();
    bool isFindReplaceAvailable();
    void onVerticalScrollBarRangeChanged(int minimum, int maximum);
    void onFormatFont();
    void onFormatBackground();
    void onFormatForeground();
    void onInsertHyperlink();

protected slots:
    void onItemDblClicked(const QModelIndex &index);

protected slots:
    // An editor the user did not touch writes nothing, however it is left (CEditorTouchWatch).
    void commitData(QWidget *editor) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    // A click on the selected cell opens its editor once no double click follows; a key typed
    // in that wait opens the editor at once, with that key.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    // Whether the base checks accept the drag event's data.
    bool acceptsDropEvent(QDropEvent *event);
    // Starts a drag of the selection.
    void startDragOfSelection();
    // Delete with cells selected: formats cleared, values cleared except Start, Finish, Duration.
    void clearSelectedCells();
    // The refresh of the table model after the engine changed tables.
    void refreshTableModel();
    // Announces the changed cells of the source rows only; false when the proxy's order could
    // depend on them (a sorted sheet) or the rows are not known.
    bool refreshChangedRows(const ChangedTablesMap &changes);

private:
    void onColumnSizedByUser(int column);
    // One fitColumnsToTexts once the current events are done, however often it is asked for.
    void scheduleFitColumnsToTexts();
    void onColumnResized(int column, int oldWidth, int newWidth);
    // After a view state of an earlier build, which does not say which columns the user sized:
    // the shown columns whose restored widths differ from the sheet's defaults count as sized.
    void takeRestoredWidthsAsSized();
    void registerCommands();
    void runFindReplace(bool findTab);
    void applyColor(bool background);

    CBaseTableModel *m_tableModel = nullptr;   // the sheet's; null until bound
    CBaseProxyModel *m_proxyModel = nullptr;   // the sheet's; null without a proxy
    QSet<qint32> m_hiddenObjects;              // restored and written back as read
    IMainFrame *m_frame = nullptr;             // not owned
    IDocument *m_document = nullptr;           // not owned
    std::shared_ptr<QMenu> m_contextMenu;      // the cell context menu
    bool m_wholeRowsCopied = false;            // set by the copy command
    QPoint m_dragPressPosition;                // where the left button went down
    bool m_pressOnSelection = false;           // ... and whether on a cell selected before
    CFindReplaceSettings m_findSettings;       // the view's find and replace state
    QPersistentModelIndex m_returnedCell;      // an edit ended there with Return, not written yet
    CSecondClickWait m_secondClick;            // after a click on the selected cell
    CEditorTouchWatch m_touch;                 // whether the user touched the open editor
    QSet<qint32> m_userSizedColumns;           // column types whose width the user set
    QHash<int, int> m_defaultColumnWidths;     // column type -> the sheet's default width
    bool m_fitPending = false;                 // a scheduled fitColumnsToTexts has not run yet
};
