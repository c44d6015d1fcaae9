// The resource graph group built by the view factory: the resource list without the placeholder,
// the smallest number shown first, project changes, Go To by number and by date, the field menu
// with the legend and units label, zoom and endless scrolling, and printing (the refusal without
// data and a PDF printout).

#include "ResourceGraphFixture.h"

#include "print/PrintableObjRender.h"
#include "tests/print/PrintFakes.h"
#include "ui/ViewIds.h"
#include "ui/MainFrame.h"
#include "views/framework/ViewClassFactory.h"
#include "views/framework/ViewGroup.h"
#include "views/sheet/task/GoToDialogRunner.h"
#include "views/timephased/graph/ResourceGraphTableModel.h"
#include "views/timephased/graph/ResourceGraphTableView.h"
#include "views/timephased/graph/ResourceGraphViews.h"
#include "views/timephased/graph/ResourseGraphViewEx.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QScrollBar>

#include <tuple>
#include <utility>

namespace kvt::test {
namespace {

// A bare main frame that lets the views be created without the application window. The actions it
// makes are its children, so it has to outlive the views that use them.
class NoActionsFrame : public QWidget, public IMainFrame {
public:
    QAction *createAction(const QString &id) override { return new QAction(id, this); }
    void setUpdatesLocked(bool) override {}
};

// The group of a document, shown at 900 x 400.
struct GraphGroup {
    // The comma expression registers the graph's views before the factory is constructed from the
    // same frame. If the created widget is not a view group, view and table stay null, which is
    // why the tests assert on view first.
    explicit GraphGroup(IDocument *document) : factory((registerResourceGraphViews(CViewClassFactory::registry()), &frame), document) {
        widget = factory.createView(ViewId::ResourseGraphGroup);
        group = dynamic_cast<CViewGroup *>(widget.get());
        if (!group)
            return;
        // The pointers from the group go through QWidget first, because qobject_cast needs a
        // QObject type to start from. A view of another class ends up as null.
        view = qobject_cast<CResourseGraphViewEx *>(dynamic_cast<QWidget *>(group->firstView()));
        table = qobject_cast<CResourceGraphTableView *>(dynamic_cast<QWidget *>(group->secondView()));
        group->resize(900, 400);
        group->show();
        LiveDocument::settle();
    }
    CResourceGraphTableModel *model() const { return table ? table->graphModel() : nullptr; }

    // The order of these members matters. The frame must exist when the factory's initializer
    // takes its address, and being declared first it is destroyed last, after the widget and the
    // factory.
    NoActionsFrame frame;
    CViewClassFactory factory;
    CViewClassFactory::ViewPtr widget;
    CViewGroup *group = nullptr;
    CResourseGraphViewEx *view = nullptr;
    CResourceGraphTableView *table = nullptr;
};

// Three resources (numbers 1 to 3, the middle one without work) and two tasks.
struct TeamDocument : GraphDocument {
    // Anna is added first and is on both tasks, at 50 percent on the second. Idle gets no
    // assignment, which the printing test needs for its refusal.
    TeamDocument() {
        anna = resource("<b>Anna</b> & Co");
        idle = resource("Idle");
        bob = resource("Bob");
        ITask *first = task("First", 16, "2027-01-04 08:00");
        ITask *second = task("Second", 24, "2027-01-06 08:00");
        assign(first, anna);
        assign(second, bob);
        assign(second, anna, 50.0);
    }
    IResource *anna = nullptr;
    IResource *idle = nullptr;
    IResource *bob = nullptr;
};

TEST(ResourceGraphViewTest, TheGroupShowsTheSmallestNumberAndLeavesThePlaceholderOut) {
    TeamDocument doc;
    GraphGroup graph(doc.document.get());
    ASSERT_NE(graph.view, nullptr);
    ASSERT_NE(graph.table, nullptr);
    ASSERT_NE(graph.model(), nullptr);
    EXPECT_EQ(graph.group->getViewClassId(), ViewId::ResourseGraphGroup);
    CResourseGraphViewEx &view = *graph.view;
    // A std::set keeps the numbers sorted, so its first element below is the smallest one whatever
    // numbers the engine hands out.
    const std::set<int> numbers{doc.anna->GetNumber(), doc.idle->GetNumber(), doc.bob->GetNumber()};
    EXPECT_EQ(view.resourceList(), numbers);
    EXPECT_EQ(view.shownResourceNumber(), *numbers.begin());
    EXPECT_EQ(view.shownResourceId(), doc.anna->GetID());
    EXPECT_EQ(graph.model()->ResourceId(), doc.anna->GetID());
    // The scroll bar counts positions in the sorted list, not resource numbers: three resources
    // give the positions 0 to 2.
    EXPECT_EQ(view.resourceScrollBar()->maximum(), 2);
    EXPECT_TRUE(view.resourceScrollBar()->isEnabled());
    EXPECT_EQ(view.pendingWork(), 0);
    // The legend shows the name as written, in red, never as markup.
    const QString title = view.legend()->title()->text();
    EXPECT_TRUE(title.contains(QStringLiteral("&lt;b&gt;Anna&lt;/b&gt; &amp; Co"))) << title.toStdString();
    EXPECT_TRUE(title.startsWith(QStringLiteral("<font color='red'>")));
    EXPECT_EQ(view.unitsLabel()->text(), QStringLiteral("Peak Units:"));
    // The four rows fill the viewport: the value row is never cut off.
    const QAbstractItemModel &rows = *graph.table->model();
    int height = 0;
    for (int row = 0; row < rows.rowCount(); ++row)
        height += graph.table->rowHeight(row);
    // The heights must add up exactly. A larger sum would bring up the vertical scroll bar and
    // push the value row out of view, and a smaller one would leave a gap below it.
    EXPECT_EQ(height, graph.table->viewport()->height());
    EXPECT_FALSE(graph.table->verticalScrollBar()->isVisible());
    // The bar row announced its scale to the view's scale.
    graph.table->viewport()->grab();
    // This is read after grab(), which renders the viewport, so a scale that is handed over during
    // painting has arrived by now.
    EXPECT_EQ(view.scale()->cellHeight(), graph.table->rowHeight(2));
    EXPECT_FLOAT_EQ(view.scale()->scaleMax(), 100.0f);
    // Scale labels: a quarter of the limit per tick with a limit, a tenth of the maximum without.
    view.scale()->SetParameters(100, 100, 578, 30);
    // With a limit of 100 the step is 25. A height of 573 then puts the first tick at 573 * 25 /
    // 100 = 143.25 and the last at the full 573.
    QStringList labels;
    for (const auto &[label, offset] : view.scale()->ticks(573))
        labels << label + QLatin1Char('@') + QString::number(offset);
    EXPECT_EQ(labels.join(QLatin1Char(',')), QStringLiteral("25@143.25,50@286.5,75@429.75,100@573"));
    view.scale()->SetParameters(0, 8, 105, 30);
    // With a limit of 0 the maximum of 8 is split into ten steps of 0.8, so the last label is the
    // maximum itself.
    EXPECT_EQ(view.scale()->ticks(100).size(), 10);
    EXPECT_EQ(view.scale()->ticks(100).constLast().first, QStringLiteral("8"));
    // The resource scroll bar steps to the next number.
    view.resourceScrollBar()->setValue(2);
    // Position 2 is the third number in the list, which is Bob's. The view and the table's model
    // must both follow the scroll bar.
    EXPECT_EQ(view.shownResourceId(), doc.bob->GetID());
    EXPECT_EQ(graph.model()->ResourceId(), doc.bob->GetID());
    // The selection carries the resource's number wrapped in a DBOID, not the resource's own
    // identifier, so code that reads it must not look it up as an identifier.
    EXPECT_EQ(*view.getSelection().begin(), DBOID(doc.bob->GetNumber()));
}

TEST(ResourceGraphViewTest, OnlyThePlaceholderGivesNoGraph) {
    // No resource is added to this document, so the list has to come out empty and the scroll bar,
    // the legend and the zoom have to be switched off without anything to show.
    GraphDocument doc;
    GraphGroup graph(doc.document.get());
    ASSERT_NE(graph.view, nullptr);
    EXPECT_TRUE(graph.view->resourceList().empty());
    EXPECT_FALSE(graph.view->resourceScrollBar()->isEnabled());
    EXPECT_FALSE(isValid(graph.view->shownResourceId()));
    EXPECT_FALSE(graph.view->legend()->isEnabled());
    // The legend says why nothing is graphed.
    EXPECT_EQ(graph.view->legend()->title()->text(), QStringLiteral("The plan has no resources to graph."));
    EXPECT_FALSE(graph.table->isCanZoomIn());
}

TEST(ResourceGraphViewTest, ProjectChangesRebuildTheListAndADeletedResourceClearsTheGraph) {
    TeamDocument doc;
    GraphGroup graph(doc.document.get());
    ASSERT_NE(graph.view, nullptr);
    CResourseGraphViewEx &view = *graph.view;
    IResource *carl = doc.resource("Carl");
    // The new resource is in the list without the view being opened again, and adding it must
    // leave the shown resource as it was.
    EXPECT_EQ(view.resourceList().size(), 4u);
    EXPECT_TRUE(view.resourceList().count(carl->GetNumber()));
    EXPECT_EQ(view.shownResourceId(), doc.anna->GetID());
    // Deleting the shown resource: the list loses it and the smallest remaining number is shown.
    const int annaNumber = doc.anna->GetNumber();
    // The number was read before this call because the resource must not be touched through its
    // pointer afterwards.
    doc.engine().deleteResource(doc.anna->GetID());
    GraphDocument::settle();
    EXPECT_FALSE(view.resourceList().count(annaNumber));
    EXPECT_NE(view.shownResourceNumber(), annaNumber);
    // A default DBOID would mean that the model has no resource. The graph has to move on to a
    // remaining one instead of staying on the deleted one or going empty.
    EXPECT_NE(graph.model()->ResourceId(), DBOID());
    // Painting again would reach for the deleted resource if the model or a cell still referred to
    // it.
    EXPECT_NO_THROW(graph.table->viewport()->grab());
    // Work that arrives while hidden waits for the next show.
    graph.group->hide();
    doc.resource("Dora");
    // Only the lowest bit is tested, so other kinds of waiting work do not matter here. After the
    // next show the whole value must be back at 0.
    EXPECT_EQ(view.pendingWork() & 1, 1);
    graph.group->show();
    GraphDocument::settle();
    EXPECT_EQ(view.pendingWork(), 0);
    // Idle, Bob, Carl and Dora are left: the deletion and both additions are in the list,
    // including the one made while the group was hidden.
    EXPECT_EQ(view.resourceList().size(), 4u);
}

TEST(ResourceGraphViewTest, GoToShowsANumberInLegendAndBarsAndMovesToADate) {
    TeamDocument doc;
    GraphGroup graph(doc.document.get());
    ASSERT_NE(graph.view, nullptr);
    CResourseGraphViewEx &view = *graph.view;
    int pickedNumber = 0;
    QDate pickedDate;
    // This takes the place of the dialog. It captures the two picks by reference, so each step
    // below sets them and opens Go To again; a number of 0 or an invalid date means that nothing
    // was picked.
    setGoToDialogRunner([&](const CGoToRequest &request) {
        EXPECT_TRUE(request.dateMode);
        if (pickedNumber)
            request.onTaskId(pickedNumber);
        if (pickedDate.isValid())
            request.onDate(pickedDate);
    });
    // The command is accepted while a runner is installed and refused at the end of the test,
    // after the runner has been taken away.
    EXPECT_TRUE(view.isAcceptable(QStringLiteral("{BEE37D7D-87B6-4525-9EA1-8C2E42D17469}")));
    pickedNumber = doc.bob->GetNumber();
    view.execute(QStringLiteral("{BEE37D7D-87B6-4525-9EA1-8C2E42D17469}"), QVariant());
    EXPECT_EQ(view.shownResourceId(), doc.bob->GetID());
    // One pick has to reach the view, the legend, the model and the scroll bar. Each is checked,
    // since one left behind would show another resource's name or bars.
    EXPECT_EQ(view.legend()->resourceNumber(), pickedNumber);
    EXPECT_TRUE(view.legend()->title()->text().contains(QStringLiteral("Bob")));
    EXPECT_EQ(graph.model()->ResourceId(), doc.bob->GetID());
    EXPECT_EQ(view.resourceScrollBar()->value(), 2);
    // A date moves the table's start.
    pickedNumber = 0;
    pickedDate = QDate(2027, 3, 1);
    // The number was reset to 0, so this request changes the date alone and the start moves
    // straight to the picked day.
    view.showGotoDialog();
    EXPECT_EQ(graph.model()->StartDate(), graphAt("2027-03-01"));
    // A number that is not in the list shows no resource, and the legend says so.
    pickedDate = QDate();
    pickedNumber = 99;
    view.showGotoDialog();
    // The plan has three resources and 99 is not one of their numbers. The view then shows no
    // resource rather than keeping Bob or jumping to the nearest number.
    EXPECT_FALSE(isValid(view.shownResourceId()));
    EXPECT_FALSE(view.legend()->isEnabled());
    EXPECT_EQ(view.legend()->title()->text(),
              QStringLiteral("No resource is graphed: choose one with Go To or the scroll bar."));
    // The runner refers to local variables of this test, so it has to be removed before they go
    // out of scope.
    setGoToDialogRunner({});
    EXPECT_FALSE(view.isAcceptable(QStringLiteral("{BEE37D7D-87B6-4525-9EA1-8C2E42D17469}")));
}

TEST(ResourceGraphViewTest, TheFieldMenuSwitchesLegendScaleAndUnitsLabel) {
    TeamDocument doc;
    GraphGroup graph(doc.document.get());
    ASSERT_NE(graph.view, nullptr);
    CResourseGraphViewEx &view = *graph.view;
    CResourceGraphTableView &table = *graph.table;
    const QStringList texts{QStringLiteral("Peak Units"), QStringLiteral("Work"), QStringLiteral("Overallocation"),
                            QStringLiteral("Cost")};
    QStringList menu;
    for (QAction *action : table.contextMenu()->actions())
        menu << action->text();
    EXPECT_EQ(menu, texts);
    struct Case {
        int field;
        const char *label;
        bool over, allocated, cost;
    };
    // Peak Units is shown at the start, so beginning with Cost makes the first trigger a real
    // change. The last case returns to Peak Units and checks that the legend's labels come back.
    const Case cases[] = {{RGF_Cost, "Cost:", false, false, true},
                          {RGF_Overallocation, "Overallocated Work:", true, false, false},
                          {RGF_Work, "Work:", true, true, false},
                          {RGF_PeakUnits, "Peak Units:", true, true, false}};
    for (const Case &c : cases) {
        // The menu index is the field's value minus one, so the field constants must start at 1
        // and follow the order of the menu. An entry put in between would break this mapping.
        table.contextMenu()->actions().at(c.field - 1)->trigger();
        EXPECT_EQ(graph.model()->DisplayField(), c.field);
        EXPECT_EQ(view.displayField(), c.field);
        EXPECT_EQ(view.unitsLabel()->text(), QString::fromLatin1(c.label));
        // isVisibleTo() tells whether the label would show if the legend did, so the result does
        // not depend on the legend or the window being visible.
        EXPECT_EQ(view.legend()->overallocatedLabel()->isVisibleTo(view.legend()), c.over) << c.label;
        EXPECT_EQ(view.legend()->allocatedLabel()->isVisibleTo(view.legend()), c.allocated) << c.label;
        EXPECT_EQ(view.legend()->costLabel()->isVisibleTo(view.legend()), c.cost) << c.label;
    }
    // The menu opens only on the bar and value rows.
    QContextMenuEvent onLabels(QContextMenuEvent::Mouse, QPoint(5, 5), table.viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(table.viewport(), &onLabels);
    EXPECT_FALSE(table.contextMenu()->isVisible());
    // The point is taken from the row's position at run time, because the row heights follow the
    // size of the viewport.
    const QPoint onBars(5, table.rowViewportPosition(2) + 10);
    QContextMenuEvent onBarRow(QContextMenuEvent::Mouse, onBars, table.viewport()->mapToGlobal(onBars));
    QCoreApplication::sendEvent(table.viewport(), &onBarRow);
    // The event has been handled and the menu is still open, so the view must open it without
    // blocking. A blocking exec() would never let the test get here.
    EXPECT_TRUE(table.contextMenu()->isVisible());
    table.contextMenu()->hide();
}

TEST(ResourceGraphViewTest, ZoomKeepsTheFirstVisibleDateAndTheArrowsAddColumns) {
    TeamDocument doc;
    GraphGroup graph(doc.document.get());
    ASSERT_NE(graph.view, nullptr);
    CResourseGraphViewEx &view = *graph.view;
    CResourceGraphTableView &table = *graph.table;
    CResourceGraphTableModel &model = *graph.model();
    // With day columns starting on 4 January, the scroll value of 3 set next makes 7 January the
    // first visible day, the date that has to survive the zoom.
    model.SetStartDate(graphAt("2027-01-04"));
    table.horizontalScrollBar()->setValue(3);
    const QString zoomIn = QStringLiteral("{6C75DC27-DF4E-48cb-95A0-44A3242FB3A3}");
    const QString zoomOut = QStringLiteral("{D37AEAD3-CD41-4687-9E9A-52A98EE0674F}");
    ASSERT_TRUE(view.isAcceptable(zoomIn));
    view.execute(zoomIn, QVariant());
    EXPECT_EQ(model.TimeUnit(), 3600);
    EXPECT_EQ(model.columnCount(), 1200);
    // The scroll value is a column index, so it cannot simply be kept: column 3 of an hour scale
    // would be 3 o'clock on the first day. It has to be worked out again from the date.
    EXPECT_EQ(model.PeriodStart(table.horizontalScrollBar()->value()), graphAt("2027-01-07"));
    // Hours are the finest step, so zooming in is refused from here on.
    EXPECT_FALSE(view.isAcceptable(zoomIn));
    // Two steps out lead from hours over days to weeks, 7 * 86400 = 604800 seconds per column.
    view.execute(zoomOut, QVariant());
    view.execute(zoomOut, QVariant());
    EXPECT_EQ(model.TimeUnit(), 604800);
    // The right arrow at the right end adds one column; the left arrow at the left end moves back.
    QScrollBar *bar = table.horizontalScrollBar();
    bar->setValue(bar->maximum());
    const int columns = model.columnCount();
    // triggerAction() acts like a click on the arrow. At the maximum the value cannot grow, so a
    // column has to be added first; setValue() would simply stop at the end.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(model.columnCount(), columns + 1);
    // The bar stays at its new end, so a further click adds another column.
    EXPECT_EQ(bar->value(), bar->maximum());
    bar->setValue(0);
    const QDateTime start = model.StartDate();
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // A column is a week at this zoom, so one step back moves the start by seven days. Together
    // with the column added on the right that makes two more than before.
    EXPECT_EQ(model.StartDate(), start.addDays(-7));
    EXPECT_EQ(model.columnCount(), columns + 2);
    // No resource: no zoom.
    view.SelectResourceNumber(0);
    view.updateUI();
    EXPECT_FALSE(view.isAcceptable(zoomOut));
}

TEST(ResourceGraphViewTest, PrintingRefusesAnEmptyGraphAndWritesAPdf) {
    TeamDocument doc;
    GraphGroup graph(doc.document.get());
    ASSERT_NE(graph.view, nullptr);
    CResourseGraphViewEx &view = *graph.view;
    auto *printable = dynamic_cast<IPrintableView *>(graph.group);
    ASSERT_NE(printable, nullptr);
    // The resource without work has nothing to print.
    view.showResource(doc.idle->GetNumber());
    ASSERT_EQ(view.shownResourceId(), doc.idle->GetID());
    // The refusal is thrown as a QString, not as a standard exception, so it is caught by that
    // type. Returning normally counts as a failure.
    try {
        printable->checkPrintable();
        ADD_FAILURE() << "an empty graph was printable";
    } catch (const QString &message) {
        EXPECT_EQ(message, QStringLiteral("There is no data for you to print"));
    }
    view.showResource(doc.anna->GetNumber());
    EXPECT_TRUE(printable->checkPrintable());
    EXPECT_TRUE(printable->usesDateRange());
    // Without a chosen range the printout starts on the first day of Anna's work, the start of the
    // task "First".
    EXPECT_EQ(printable->defaultDateFrom(), QDate(2027, 1, 4));
    EXPECT_EQ(printable->title(), view.title());

    TempDir dir;
    FakePrintUi ui;
    // The print code reaches its user interface through this global instance. The fake collects
    // the warnings, which are shown when a check fails, and it has to be unset before it goes out
    // of scope.
    IPrintUi::setInstance(&ui);
    CPrintableObjRender render(printable, printable->title());
    // An empty printer info means that no installed printer is needed. The pdf ending of the
    // output file name below makes Qt write a PDF file.
    render.setPrinter(QPrinterInfo());
    // These options are a copy, so the changes take effect only once they are handed back with
    // setPageSetup().
    CPageSetupOptions options = render.pageSetup();
    options.PrintLegend = true;
    options.PrintNotes = true;
    render.setPageSetup(options);
    const QString pdf = dir.file(QStringLiteral("graph.pdf"));
    render.printer()->setOutputFileName(pdf);
    ASSERT_TRUE(render.isPrintable());
    render.exportToPdf();
    IPrintUi::setInstance(nullptr);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << ui.warnings.join('\n').toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_TRUE(ui.warnings.isEmpty()) << ui.warnings.join('\n').toStdString();
    // The recorded picture holds the scale, the printed columns and the legend.
    printable->setPageRect(QRect(0, 0, 1200, 700));
    printable->setPrintLegend(true);
    printable->createPrintCache(nullptr);
    ASSERT_FALSE(printable->isPrintCacheEmpty());
    EXPECT_GE(view.printPicture()->boundingRect().width(), 1000);
    QImage page(1200, 700, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled first; leftover memory could otherwise be
    // counted as blue.
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        printable->paintPageAt(0, 0, &painter);
    }
    // Only pure blue pixels count, so smoothed edges are left out. Asking for more than 50 leaves
    // room for other fonts and sizes while a page without bars still fails.
    int blue = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 40; x < page.width(); ++x)
            blue += page.pixelColor(x, y) == QColor(0, 0, 255) ? 1 : 0;
    EXPECT_GT(blue, 50) << "the bars are printed";
    printable->releasePrintCache();
    EXPECT_TRUE(printable->isPrintCacheEmpty());
}

// The words of each page of a PDF with their boxes, as pdftotext -bbox reads them: the page's
// width in points and, for each word, its text and its left and right edges.
struct PdfWords {
    double width = 0;
    QList<std::tuple<QString, double, double>> words;
};

QList<PdfWords> pdfWords(const QString &pdf) {
    // The dash as the output name makes pdftotext write to standard output. If the program cannot
    // start or does not finish within a minute the list is empty, and the caller's check on the
    // number of pages fails.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000))
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\""));
    // The groups are the left edge, the right edge and the text. The minus sign is allowed so that
    // a word starting left of the page is found and not skipped.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([-\\d.]+)\" yMin=\"[-\\d.]+\" xMax=\"([-\\d.]+)\" yMax=\"[-\\d.]+\">([^<]*)</word>"));
    QList<PdfWords> pages;
    // Splitting at the end of each page leaves a last part with only the closing of the document.
    // It has no page size and is skipped below.
    for (const QString &part : html.split(QStringLiteral("</page>"))) {
        const QRegularExpressionMatch size = page.match(part);
        if (!size.hasMatch())
            continue;
        PdfWords printed;
        printed.width = size.captured(1).toDouble();
        for (const QRegularExpressionMatch &match : word.globalMatch(part))
            printed.words.append({match.captured(3), match.captured(1).toDouble(), match.captured(2).toDouble()});
        pages.append(printed);
    }
    return pages;
}

// Each printed page holds its part of the graph: nothing is drawn past the pages the printout
// counts, a graph narrower than a page or one over several pages, and every page names the
// resource it shows, also without the legend.
TEST(ResourceGraphViewTest, EachPrintedPageHoldsItsPartOfTheGraphAndNamesTheResource) {
    TeamDocument doc;
    GraphGroup graph(doc.document.get());
    ASSERT_NE(graph.view, nullptr);
    auto *printable = dynamic_cast<IPrintableView *>(graph.group);
    ASSERT_NE(printable, nullptr);
    graph.view->showResource(doc.anna->GetNumber());
    const QRect page(0, 0, 700, 500);
    printable->setPageRect(page);
    // Two invalid dates stand for no chosen range. The second range is 117 days long, enough to
    // need several pages across.
    const std::pair<QDate, QDate> ranges[] = {{QDate(), QDate()}, {QDate(2027, 1, 4), QDate(2027, 4, 30)}};
    for (const auto &[from, to] : ranges) {
        SCOPED_TRACE(from.toString(Qt::ISODate).toStdString());
        printable->setDateRange(from, to);
        // The pictures are recorded for the range set just before, so the cache is built anew for
        // each range and released at the end of the round.
        printable->createPrintCache(nullptr);
        ASSERT_FALSE(printable->isPrintCacheEmpty());
        // One recorded page for each page across, each within its page.
        const std::vector<QPicture> &pictures = graph.view->printPictures();
        ASSERT_EQ(int(pictures.size()), printable->horizontalPageCount());
        for (std::size_t k = 0; k < pictures.size(); ++k) {
            const QRect drawn = pictures[k].boundingRect();
            EXPECT_GE(drawn.left(), 0) << "page " << k + 1;
            // QRect::right() is the last pixel inside, so on a page 700 wide the limit is 699.
            EXPECT_LE(drawn.right(), page.width() - 1) << "page " << k + 1;
        }
        printable->releasePrintCache();
    }

    // The checks on the recorded pictures above need no outside program and have already run. Only
    // the part that reads the PDF's text is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    TempDir dir;
    FakePrintUi ui;
    IPrintUi::setInstance(&ui);
    printable->setDateRange(QDate(2027, 1, 4), QDate(2027, 4, 30));
    CPrintableObjRender render(printable, printable->title());
    render.setPrinter(QPrinterInfo());
    const QString pdf = dir.file(QStringLiteral("graph-pages.pdf"));
    render.printer()->setOutputFileName(pdf);
    ASSERT_TRUE(render.isPrintable());
    render.exportToPdf();
    IPrintUi::setInstance(nullptr);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << ui.warnings.join('\n').toStdString();
    const QList<PdfWords> pages = pdfWords(pdf);
    ASSERT_GE(pages.size(), 2) << "the range takes pages across";
    // The name contains markup characters, so the text read back is decoded before it is compared.
    // The ampersand entity is decoded last; done first, it could create new entities that would
    // then be decoded as well.
    const QString name = doc.anna->GetName();
    for (int index = 0; index < pages.size(); ++index) {
        QStringList words;
        for (const auto &[text, left, right] : pages[index].words) {
            words << text;
            // A word reaching over either edge of the page would be cut off in print. Both edges
            // are compared in points, the unit of the page width.
            EXPECT_TRUE(left >= 0 && right <= pages[index].width)
                << "\"" << text.toStdString() << "\" from " << left << " to " << right << " on page " << index + 1
                << ", " << pages[index].width << " points wide";
        }
        // pdftotext writes the name's markup characters as entities.
        const QString read = words.join(QLatin1Char(' ')).replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                                 .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                                 .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        EXPECT_TRUE(read.contains(name)) << "page " << index + 1 << ": " << read.toStdString();
    }
}

}  // namespace
}  // namespace kvt::test
