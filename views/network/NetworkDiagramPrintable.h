#pragma once
// CNetworkDiagramPrintable: how both network diagrams print. The printed area is the rectangle of
// all boxes and links at the view's zoom; it is cut into pages of the page size after scaling,
// each page keeping an 80-pixel band at its bottom for the legend of the diagram's default box
// styles when the legend is printed; the notes of the tasks that have a box follow as extra pages.
// Page edges move back to the start of a box they would cut, and pages without a box are left
// out. Pages are cut from the scene itself, so printing never scrolls the view, and print no
// selection.

#include "print/PrintableView.h"

#include <QPicture>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <memory>
#include <utility>
#include <vector>

class CNetWorkTaskSceneEx;
class CNetworkDiagramRenderInfo;
class IDocument;
class QGraphicsView;

class CNetworkDiagramPrintable : public CPrintableView {
public:
    static constexpr int kLegendHeight = 80;
    static constexpr double kStripGap = 20;  // printed pixels between strips on one page

    CNetworkDiagramPrintable();
    ~CNetworkDiagramPrintable() override;

    // Where the page columns and rows start, in printed pixels from the area's top-left.
    struct PageStarts {
        std::vector<double> x;
        std::vector<double> y;
    };
    // The page grid of a printed area: rows x columns entries of (page width, usable height),
    // usable height being the page height less the legend band; none when the area is invalid or
    // the page width or usable height is not positive. boxes (relative to the area's top-left, at
    // the area's units) keep page edges off them; starts, when given, receives the page starts.
    static void pageGrid(const QRect &area, const QSize &pageSize, double scale, int legendHeight, QList<QSize> &pages,
                         int &columns, const QList<QRectF> &boxes = {}, PageStarts *starts = nullptr);
    // Columns of the legend for a number of styles: three styles a column, at least one.
    static int legendColumnCount(int styles) { return styles <= 3 ? 1 : (styles + 2) / 3; }
    // The legend of the styles, for a legend width (page width / scale): ceil(n / 3) columns of
    // up to three styles, each a caption and a sample box in the style.
    static void paintLegend(QPicture &picture, const QList<CNetworkDiagramRenderInfo *> &styles, double legendWidth,
                            int leftMargin, int topMargin);

    // The rectangle of all shown boxes and links at the view's zoom (scene units times the zoom).
    QRect contentRectInView() const;
    QPoint printOrigin() const { return m_printOrigin; }
    // The page starts of the page grid last computed.
    const PageStarts &pageStarts() const { return m_starts; }

    // A part of the page grid put on a printed page: its grid row and column and where its
    // top-left goes on the page (printed pixels).
    struct Piece {
        int row = 0;
        int column = 0;
        QPointF at;
        // The printed part of it (printed pixels from the part's top-left); empty for all of it.
        QRectF source;
    };
    // Packs the parts that hold a box onto pages: a diagram no more than half a page tall (or
    // wide) is printed in strips, as many to a page as fit, one below (or beside) the other with
    // a gap; otherwise each part has a page of its own. heights and widths are the parts' sizes
    // in printed pixels, hasBox tells the parts (row by row) that hold a box. Empty when nothing
    // is packed.
    static std::vector<std::vector<Piece>> packPieces(const std::vector<double> &widths,
                                                       const std::vector<double> &heights,
                                                       const std::vector<bool> &hasBox, const QSize &usable,
                                                       double gap);
    // Packs the parts that hold a box onto pages as shelves: each part cut down to its boxes
    // (rectangles relative to the part's top-left, in printed pixels, one list per part row by
    // row), put beside the previous one while it fits across, else below it, else on the next
    // page, with a gap between them. Empty when that saves no page over one page a part.
    static std::vector<std::vector<Piece>> packBoxParts(const std::vector<QRectF> &content, std::size_t columns,
                                                        const QSize &usable, double gap);
    // The pages the packing made (empty when every part has a page of its own).
    const std::vector<std::vector<Piece>> &packedPages() const { return m_packed; }
    const QPicture *legendPicture() const { return m_legendPicture.get(); }

    // IPrintable
    bool isTallerThanWide() override;
    QString title() override;
    void createPrintCache(IProgress *progress) override;
    void releasePrintCache() override;
    bool isPrintCacheEmpty() override { return true; }
    // Throws "There is no data for you to print" for a diagram without boxes.
    bool checkPrintable() override;
    void beginPrinting() override;
    void endPrinting() override;

    // IPrintableView
    bool hasLegend() override { return true; }
    bool hasNotes() override { return true; }
    QDate defaultDateFrom() override { return {}; }
    QDate defaultDateTo() override { return {}; }
    bool usesDateRange() override { return false; }

protected:
    virtual CNetWorkTaskSceneEx *printScene() const = 0;
    virtual QGraphicsView *printGraphicsView() const = 0;
    virtual IDocument *printDocument() const = 0;
    virtual QUuid printViewId() const = 0;

    void computeDatedPageGrid(const QSize &pageSize, const CPageScaling &scaling, const QDate &from, const QDate &to,
                              QList<QSize> &pages, int &columns) override;
    void computePageGrid(const QSize &pageSize, const CPageScaling &scaling, QList<QSize> &pages, int &columns) override;
    void paintGridPage(int row, int column, QPainter *painter, const QRect &pageRect) override;
    // A page without any box is not printed.
    bool isGridPagePrinted(int row, int column) override;
    void collectNotes(NotesList &notes) override;

private:
    double zoomFactor() const;
    bool legendShown() { return printLegend() && hasLegend(); }
    // The shown boxes at the view's zoom, relative to the printed area's top-left.
    QList<QRectF> boxesInArea(const QRect &area) const;

    QPoint m_printOrigin;                      // top-left of the printed area while printing
    std::unique_ptr<QPicture> m_legendPicture; // built by createPrintCache
    PageStarts m_starts;                       // of the page grid last computed
    std::vector<bool> m_pageHasBox;            // row by row, of that grid
    std::vector<std::vector<Piece>> m_packed;  // the printed pages when the grid was packed
    QSizeF m_printedSize;                      // the printed area in printed pixels, when packed

    // The extent (start, length) of a part of the grid along one direction, in printed pixels.
    static std::pair<double, double> partExtent(const std::vector<double> &starts, int index, int page);
    // Paints one part of the grid with its top-left at the painter's origin.
    void paintPart(int row, int column, QPainter *painter, int printableWidth, int printableHeight);
};
