#pragma once
// CBaseTableViewPrintable: the lowest level of the table views; it makes a sheet printable. Pages
// are addressed by page row and page column and run row by row. Rows and columns are never cut:
// one that does not fit starts the next page. The column header is repeated on every page, the
// row header printed on the pages of page column 0 only. Empty (object-less) rows keep their
// height but stay blank; hidden rows take no space.
//
// A print run builds every page once into the print cache: the rows and columns of the page and
// a QPicture of its grid lines and header texts, so that painting a page (preview repaints and
// printing) replays the picture and only paints the cells.

#include "print/PrintableView.h"
#include "views/framework/ITableInterfaces.h"

#include <QHash>
#include <QPicture>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <memory>
#include <vector>

class CBaseTableViewPrintable : public QTableView, public CPrintableView, public IBaseTableView {
    Q_OBJECT
    Q_INTERFACES(IBase IPrintable IPrintableView)

public:
    // One printed page.
    struct _pageInfo {
        QHash<int, QPair<int, int>> rowMap;     // visual row -> (logical row, unscaled height)
        QHash<int, QPair<int, int>> columnMap;  // visual column -> (logical column, unscaled width)
        QList<int> rows;                        // visual rows, ascending
        QList<int> columns;                     // visual columns, ascending
        QPicture picture;                       // grid lines and header texts, recorded once
        int pageRow = 0;
        int pageColumn = 0;
        double contentWidth = -1.0;   // scaled x where the last column ends
        double contentHeight = -1.0;  // scaled y where the last row ends

        int logicalRow(int visual) const { return rowMap.value(visual, {-1, 0}).first; }
        int rowHeight(int visual) const { return rowMap.value(visual, {-1, 0}).second; }
        int logicalColumn(int visual) const { return columnMap.value(visual, {-1, 0}).first; }
        int columnWidth(int visual) const { return columnMap.value(visual, {-1, 0}).second; }
    };

    // The print cache: the item style options every cell is painted with, and the pages built.
    struct _cacheData {
        QStyleOptionViewItem options;
        std::vector<std::unique_ptr<_pageInfo>> pages;  // in the order they were built
    };

    explicit CBaseTableViewPrintable(QWidget *parent = nullptr);
    ~CBaseTableViewPrintable() override;

    // --- table-level operations (virtual) ---------------------------------------------------------
    // Height kept free at the bottom of each page for a legend.
    virtual int printLegendHeight() { return 0; }
    // The largest visual index among the shown columns; -1 when none (cached).
    virtual int lastPrintColumn();
    // The largest visual row among the rows that are shown and not empty; -1 when none (cached).
    virtual int lastPrintRow();
    // Paints the column titles of a page from x, in a band of headerHeight.
    virtual void paintHeaderTitles(QPainter *painter, const _pageInfo &page, int x, int headerHeight);
    // The size of the whole table for printing.
    virtual QSize printSize();
    // Paints a page from the print cache; used is set to the size painted.
    virtual void paintPrintPage(int pageRow, int pageColumn, QPainter *painter, QSize *used);
    // The logical row at a visual row and back; -1 when there is none.
    virtual int logicalRow(int visualRow) const;
    virtual int visualRow(int logicalRow) const;

    // --- page counting and fit checks, also used by other views -----------------------------------
    int horizontalPagesCount(const CPageScaling &scaling, int pageWidth, bool withoutRowHeader, int firstColumn);
    int verticalPagesCount(const CPageScaling &scaling, int pageHeight, int firstRow);
    bool columnsFitPage(int pageWidth);
    bool rowsFitPage(int pageHeight);
    static _pageInfo *findPageInfo(int pageRow, int pageColumn, const _cacheData *cache);
    static QSize pageContentSize(const _pageInfo &page);
    // The print cache; null when none.
    const _cacheData *printCache() const { return m_cache.get(); }

    // --- IPrintable / IPrintableView ----------------------------------------------------------------
    void setScaling(const CPageScaling &scaling) override;
    void setPageRect(const QRect &rect) override;
    QString title() override;
    bool isTallerThanWide() override { return false; }
    void createPrintCache(IProgress *progress) override;
    void releasePrintCache() override { m_cache.reset(); }
    bool isPrintCacheEmpty() override { return !m_cache || m_cache->pages.empty(); }
    // True, or throws the translated message why the table cannot be printed.
    bool checkPrintable() override;
    void beginPrinting() override;
    void endPrinting() override;
    QDate defaultDateFrom() override { return {}; }
    QDate defaultDateTo() override { return {}; }
    bool usesDateRange() override { return false; }

    // --- IBaseTableView ---------------------------------------------------------------------------
    int rowCount() override;
    bool isEmptyRow(int) override { return true; }

    // The width a column prints with: its width on screen, widened so that its widest cell text
    // prints whole, but to no more than half the page (cached until the model, the scaling or the
    // page changes).
    int printColumnWidth(int column);

    // Row header width and column header height as printed (0 for a hidden header).
    int printRowHeaderWidth() const;
    int printColumnHeaderHeight() const;

public slots:
    // Forgets the last print row and column.
    void onModelStateIsChanged();

protected:
    void computeDatedPageGrid(const QSize &pageSize, const CPageScaling &scaling, const QDate &, const QDate &,
                              QList<QSize> &pages, int &columns) override;
    void computePageGrid(const QSize &pageSize, const CPageScaling &scaling, QList<QSize> &pages, int &columns) override;
    void paintGridPage(int row, int column, QPainter *painter, const QRect &pageRect) override;

    // Builds one page into the cache; null when the page has no rows or columns left.
    _pageInfo *buildPageInfo(int pageRow, int pageColumn, const QSize &pageSize, int lastRow, int lastColumn,
                             _cacheData &cache, double scale);
    // Records the page's grid lines and header texts.
    void recordPicture(_pageInfo &page, double scale);
    // The page height left for rows and the header: the legend's height taken off when printed.
    int legendHeightUsed();

private:
    int m_lastPrintRow = NotComputed;     // the cached lastPrintRow()
    int m_lastPrintColumn = NotComputed;  // the cached lastPrintColumn()
    QHash<int, int> m_printWidths;        // the cached printColumnWidth() by logical column
    static constexpr int NotComputed = -2;
    std::unique_ptr<_cacheData> m_cache;
};
