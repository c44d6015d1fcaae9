#pragma once
// CBaseUsageTimesView: the time-phased grid of a usage view group, to the right of its usage sheet
// (CBaseUsageView). One column per period, and for every sheet row one grid row of 25 pixels per
// shown detail kind: a sheet row of 25 x n pixels faces its band of n grid rows. The grid keeps
// itself aligned with the sheet (bands, hidden rows, vertical scrolling), zooms between time
// units, goes to a date, grows by a column when scrolled past either end, and refreshes when the
// engine reports a change (at once when visible, else when next shown). Its row header names the
// detail kinds and offers their menu (CUsageTimesViewVHeader).

#include "storage/SqlTypes.h"
#include "views/framework/IView.h"
#include "views/sheet/table/BaseTableViewWithExtVHdr.h"
#include "widgets/EditorTouchWatch.h"

#include <QDate>

class CBaseUsageTimesModel;
class CBaseUsageView;
class CUsageTimesViewVHeader;
class IDocument;
class IMainFrame;

class CBaseUsageTimesView : public CBaseTableViewWithExtVHdr, public IView {
    Q_OBJECT
    Q_INTERFACES(IBase IView)

public:
    static constexpr int RowHeight = 25;
    static constexpr int ColumnWidth = 65;

    explicit CBaseUsageTimesView(QWidget *parent = nullptr);
    ~CBaseUsageTimesView() override;

    // Binds the document and installs the row header; the concrete grids then create the model.
    virtual void initView(IMainFrame *frame, IDocument *document);

    QHeaderView *createVerticalHeader() override;
    int defaultRowHeight() override { return RowHeight; }
    int maxRowHeight() override { return RowHeight; }
    void showVerticalScrollBar(bool show) override;
    void showScrollTip(int value) override;
    int lastPrintRow() override;
    // Typing never searches the grid for a value: a key on a cell that takes no edit (the grey
    // ones) moves nothing.
    void keyboardSearch(const QString &) override {}

    // --- printing beside the sheet (CBaseUsageView prints both as one printout) ------------------------
    // A grid row prints empty when its sheet row is empty.
    bool isEmptyRow(int row) override;
    // The periods printed: the columns whose periods meet from..to (the whole grid for null dates).
    void setPrintDates(const QDate &from, const QDate &to);
    // The last visible column at or after first that still fits into width (unscaled by scale)
    // together with the row header when asked (and the row names when asked); -1 when not even
    // the first one fits.
    int lastColumnThatFits(int first, double width, bool withRowHeader, double scale, bool withNames = false);
    // The first visible printed column at or after column; -1 when none.
    int nextPrintColumn(int column);
    // Width of the columns first..last and the row header (and row names) when asked, scaled.
    double printedWidth(int first, int last, bool withRowHeader, double scale, bool withNames = false);
    // Paints the bands of the sheet rows (logical) with the columns first..last at the painter's
    // origin, scaled: the column titles, the sheet rows' names and the detail names when asked,
    // the lines and the cells. A page without the sheet beside it asks for the names.
    void paintPrintPart(QPainter *painter, const QList<int> &sheetRows, int first, int last, bool withRowHeader,
                        double scale, bool withNames = false);
    // Whether a band of the sheet rows (logical) shows a value other than zero in the columns
    // first..last.
    bool printPartHasValues(const QList<int> &sheetRows, int first, int last);
    // Width of the row names column on pages without the sheet (unscaled): the sheet's name
    // column, at most 200 pixels; 0 without a sheet.
    int printNamesWidth() const;

    CBaseUsageTimesModel *usageModel() const { return m_model; }
    CUsageTimesViewVHeader *detailHeader() const { return m_header; }
    CBaseUsageView *sheet() const { return m_sheet; }
    IDocument *document() const { return m_document; }
    bool refreshPending() const { return m_refreshPending; }

    // IView
    bool isKindOf(int kind) override { return kind == FormattableCellsViewKind; }
    bool isViewCreated() override { return true; }
    bool isViewReady() override { return true; }
    void setCompanionView(QWidget *companion) override;
    QMenu *createMenu(int) override { return nullptr; }
    void saveViewState() override;
    void restoreViewState() override;
    int preferredWidth() override { return -1; }
    QWidget *getFocusWidget() override { return viewport(); }
    void selectObject(int) override {}

public slots:
    void ZoomIn();
    void ZoomOut();
    void OnGoToDate(const QDate &date);
    void OnShowHideRow(int row, bool hide);
    void myHorizontalScrollBarActionTriggered(int action);
    void myVerticalScrollBarValueChanged(int value);
    void accompanyVerticalScrollBarValueChanged(int value);
    void OnHideShowSection(int kind, bool shown);
    void onHorizontaScrollBarSliderMoved(int value);
    void onProjectModified(const ChangedTablesMap &changes);

private slots:
    // The sheet's rows were listed again or grew: the grid's rows and hidden bands follow.
    void onSheetRowsChanged();

protected slots:
    // Writes the editor's value; a refused work edit is said in a message once the editor closed.
    // An editor the user did not touch writes nothing, however it is left (CEditorTouchWatch).
    void commitData(QWidget *editor) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;

protected:
    // Opens the cell's editor and follows whether the user touches it.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    // Installs the model built by the concrete grid, with its detail kinds offered in order.
    void setUsageModel(CBaseUsageTimesModel *model, const std::vector<std::pair<int, bool>> &details);
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // Sheet rows of 25 x n pixels and the grid bands of the sheet's hidden rows.
    void applyBands();
    // Grows the grid by one column (at the end, or in front with the start one period back).
    void addColumn(bool inFront);
    int shownCount() const;

    IDocument *m_document = nullptr;           // not owned
    CBaseUsageTimesModel *m_model = nullptr;   // child of the view
    CBaseUsageView *m_sheet = nullptr;         // the companion sheet; not owned
    int m_printFirst = 0;                      // printed columns (setPrintDates)
    int m_printLast = -1;                      // -1: to the grid's last column
    CUsageTimesViewVHeader *m_header = nullptr;  // child widget
    bool m_refreshPending = false;
    bool m_syncingScroll = false;              // inside one side's scroll following the other
    int m_bandTop = 0;                         // the last vertical scroll value, a band's start
    CEditorTouchWatch m_touch;                 // whether the user touched the open cell editor
};
