// Printing of the two network diagrams: the page grid (with the legend band), the printed area at
// the view's zoom, pages painted without moving the view, the legend, the task notes and the
// refusal of an empty diagram.

#include "LiveDocumentFixture.h"

#include "engine/IScheduleEngine.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "print/PageScaling.h"
#include "views/network/DescriptiveNetworkTaskView.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkPageBreaks.h"
#include "views/network/NetworkTaskScene.h"
#include "views/network/NetworkTaskView.h"

#include <QColor>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {
// The notes list is the printing base's own business; the probe shows it.
template <class View>
struct NotesProbe : View {
    using View::collectNotes;
};

QString grid(const QRect &area, const QSize &page, double scale, int legend) {
    QList<QSize> pages;
    int columns = -1;
    CNetworkDiagramPrintable::pageGrid(area, page, scale, legend, pages, columns);
    QStringList sizes;
    for (const QSize &size : pages)
        sizes << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    return QStringLiteral("%1 columns: %2").arg(columns).arg(sizes.join(QLatin1Char(' ')));
}

CPageScaling percent(quint32 value) {
    CPageScaling scaling;
    scaling.mode = 0;
    scaling.percent = value;
    return scaling;
}

struct NetworkPrintFixture : ::testing::Test {
    LiveDocument doc;
    std::vector<DBOID> ids;

    void addTasks(int count) {
        for (int i = 1; i <= count; ++i) {
            ITask *task = doc.engine().addTask(-1);
            doc.engine().editTaskName(task->GetID(), QStringLiteral("T%1").arg(i));
            ids.push_back(task->GetID());
        }
        doc.settle();
    }
};
}  // namespace

TEST(NetworkPrintGrid, PagesOfTheScaledAreaLessTheLegendBand) {
    struct Case {
        QRect area;
        QSize page;
        double scale;
        int legend;
        const char *grid;
    };
    const Case cases[] = {
        // 1000 x 500 at 50 % counts as 500 x 250: two columns, two rows of 220 with the legend.
        {QRect(0, 0, 1000, 500), QSize(400, 300), 0.5, 80, "2 columns: 400x220 400x220 400x220 400x220"},
        // Without the legend the same area fits one row.
        {QRect(0, 0, 1000, 500), QSize(400, 300), 0.5, 0, "2 columns: 400x300 400x300"},
        // Wider than a page and shorter than the usable height: one row of pages.
        {QRect(0, 0, 1000, 200), QSize(400, 300), 1.0, 80, "3 columns: 400x220 400x220 400x220"},
        // 220 high with the legend on a 300 page: exactly one row; one pixel more makes two.
        {QRect(0, 0, 400, 220), QSize(400, 300), 1.0, 80, "1 columns: 400x220"},
        {QRect(0, 0, 401, 221), QSize(400, 300), 1.0, 80, "2 columns: 400x220 400x220 400x220 400x220"},
        // A page no higher than the legend band, no page width, an invalid area: no pages.
        {QRect(0, 0, 1000, 500), QSize(400, 80), 1.0, 80, "0 columns: "},
        {QRect(0, 0, 1000, 500), QSize(400, 60), 1.0, 80, "0 columns: "},
        {QRect(0, 0, 1000, 500), QSize(0, 300), 1.0, 0, "0 columns: "},
        {QRect(QPoint(10, 10), QPoint(5, 50)), QSize(400, 300), 1.0, 0, "0 columns: "},
        // A one-pixel area still takes a page.
        {QRect(0, 0, 1, 1), QSize(400, 300), 0.4, 80, "1 columns: 400x220"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(grid(c.area, c.page, c.scale, c.legend), QString::fromLatin1(c.grid))
            << c.area.width() << "x" << c.area.height() << " on " << c.page.width() << "x" << c.page.height();
}

TEST(NetworkPrintGrid, PageEdgesMoveBackToTheBoxTheyWouldCut) {
    using Spans = std::vector<std::pair<double, double>>;
    struct Case {
        double length;
        double page;
        Spans boxes;
        std::vector<double> starts;
    };
    const Case cases[] = {
        // No boxes: plain pages.
        {1000, 400, {}, {0, 400, 800}},
        {400, 400, {}, {0}},
        // A box across 400 starts the second page; the next edge then falls at 700.
        {1000, 400, {{350, 450}}, {0, 350, 750}},
        // Boxes in columns of 100 with gaps of 50: an edge on a box's end stays, one inside a box
        // falls before it.
        {1000, 400, {{0, 100}, {150, 250}, {300, 400}, {450, 550}, {600, 700}, {750, 850}, {900, 1000}}, {0, 400, 750}},
        {1000, 380, {{0, 100}, {150, 250}, {300, 400}, {450, 550}, {600, 700}, {750, 850}, {900, 1000}}, {0, 300, 600, 900}},
        // A box longer than a page is cut where it must be.
        {1000, 400, {{100, 900}}, {0, 100, 500, 900}},
        {1000, 400, {{0, 900}}, {0, 400, 800}},
        // A box ending on the edge is not cut.
        {1000, 400, {{300, 400}}, {0, 400, 800}},
        // Nothing to lay out.
        {0, 400, {}, {}},
        {1000, 0, {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(networkPageStarts(c.length, c.page, c.boxes), c.starts) << c.length << " " << c.boxes.size();
    const std::vector<double> starts{0, 350, 750};
    EXPECT_EQ(networkPageAt(starts, 0), 0);
    EXPECT_EQ(networkPageAt(starts, 349.5), 0);
    EXPECT_EQ(networkPageAt(starts, 350), 1);
    EXPECT_EQ(networkPageAt(starts, 5000), 2);
    EXPECT_EQ(networkPageAt(starts, -3), 0);
}

TEST(NetworkPrintGrid, LegendColumnsKeepEveryStyle) {
    // Three styles a column: six give two columns, seven three, none still one.
    const int expected[][2] = {{0, 1}, {1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {9, 3}, {10, 4}};
    for (const auto &pair : expected)
        EXPECT_EQ(CNetworkDiagramPrintable::legendColumnCount(pair[0]), pair[1]) << pair[0];
}

TEST_F(NetworkPrintFixture, EmptyDiagramIsRefusedWithTheMessage) {
    for (bool descriptive : {false, true}) {
        std::unique_ptr<CNetworkTaskView> view(descriptive ? new CDescriptiveNetworkTaskView : new CNetworkTaskView);
        view->initView(doc.document.get());
        IPrintableView &printable = *view;
        try {
            printable.checkPrintable();
            ADD_FAILURE() << "an empty diagram printed";
        } catch (const QString &message) {
            EXPECT_EQ(message, QStringLiteral("There is no data for you to print"));
        }
        EXPECT_EQ(printable.title(), descriptive ? QStringLiteral("Descriptive Network Diagram") : QStringLiteral("Network Diagram"));
        EXPECT_TRUE(printable.hasLegend());
        EXPECT_TRUE(printable.hasNotes());
        EXPECT_FALSE(printable.usesDateRange());
        EXPECT_FALSE(printable.defaultDateFrom().isValid());
    }
}

TEST_F(NetworkPrintFixture, PagesComeFromTheSceneAtTheZoomAndLeaveTheViewWhereItWas) {
    addTasks(12);
    for (bool descriptive : {false, true}) {
        SCOPED_TRACE(descriptive ? "descriptive" : "network");
        std::unique_ptr<CNetworkTaskView> view(descriptive ? new CDescriptiveNetworkTaskView : new CNetworkTaskView);
        view->initView(doc.document.get());
        view->resize(400, 300);
        view->show();
        CNetWorkTaskSceneEx *scene = view->scene();
        IPrintableView &printable = *view;
        ASSERT_TRUE(printable.checkPrintable());
        // Twelve unlinked tasks stand in one column: the area is taller than wide.
        // Every item is shown: the area is the scene's rectangle of all items.
        const QRectF items = scene->itemsBoundingRect();
        EXPECT_EQ(view->contentRectInView(), QRect(items.topLeft().toPoint(), items.bottomRight().toPoint()));
        EXPECT_TRUE(printable.isTallerThanWide());
        scene->zoomIn();  // 80 %
        scene->zoomIn();  // 60 %
        ASSERT_EQ(scene->zoom(), 60);
        const QRect zoomed = view->contentRectInView();
        EXPECT_NEAR(zoomed.height(), items.height() * 0.6, 1.0);
        EXPECT_NEAR(zoomed.width(), items.width() * 0.6, 1.0);

        // The view scrolled somewhere by the user stays there through printing.
        QScrollBar *vertical = view->graphicsView()->verticalScrollBar();
        ASSERT_GT(vertical->maximum(), 0);
        vertical->setValue(vertical->maximum() / 2);
        const int scrolled = vertical->value();
        const QTransform transform = view->graphicsView()->transform();

        printable.setScaling(percent(100));
        printable.setPrintLegend(true);
        printable.setPageRect(QRect(0, 0, 600, 800));
        QList<QSize> pages;
        int columns = 0;
        CNetworkDiagramPrintable::pageGrid(zoomed, QSize(600, 800), 1.0, 80, pages, columns);
        // Page edges keep off the boxes, so the grid is at least the plain one; a thin diagram
        // printed in strips side by side needs fewer pages than that. Counting the pages lays
        // them out.
        ASSERT_GE(printable.pageCount(), 1);
        if (view->packedPages().empty()) {
            EXPECT_GE(printable.horizontalPageCount(), columns);
            EXPECT_GE(printable.verticalPageCount(), int(pages.size()) / columns);
        } else {
            EXPECT_EQ(printable.verticalPageCount(), 1);
            EXPECT_LE(printable.pageCount(), int(pages.size()));
        }
        EXPECT_LE(printable.pageCount(), printable.horizontalPageCount() * printable.verticalPageCount());
        ASSERT_GE(printable.pageCount(), 1);
        printable.beginPrinting();
        EXPECT_EQ(view->printOrigin(), zoomed.topLeft());
        printable.createPrintCache(nullptr);
        ASSERT_NE(view->legendPicture(), nullptr);
        EXPECT_GE(view->legendPicture()->boundingRect().height(), CNetworkDiagramPrintable::kLegendHeight);
        QImage page(600, 800, QImage::Format_ARGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            printable.paintPage(0, &painter);
        }
        // Something of the diagram and the legend frame was drawn.
        int dark = 0;
        for (int y = 0; y < page.height(); y += 2)
            for (int x = 0; x < page.width(); x += 2)
                dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(dark, 100);
        printable.releasePrintCache();
        EXPECT_EQ(view->legendPicture(), nullptr);
        printable.endPrinting();
        EXPECT_EQ(view->printOrigin(), QPoint(0, 0));
        EXPECT_EQ(vertical->value(), scrolled);
        EXPECT_EQ(view->graphicsView()->transform(), transform);

        // Fitted to one page the whole diagram shrinks onto it.
        CPageScaling fit;
        fit.mode = 1;
        fit.pagesWide = fit.pagesTall = 1;
        printable.setScaling(fit);
        EXPECT_EQ(printable.pageCount(), 1);
    }
}

TEST_F(NetworkPrintFixture, PagesCutNoBoxNoPageIsBlankAndNoSelectionPrints) {
    // Three chains of twelve from one start: a diagram wide and tall, with room between rows
    // that stays empty on pages where no chain runs.
    addTasks(37);
    for (int chain = 0; chain < 3; ++chain)
        for (int i = 0; i < 12; ++i) {
            const int from = i == 0 ? 0 : 1 + chain * 12 + i - 1;
            const int to = 1 + chain * 12 + i;
            doc.engine().addTaskPredecessors(ids[std::size_t(to)], {TaskLink(ids[std::size_t(from)], ids[std::size_t(to)])});
        }
    doc.settle();
    for (bool descriptive : {false, true}) {
        SCOPED_TRACE(descriptive ? "descriptive" : "network");
        std::unique_ptr<CNetworkTaskView> view(descriptive ? new CDescriptiveNetworkTaskView : new CNetworkTaskView);
        view->initView(doc.document.get());
        view->resize(800, 600);
        view->show();
        CNetWorkTaskSceneEx *scene = view->scene();
        ASSERT_EQ(scene->boxes().size(), 37u);
        scene->selectBox(scene->boxes().front());
        IPrintableView &printable = *view;
        printable.setScaling(percent(100));
        printable.setPageRect(QRect(0, 0, 500, 700));
        const int pages = printable.pageCount();
        const int grid = printable.horizontalPageCount() * printable.verticalPageCount();
        ASSERT_GT(pages, 1);
        EXPECT_LE(pages, grid);
        // Each box lies whole within one page column and one page row.
        const CNetworkDiagramPrintable::PageStarts &starts = view->pageStarts();
        const QRect area = view->contentRectInView();
        const auto within = [](const std::vector<double> &edges, double from, double to) {
            const int page = networkPageAt(edges, from);
            const double end = std::size_t(page) + 1 < edges.size() ? edges[std::size_t(page) + 1] : 1e12;
            return to <= end + 0.5;
        };
        for (const CBaseNetworkGraphTaskItem *box : scene->boxes()) {
            const QRectF rect = box->sceneBoundingRect().translated(-area.topLeft());
            EXPECT_TRUE(within(starts.x, rect.left(), rect.right())) << rect.left() << ".." << rect.right();
            EXPECT_TRUE(within(starts.y, rect.top(), rect.bottom())) << rect.top() << ".." << rect.bottom();
        }
        // Every printed page shows something, and nothing in the selection's colour.
        const QColor highlight = view->graphicsView()->palette().color(QPalette::Highlight);
        printable.beginPrinting();
        printable.createPrintCache(nullptr);
        for (int page = 0; page < pages; ++page) {
            QImage image(500, 700, QImage::Format_ARGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                printable.paintPage(page, &painter);
            }
            int dark = 0, selected = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    dark += qGray(pixel) < 160 ? 1 : 0;
                    selected += pixel == highlight.rgb() ? 1 : 0;
                }
            EXPECT_GT(dark, 50) << "page " << page;
            EXPECT_EQ(selected, 0) << "page " << page;
        }
        printable.endPrinting();
        printable.releasePrintCache();
        EXPECT_FALSE(scene->printing());
    }
}

TEST_F(NetworkPrintFixture, NotesOfTheTasksThatHaveABox) {
    addTasks(4);
    doc.engine().editTaskParent(ids[1], ids[0]);
    doc.engine().editTaskParent(ids[2], ids[0]);
    doc.settle();
    doc.engine().editTaskNotes(ids[0], QStringLiteral("summary notes"));
    doc.engine().editTaskNotes(ids[2], QStringLiteral("child notes"));
    doc.settle();
    NotesProbe<CDescriptiveNetworkTaskView> view;
    view.initView(doc.document.get());
    CPrintableView::NotesList notes;
    view.collectNotes(notes);
    // In number order; the project summary task has no box.
    ASSERT_EQ(notes.size(), 4);
    EXPECT_EQ(notes[0], qMakePair(QStringLiteral("T1"), QStringLiteral("summary notes")));
    EXPECT_EQ(notes[1], qMakePair(QStringLiteral("T2"), QString()));
    EXPECT_EQ(notes[2], qMakePair(QStringLiteral("T3"), QStringLiteral("child notes")));
    // Collapsed subtasks have no box on the diagram and no notes in the printout.
    doc.project().GetTask(ids[0])->SetExpanded(false);
    doc.settle();
    notes.clear();
    view.collectNotes(notes);
    QStringList names;
    for (const auto &pair : notes)
        names << pair.first;
    EXPECT_EQ(names, (QStringList{"T1", "T4"}));

    // The notes pages follow the diagram's pages.
    IPrintableView &printable = view;
    printable.setScaling(percent(100));
    printable.setPageRect(QRect(0, 0, 600, 800));
    const int diagramPages = printable.pageCount();
    printable.setPrintNotes(true);
    EXPECT_EQ(printable.pageCount(), diagramPages + 1);
}

TEST(NetworkPrintGrid, ThinDiagramsArePrintedInStripsThatFillThePages) {
    using Piece = CNetworkDiagramPrintable::Piece;
    const QSize usable(600, 720);
    const struct {
        const char *what;
        std::vector<double> widths, heights;
        std::vector<bool> hasBox;
        std::vector<int> perPage;  // parts on each packed page; empty: not packed
    } cases[] = {
        // One page row 150 high: four strips a page (4 x 150 + 3 x 20 <= 720), the empty part left out.
        {"a long chain", {600, 600, 600, 600, 600, 600}, {150}, {true, true, false, true, true, true}, {4, 1}},
        // One page column 100 wide: five strips side by side.
        {"a tall column", {100}, {720, 720, 720, 720, 720, 720, 720}, {true, true, true, true, true, true, true}, {5, 2}},
        // More than half a page tall: each part keeps its page.
        {"a wide diagram", {600, 600}, {400}, {true, true}, {}},
        // A grid of pages both ways is never packed.
        {"a big diagram", {600, 600}, {720, 720}, {true, true, true, true}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::vector<Piece>> pages = CNetworkDiagramPrintable::packPieces(c.widths, c.heights, c.hasBox, usable, 20);
        std::vector<int> perPage;
        for (const auto &page : pages)
            perPage.push_back(int(page.size()));
        EXPECT_EQ(perPage, c.perPage);
        // Strips do not overlap and stay on the page.
        for (const auto &page : pages)
            for (const Piece &piece : page) {
                const double w = c.widths[std::size_t(piece.column)];
                const double h = c.heights[std::size_t(piece.row)];
                EXPECT_LE(piece.at.x() + w, usable.width() + 0.5);
                EXPECT_LE(piece.at.y() + h, usable.height() + 0.5);
            }
    }
}

TEST(NetworkPrintGrid, PartsCutDownToTheirBoxesSharePagesAsShelves) {
    using Piece = CNetworkDiagramPrintable::Piece;
    const QSize usable(600, 720);
    const struct {
        const char *what;
        std::vector<QRectF> content;  // the boxes of each part, row by row, two parts a row
        std::vector<int> perPage;     // parts on each packed page; empty: not packed
    } cases[] = {
        // Parts of one box row each, 150 high and nearly a page wide: four shelves a page.
        {"sparse parts", {QRectF(0, 300, 580, 150), QRectF(0, 10, 580, 150), QRectF(0, 0, 580, 150), QRectF(),
                          QRectF(0, 500, 580, 150), QRectF(0, 0, 580, 150)},
         {4, 1}},
        // Narrow parts go beside one another on a shelf: 280 + 20 + 280 fits 600.
        {"narrow parts", {QRectF(0, 0, 280, 300), QRectF(10, 0, 280, 300), QRectF(0, 0, 280, 300), QRectF(0, 0, 280, 300)},
         {4}},
        // Full parts save no page: each keeps its own.
        {"full parts", {QRectF(0, 0, 600, 720), QRectF(0, 0, 600, 720), QRectF(0, 0, 600, 700), QRectF()}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::vector<Piece>> pages = CNetworkDiagramPrintable::packBoxParts(c.content, 2, usable, 20);
        std::vector<int> perPage;
        for (const auto &page : pages)
            perPage.push_back(int(page.size()));
        EXPECT_EQ(perPage, c.perPage);
        // Pieces show their part's boxes, stay on the page and do not overlap.
        for (const auto &page : pages)
            for (std::size_t i = 0; i < page.size(); ++i) {
                const Piece &piece = page[i];
                EXPECT_EQ(piece.source, c.content[std::size_t(piece.row) * 2 + std::size_t(piece.column)]);
                const QRectF placed(piece.at, piece.source.size());
                EXPECT_LE(placed.right(), usable.width() + 0.5);
                EXPECT_LE(placed.bottom(), usable.height() + 0.5);
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(placed.intersects(QRectF(page[j].at, page[j].source.size())));
            }
    }
}
