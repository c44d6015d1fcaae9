/*
 * Lays the network diagram out on pages and paints them, with a legend strip and a list of task
 * notes. Scene units times the zoom give view pixels, and those times the print scale give printed
 * units, in which page starts and packed pieces are kept. computePageGrid fills the page starts,
 * the marks of pages that hold a box and the packed pages; painting reads them, so the grid must
 * be computed first and with the same scaling. beginPrinting must fix the origin before a page is
 * painted, and createPrintCache records the legend that paintGridPage replays.
 */
#include "views/network/NetworkDiagramPrintable.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "print/PageScaling.h"
#include "views/framework/ViewsDispatcher.h"
#include "views/network/NetworkDiagramRenderInfo.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkPageBreaks.h"
#include "views/network/NetworkTaskScene.h"
#include "views/network/SceneNeedleEx.h"
#include "widgets/NetworkBoxOutline.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsView>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {
// The rectangle of the shown boxes and connectors. The scene's own itemsBoundingRect sorts every
// item by stacking order first, which takes most of a second at 100,000 tasks; hidden boxes (of
// collapsed summaries) are not printed and do not widen the area.
QRectF shownItemsRect(const CNetWorkTaskSceneEx &scene) {
    // A null rectangle adds nothing to a union, so the result starts with the first shown item and
    // stays null when nothing is visible.
    QRectF rect;
    for (const CBaseNetworkGraphTaskItem *box : scene.boxes())
        if (box->isVisible())
            rect |= box->sceneBoundingRect();
    // A connector's extent from its geometry and pen: a stroke of every path would take ten
    // times the cost of all the boxes.
    for (const auto &needle : scene.connectors())
        if (needle->isVisible())
            rect |= needle->drawnRect().translated(needle->pos());
    return rect;
}
}  // namespace

CNetworkDiagramPrintable::CNetworkDiagramPrintable() = default;

CNetworkDiagramPrintable::~CNetworkDiagramPrintable() = default;

// The scene keeps its zoom in percent, so 150 gives 1.5. Without a scene the factor is 1, which
// leaves lengths unchanged.
double CNetworkDiagramPrintable::zoomFactor() const {
    CNetWorkTaskSceneEx *scene = printScene();
    return scene ? scene->zoom() / 100.0 : 1.0;
}

// Extent of the shown items in view pixels. It is a null rectangle without a scene or visible
// items, and pageGrid then lays out no pages.
QRect CNetworkDiagramPrintable::contentRectInView() const {
    CNetWorkTaskSceneEx *scene = printScene();
    if (!scene)
        return {};
    const QRectF items = shownItemsRect(*scene);
    if (items.isEmpty())
        return {};
    const double zoom = zoomFactor();
    // The corners as whole pixels at the zoom, independent of where the view is scrolled.
    const QPoint topLeft(int(std::floor(items.left() * zoom)), int(std::floor(items.top() * zoom)));
    const QPoint bottomRight(int(std::floor(items.right() * zoom)), int(std::floor(items.bottom() * zoom)));
    // A QRect built from two corners includes both of them: edges at 10.2 and 50.7 become 10 and
    // 50, and the width is 41, so the pixel holding the far edge is counted.
    return QRect(topLeft, bottomRight);
}

// Cuts the area into pages, listed row by row and all of one size, with the legend's height
// already taken off. The boxes must be at the view's zoom and relative to the area's top left. The
// outputs are reset first, so each early return means "no pages": an empty list, 0 columns and
// empty starts.
void CNetworkDiagramPrintable::pageGrid(const QRect &area, const QSize &pageSize, double scale, int legendHeight,
                                        QList<QSize> &pages, int &columns, const QList<QRectF> &boxes,
                                        PageStarts *starts) {
    pages.clear();
    columns = 0;
    if (starts)
        *starts = PageStarts();
    if (!area.isValid() || pageSize.width() <= 0 || scale <= 0)
        return;
    const int usableHeight = pageSize.height() - legendHeight;
    if (usableHeight <= 0)
        return;
    // Pages are cut in printed units, so the box edges are scaled before they are handed over.
    std::vector<std::pair<double, double>> across, down;
    across.reserve(std::size_t(boxes.size()));
    down.reserve(std::size_t(boxes.size()));
    for (const QRectF &box : boxes) {
        across.emplace_back(scale * box.left(), scale * box.right());
        down.emplace_back(scale * box.top(), scale * box.bottom());
    }
    PageStarts found;
    // The two axes are cut independently. The extent is rounded up so that a fraction at the far
    // edge still counts: 1000.2 becomes 1001. Later code takes positions from these starts, not
    // from index times page size.
    found.x = networkPageStarts(std::ceil(scale * area.width()), pageSize.width(), across);
    found.y = networkPageStarts(std::ceil(scale * area.height()), usableHeight, down);
    // A grid beyond a million pages is not laid out.
    if (found.x.empty() || found.y.empty() || double(found.x.size()) * double(found.y.size()) > double(1 << 20))
        return;
    columns = int(found.x.size());
    const qsizetype count = qsizetype(found.y.size()) * columns;
    pages.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        pages.append(QSize(pageSize.width(), usableHeight));
    // Handed over only once the grid is accepted, so the starts match the listed pages.
    if (starts)
        *starts = std::move(found);
}

// The shown boxes in the form pageGrid needs. At zoom 1.5 a box at scene x 100, in an area
// starting at 30, gets 150 - 30 = 120. Hidden boxes are skipped here as in contentRectInView, so
// they do not mark a page as holding a box.
QList<QRectF> CNetworkDiagramPrintable::boxesInArea(const QRect &area) const {
    QList<QRectF> boxes;
    CNetWorkTaskSceneEx *scene = printScene();
    if (!scene)
        return boxes;
    const double zoom = zoomFactor();
    for (const CBaseNetworkGraphTaskItem *box : scene->boxes()) {
        if (!box->isVisible())
            continue;
        const QRectF rect = box->sceneBoundingRect();
        boxes.append(QRectF(rect.left() * zoom - area.left(), rect.top() * zoom - area.top(), rect.width() * zoom,
                            rect.height() * zoom));
    }
    return boxes;
}

// Builds the grid, marks the pages that hold a box and, at a percentage scaling, tries packPieces
// and then packBoxParts. If both return nothing, the plain grid stands. Otherwise the page list
// becomes one row of packed pages, while m_starts goes on describing the grid, because paintPart
// finds each piece through it.
void CNetworkDiagramPrintable::computePageGrid(const QSize &pageSize, const CPageScaling &scaling, QList<QSize> &pages,
                                               int &columns) {
    const QRect area = contentRectInView();
    const QList<QRectF> boxes = boxesInArea(area);
    const double scale = scaling.scaleFactor();
    const int legend = legendShown() ? kLegendHeight : 0;
    pageGrid(area, pageSize, scale, legend, pages, columns, boxes, &m_starts);
    // Pieces of an earlier layout point into the old starts. They are dropped before the early
    // returns, so that painting then falls back to the plain grid.
    m_packed.clear();
    // Which pages hold (part of) a box.
    m_pageHasBox.assign(std::size_t(pages.size()), false);
    if (columns <= 0)
        return;
    // Marks are stored row by row. A box across page edges marks every page in its range: rows 0
    // to 1 and columns 2 to 3 in a grid of 4 columns mark 2, 3, 6 and 7.
    for (const QRectF &box : boxes) {
        const int firstColumn = networkPageAt(m_starts.x, scale * box.left());
        const int lastColumn = networkPageAt(m_starts.x, scale * box.right());
        const int firstRow = networkPageAt(m_starts.y, scale * box.top());
        const int lastRow = networkPageAt(m_starts.y, scale * box.bottom());
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column)
                m_pageHasBox[std::size_t(row) * std::size_t(columns) + std::size_t(column)] = true;
    }
    // A diagram fitted to a number of pages keeps its grid; at a percentage a thin diagram is
    // printed in strips that fill the pages.
    if (scaling.mode != 0)
        return;
    const QSize usable(pageSize.width(), pageSize.height() - legend);
    const double totalWidth = std::ceil(scale * area.width());
    const double totalHeight = std::ceil(scale * area.height());
    // paintPart cuts packed parts to this size. It is set only on the path that can fill m_packed,
    // and read only when m_packed is not empty.
    m_printedSize = QSizeF(totalWidth, totalHeight);
    std::vector<double> widths, heights;
    // The last part ends with the diagram, not with the page: starts 0 and 900, a page of 1000 and
    // a total of 1500 give widths 900 and 600.
    for (int column = 0; column < columns; ++column)
        widths.push_back(std::min(partExtent(m_starts.x, column, usable.width()).second,
                                  totalWidth - m_starts.x[std::size_t(column)]));
    for (std::size_t row = 0; row < m_starts.y.size(); ++row)
        heights.push_back(std::min(partExtent(m_starts.y, int(row), usable.height()).second, totalHeight - m_starts.y[row]));
    m_packed = packPieces(widths, heights, m_pageHasBox, usable, kStripGap);
    if (m_packed.empty()) {
        // Any other diagram: each part that holds a box is cut down to its boxes (and the ends of
        // their links), and the parts share pages.
        std::vector<QRectF> content(m_pageHasBox.size());
        const double margin = kStripGap / 2;
        for (const QRectF &box : boxes) {
            const QRectF printed(scale * box.left(), scale * box.top(), scale * box.width(), scale * box.height());
            // The range is taken from the box without its margin, so a margin that spills over a
            // page edge adds nothing to the neighbouring part.
            const int firstColumn = networkPageAt(m_starts.x, printed.left());
            const int lastColumn = networkPageAt(m_starts.x, printed.right());
            const int firstRow = networkPageAt(m_starts.y, printed.top());
            const int lastRow = networkPageAt(m_starts.y, printed.bottom());
            for (int row = firstRow; row <= lastRow; ++row)
                for (int column = firstColumn; column <= lastColumn; ++column) {
                    const QRectF part(m_starts.x[std::size_t(column)], m_starts.y[std::size_t(row)],
                                      widths[std::size_t(column)], heights[std::size_t(row)]);
                    // The padded box is cut at the part's edges and made relative to the part, as
                    // paintGridPage expects of a piece's source. With a margin of 10 and parts 0
                    // to 1000 and 1000 to 2000, a box from 950 to 1050 leaves 940 to 1000 in the
                    // first and 0 to 60 in the second.
                    const QRectF inPart = printed.adjusted(-margin, -margin, margin, margin)
                                              .intersected(part)
                                              .translated(-part.topLeft());
                    QRectF &into = content[std::size_t(row) * std::size_t(columns) + std::size_t(column)];
                    into = into.isEmpty() ? inPart : into.united(inPart);
                }
        }
        m_packed = packBoxParts(content, std::size_t(columns), usable, kStripGap);
    }
    if (m_packed.empty())
        return;
    // One page row of the packed pages.
    pages.clear();
    for (std::size_t i = 0; i < m_packed.size(); ++i)
        pages.append(usable);
    // From here on the column is the index into m_packed and the row is 0; isGridPagePrinted and
    // paintGridPage rely on that.
    columns = int(m_packed.size());
}

// Gathers the pages of a thin one-row or one-column grid as strips, in grid order. The result is
// empty when the grid has another shape or its strips are over half a page, and the caller then
// tries packBoxParts. The source of a piece is not set here, so paintGridPage paints the part
// untrimmed.
std::vector<std::vector<CNetworkDiagramPrintable::Piece>>
CNetworkDiagramPrintable::packPieces(const std::vector<double> &widths, const std::vector<double> &heights,
                                     const std::vector<bool> &hasBox, const QSize &usable, double gap) {
    std::vector<std::vector<Piece>> packed;
    const std::size_t columns = widths.size();
    const std::size_t rows = heights.size();
    if (columns == 0 || rows == 0 || hasBox.size() != columns * rows || usable.width() <= 0 || usable.height() <= 0)
        return packed;
    double tallest = 0, widest = 0;
    for (double height : heights)
        tallest = std::max(tallest, height);
    for (double width : widths)
        widest = std::max(widest, width);
    // Strips below one another when the diagram is one page row of at most half a page; beside
    // one another when it is one page column of at most half a page across.
    const bool stacked = rows == 1 && columns > 1 && tallest > 0 && 2 * tallest <= usable.height();
    const bool sideBySide = !stacked && columns == 1 && rows > 1 && widest > 0 && 2 * widest <= usable.width();
    if (!stacked && !sideBySide)
        return packed;
    const double strip = stacked ? tallest : widest;
    const double room = stacked ? usable.height() : usable.width();
    // n strips need n strips and n - 1 gaps, hence the gap added to the room. With room 1000,
    // strip 200 and gap 20, 1020 / 220 gives 4; they take 860, and a fifth would need 1080.
    const int perPage = std::max(1, int(std::floor((room + gap) / (strip + gap))));
    std::vector<Piece> page;
    // With a single row or column, i is also the index into hasBox, whichever way the strips run.
    for (std::size_t i = 0; i < (stacked ? columns : rows); ++i) {
        if (!hasBox[i])
            continue;
        // The offset counts the strips already on the page, not i, so a strip without boxes leaves
        // no hole.
        const double offset = double(page.size()) * (strip + gap);
        Piece piece;
        piece.row = stacked ? 0 : int(i);
        piece.column = stacked ? int(i) : 0;
        piece.at = stacked ? QPointF(0, offset) : QPointF(offset, 0);
        page.push_back(piece);
        if (int(page.size()) == perPage) {
            packed.push_back(std::move(page));
            // A moved-from vector has no promised content. Clearing it gives the empty page that
            // the offset and the perPage test count from.
            page.clear();
        }
    }
    if (!page.empty())
        packed.push_back(std::move(page));
    return packed;
}

// Places the trimmed parts left to right on shelves, in grid order. On a page of 1000 by 800 with
// gap 20, parts of 600, 500 and 300 by 300 go to (0, 0), (0, 320) and (520, 320): the second would
// end at 1120 and opens a new shelf, the third ends at 820 and fits.
std::vector<std::vector<CNetworkDiagramPrintable::Piece>>
CNetworkDiagramPrintable::packBoxParts(const std::vector<QRectF> &content, std::size_t columns, const QSize &usable,
                                       double gap) {
    std::vector<std::vector<Piece>> packed;
    if (columns == 0 || usable.width() <= 0 || usable.height() <= 0)
        return packed;
    std::vector<Piece> page;
    double x = 0, y = 0, shelf = 0;
    std::size_t parts = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const QRectF &rect = content[i];
        if (rect.isEmpty())
            continue;
        ++parts;
        // The width is tested before the height because a new shelf moves y down, and only then is
        // it known whether the part still fits the page. On an empty page both tests are skipped,
        // so a part is placed whatever its size and no blank page is produced.
        if (!page.empty() && x + rect.width() > usable.width()) {
            // The next shelf.
            x = 0;
            y += shelf + gap;
            shelf = 0;
        }
        if (!page.empty() && y + rect.height() > usable.height()) {
            packed.push_back(std::move(page));
            page.clear();
            x = y = shelf = 0;
        }
        Piece piece;
        piece.row = int(i / columns);
        piece.column = int(i % columns);
        piece.at = QPointF(x, y);
        piece.source = rect;
        page.push_back(piece);
        x += rect.width() + gap;
        // The next shelf starts below the tallest part of this one.
        shelf = std::max(shelf, rect.height());
    }
    if (!page.empty())
        packed.push_back(std::move(page));
    // Packing that needs as many pages as there are parts saves nothing. The empty result makes
    // the caller keep the plain grid, as it does when there are no parts at all.
    if (packed.size() >= parts)
        packed.clear();
    return packed;
}

// Packed pages hold at least one piece, so all of them are printed. In the plain grid a page
// without a box is skipped. An index outside the marks counts as printed, which covers the time
// before a grid exists; the sign tests come before the lookup, so a negative index never reaches
// the vector.
bool CNetworkDiagramPrintable::isGridPagePrinted(int row, int column) {
    if (!m_packed.empty())
        return row == 0 && column >= 0 && std::size_t(column) < m_packed.size();
    const std::size_t index = std::size_t(row) * m_starts.x.size() + std::size_t(column);
    return row < 0 || column < 0 || index >= m_pageHasBox.size() || m_pageHasBox[index];
}

// The diagram has no time axis here, so the dates are ignored and the ordinary grid is used.
void CNetworkDiagramPrintable::computeDatedPageGrid(const QSize &pageSize, const CPageScaling &scaling, const QDate &,
                                                    const QDate &, QList<QSize> &pages, int &columns) {
    computePageGrid(pageSize, scaling, pages, columns);
}

// A square or empty area counts as not taller.
bool CNetworkDiagramPrintable::isTallerThanWide() {
    const QRect area = contentRectInView();
    return area.width() < area.height();
}

QString CNetworkDiagramPrintable::title() { return CViewsDispatcher::instance().getViewName(printViewId()); }

// Never returns false: with no scene or no boxes it throws the message as a QString, which the
// caller has to catch.
bool CNetworkDiagramPrintable::checkPrintable() {
    CNetWorkTaskSceneEx *scene = printScene();
    if (scene && !scene->boxes().empty())
        return true;
    throw QCoreApplication::translate("", "There is no data for you to print");
}

// Stores the content's top left in view pixels. paintPart adds it to every part's position, since
// the page starts count from the content's corner and not from the scene's origin.
void CNetworkDiagramPrintable::beginPrinting() {
    m_printOrigin = contentRectInView().topLeft();
    if (CNetWorkTaskSceneEx *scene = printScene())
        scene->setPrinting(true);
}

void CNetworkDiagramPrintable::endPrinting() {
    m_printOrigin = QPoint(0, 0);
    if (CNetWorkTaskSceneEx *scene = printScene())
        scene->setPrinting(false);
}

// Without the picture paintGridPage draws no legend and leaves the full page height to the
// diagram.
void CNetworkDiagramPrintable::releasePrintCache() { m_legendPicture.reset(); }

// Records the legend once, so that each page only replays it. Without a legend to print, a scene
// or any styles, no picture is made.
void CNetworkDiagramPrintable::createPrintCache(IProgress *) {
    CNetWorkTaskSceneEx *scene = printScene();
    if (!hasLegend() || !printLegend() || !scene)
        return;
    const QList<CNetworkDiagramRenderInfo *> styles = scene->legendStyles();
    if (styles.isEmpty())
        return;
    m_legendPicture = std::make_unique<QPicture>();
    const double scale = scaling().scaleFactor();
    QWidget *widget = printGraphicsView();
    QStyle *style = widget ? widget->style() : nullptr;
    const int left = style ? style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, widget) : 9;
    const int top = style ? style->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, widget) : 9;
    // paintGridPage replays the picture under the print scale, so the width is divided by it here:
    // a page 1000 wide at scale 0.5 is recorded 2000 wide and prints 1000 wide.
    paintLegend(*m_legendPicture, styles, scale > 0 ? pageRect().width() / scale : pageRect().width(), left, top);
}

// Draws a frame and, for each style, its caption followed by a sample box. The list must not be
// empty; createPrintCache sees to that.
void CNetworkDiagramPrintable::paintLegend(QPicture &picture, const QList<CNetworkDiagramRenderInfo *> &styles,
                                           double legendWidth, int leftMargin, int topMargin) {
    QPainter painter(&picture);
    // Every style is shown: as many columns of three as it takes.
    const int columns = legendColumnCount(int(styles.size()));
    const double columnWidth = legendWidth / columns;
    painter.setPen(QPen(Qt::black));
    painter.drawRect(QRectF(0, 0, legendWidth, kLegendHeight));
    const QFontMetrics metrics(painter.font());
    const int lineHeight = metrics.height();
    for (int column = 0; column < columns; ++column) {
        // The last column may get fewer than three styles, as mid() stops at the end of the list.
        const QList<CNetworkDiagramRenderInfo *> part = styles.mid(column * 3, 3);
        int textWidth = 0;
        for (CNetworkDiagramRenderInfo *style : part)
            textWidth = std::max(textWidth, metrics.horizontalAdvance(style->caption()));
        // Long captions are capped so that a sample about one line height wide remains. With a
        // column of 200, line height 15 and margin 9, the cap is 200 - 33 = 167, which leaves 200
        // - 167 - 18 = 15. In a very narrow column the cap turns negative, and the next line
        // raises it to 0.
        textWidth = std::min(textWidth, int(columnWidth) - (lineHeight + 2 * leftMargin));
        textWidth = std::max(textWidth, 0);
        const double x = column * columnWidth + leftMargin;
        double y = topMargin;
        const int rightPad = column == columns - 1 ? leftMargin : 0;
        for (CNetworkDiagramRenderInfo *style : part) {
            painter.setPen(QPen(Qt::black));
            painter.drawText(QRectF(x, y, textWidth, lineHeight), Qt::AlignRight | Qt::AlignVCenter, style->caption());
            // The last column gives up one more margin to stay clear of the frame. Nothing may be
            // left for the sample then, and the outline is skipped.
            const QSizeF sample(columnWidth - textWidth - 2 * leftMargin - rightPad, lineHeight);
            if (sample.width() > 0) {
                QPolygonF outline;
                computeBoxOutline(sample, style->borderShape(), QPointF(x + leftMargin + textWidth, y), style->penWidth(),
                                  outline);
                painter.setBrush(style->getBrush(lineHeight, false));
                painter.setPen(style->makePen(false));
                painter.drawPolygon(outline);
            }
            y += lineHeight + topMargin;
        }
    }
}

// Start and length of one part along an axis, in printed units. Starts 0 and 900 with a page of
// 1000 give (0, 900) and (900, 1000); the last part is a full page even if the diagram ends
// earlier. An index without a start falls back to even pages: index 2 gives (2000, 1000).
std::pair<double, double> CNetworkDiagramPrintable::partExtent(const std::vector<double> &starts, int index, int page) {
    // From the part's start to the next part's, at most a page.
    if (index < 0 || std::size_t(index) >= starts.size())
        return std::make_pair(double(index) * page, double(page));
    const double start = starts[std::size_t(index)];
    const double next = std::size_t(index) + 1 < starts.size() ? starts[std::size_t(index) + 1] : start + page;
    return std::make_pair(start, std::min(next - start, double(page)));
}

// Paints one grid part with its top left at the painter's current origin; the caller moves the
// painter to the right place first.
void CNetworkDiagramPrintable::paintPart(int row, int column, QPainter *painter, int printableWidth,
                                         int printableHeight) {
    CNetWorkTaskSceneEx *scene = printScene();
    const double scale = scaling().scaleFactor();
    if (!scene || scale <= 0)
        return;
    auto [left, width] = partExtent(m_starts.x, column, printableWidth);
    auto [top, height] = partExtent(m_starts.y, row, printableHeight);
    // A part of a packed page ends with the diagram: below and right of it is the next strip.
    if (!m_packed.empty()) {
        // For a total width of 1500, a part starting at 900 shrinks from 1000 to 600.
        width = std::max(0.0, std::min(width, m_printedSize.width() - left));
        height = std::max(0.0, std::min(height, m_printedSize.height() - top));
    }
    if (width <= 0 || height <= 0)
        return;
    // That part at the view's zoom, then in scene units.
    const QRectF zoomed(m_printOrigin.x() + left / scale, m_printOrigin.y() + top / scale, width / scale, height / scale);
    const double zoom = zoomFactor();
    // Undoes the print scale first and the zoom second. With scale 0.5, zoom 1.5, origin 30 and a
    // part at 900, the position is 30 + 1800 = 1830 view pixels, or 1220 in the scene.
    const QRectF source(zoomed.left() / zoom, zoomed.top() / zoom, zoomed.width() / zoom, zoomed.height() / zoom);
    // Sized before scaling, because the painter is scaled below. It has the proportions of the
    // source, so keeping the aspect ratio leaves no blank bands.
    const QRectF target(0, 0, width / scale, height / scale);
    painter->save();
    painter->scale(scale, scale);
    // Intersecting keeps the trim that paintGridPage may have set for a packed piece; replacing
    // the clip would let neighbouring content show.
    painter->setClipRect(target, Qt::IntersectClip);
    painter->setRenderHint(QPainter::Antialiasing);
    scene->render(painter, target, source, Qt::KeepAspectRatio);
    painter->restore();
}

// Paints the diagram part or the packed pieces first, then the legend at the foot of the page. A
// packed page index out of range leaves the diagram area blank.
void CNetworkDiagramPrintable::paintGridPage(int row, int column, QPainter *painter, const QRect &pageRect) {
    CNetWorkTaskSceneEx *scene = printScene();
    const double scale = scaling().scaleFactor();
    if (!scene || !painter || scale <= 0)
        return;
    const bool legend = legendShown() && m_legendPicture;
    const int printableHeight = pageRect.height() - (legend ? kLegendHeight : 0);
    const int printableWidth = pageRect.width();
    if (printableHeight <= 0 || printableWidth <= 0)
        return;
    painter->save();
    painter->translate(pageRect.topLeft());
    if (!m_packed.empty()) {
        if (row == 0 && column >= 0 && std::size_t(column) < m_packed.size())
            for (const Piece &piece : m_packed[std::size_t(column)]) {
                // Saved and restored for each piece, so that its shift and clip do not carry over
                // to the next one.
                painter->save();
                painter->translate(piece.at);
                if (!piece.source.isEmpty()) {
                    // The clip is set while the origin is still at the piece's place; the shift
                    // that follows brings the wanted content under it. A source at (300, 40)
                    // placed at (0, 120) moves the part's origin to (-300, 80), so its point (300,
                    // 40) lands on (0, 120).
                    painter->setClipRect(QRectF(QPointF(0, 0), piece.source.size()), Qt::IntersectClip);
                    painter->translate(-piece.source.topLeft());
                }
                paintPart(piece.row, piece.column, painter, printableWidth, printableHeight);
                painter->restore();
            }
    } else {
        paintPart(row, column, painter, printableWidth, printableHeight);
    }
    if (legend) {
        painter->scale(scale, scale);
        // The position is divided by the scale because the painter is already scaled, which puts
        // the legend's top about kLegendHeight above the page's lower edge.
        painter->drawPicture(QPointF(0, std::ceil((pageRect.height() - kLegendHeight) / scale)), *m_legendPicture);
    }
    painter->restore();
}

// Lists name and notes of the shown tasks by ascending number. A task whose notes are empty is
// passed on as well.
void CNetworkDiagramPrintable::collectNotes(NotesList &notes) {
    IDocument *document = printDocument();
    IProject *project = document ? document->GetProject() : nullptr;
    CNetWorkTaskSceneEx *scene = printScene();
    if (!project || !scene)
        return;
    const int last = project->GetLastTaskNumber();
    // The last number is included. Numbers without a box, or whose box is hidden or has no task,
    // are skipped, so the notes match the boxes that are printed.
    for (int number = 0; number <= last; ++number) {
        CBaseNetworkGraphTaskItem *box = scene->findItemByNumber(number);
        if (!box || !box->isVisible() || !box->task())
            continue;
        notes.append({box->task()->GetName(), box->task()->GetNotes()});
    }
}
