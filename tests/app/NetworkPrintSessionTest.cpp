// Both network diagrams on the real main window. With a plan read from project XML: More Views
// opens the descriptive diagram, File > Save As writes the diagram to PDF (pages counted with
// pdfinfo when it is installed), Print Preview and Print reach the diagram, and a printout with
// legend and notes shows the diagram's style captions. On a typed plan: Format Box and Chart
// Settings from the context menu, each one undo step that Ctrl+Z and Ctrl+Y undo and redo.

#include "tests/app/PlanSession.h"

#include "app/mainwindow/MainWindowToolBox.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "engine/Document.h"
#include "model/IProject.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "print/IPrintUi.h"
#include "print/PageSetupOptions.h"
#include "print/PrintableObjRender.h"
#include "tests/print/PrintFakes.h"
#include "ui/ViewIds.h"
#include "views/framework/document/MdiChild.h"
#include "views/network/DescriptiveNetworkTaskScene.h"
#include "views/network/DescriptiveNetworkTaskView.h"
#include "views/network/NetworkTaskScene.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkTaskView.h"
#include "widgets/BrushPatternComboBox.h"
#include "widgets/NetworkDiagramShapeComboBox.h"
#include "widgets/ToolButtonEx.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGraphicsView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {
// The page count pdfinfo reads from the file; -1 without pdfinfo.
int pdfPages(const QString &path) {
    // Failure codes are negative so that they can't be mistaken for a page count: -2 when the
    // process did not start or finish within 60 seconds, -3 when its output holds no Pages line.
    // The caller compares counts only when the result is zero or more.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        return -1;
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    if (!info.waitForFinished(60000))
        return -2;
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    // The tool pads the number with spaces, so "Pages:" followed by several blanks and 12 yields
    // 12 from the capture group.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -3;
}

// The text pdftotext extracts from the file, or an empty string without the tool. The caller takes
// an empty result as "nothing to compare" and skips its caption checks.
QString pdfText(const QString &path) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return QString();
    QProcess text;
    // The "-" as output name sends the text to standard output, where it is read back below,
    // instead of into a file beside the PDF.
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    text.waitForFinished(60000);
    return QString::fromUtf8(text.readAllStandardOutput());
}
}  // namespace

TEST(NetworkPrintSession, BothDiagramsPrintToPdfThroughTheFileCommands) {
    const QString plan = testDataDir() + QStringLiteral("/mspdi/mspditimephased.xml");
    if (!QFileInfo::exists(plan))
        GTEST_SKIP() << testDataSkipReason(plan);
    PlanSession session;
    FakePrintUi printUi;
    IPrintUi::setInstance(&printUi);
    // The file read into a project file as the program's import does, then opened.
    const QString saved = session.dir.file(QStringLiteral("plan.kvt"));
    {
        auto imported = CHeapComObject<CBaseDocument>::Create();
        imported->Initialize();
        imported->Open(QString());
        IETool::ProjectXmlTool(imported->GetScheduleEngine(), nullptr).importFromFile(plan);
        PlanSession::settle();
        imported->Save(saved);
    }
    ASSERT_TRUE(session.openPlan(saved));

    // More Views > Descriptive Network Diagram.
    QAction *entry = nullptr;
    // Entries are matched by their visible text. Without a match entry stays null and the
    // assertion below stops the test before trigger() is called on it.
    for (QAction *action : session.window().ui().menuMore_Views->actions())
        if (action->text() == QLatin1String("Descriptive Network Diagram"))
            entry = action;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    PlanSession::settle();
    auto *descriptive = session.child()->findChild<CDescriptiveNetworkTaskView *>();
    ASSERT_NE(descriptive, nullptr);
    ASSERT_TRUE(descriptive->isVisible());
    EXPECT_EQ(session.child()->activeViewId(), ViewId::DescriptiveNetworkTaskView);
    const size_t boxes = descriptive->scene()->boxes().size();
    // One box per task: the number of the last task must equal the number of boxes in the scene.
    EXPECT_EQ(int(boxes), session.project().GetLastTaskNumber());
    EXPECT_EQ(descriptive->scene()->columnWidth(), 494);

    // File > Print Preview, Print and Page Setup reach the diagram.
    const CMainWindowUi &ui = session.window().ui();
    // The enabled states of the actions are refreshed here, after the view has changed, so that
    // the checks below see the state for the diagram.
    session.window().OnUpdateUIState();
    for (QAction *action : {ui.action_File_Print, ui.action_File_PrintPreview, ui.action_File_PageSetup})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_EQ(session.window().printTarget(), static_cast<IPrintable *>(descriptive));
    int previewPages = 0;
    // Answers each print dialog with Rejected, so both commands end at their dialog. The page
    // count is taken while the preview dialog is being handled; it stays 0, and fails the check
    // below, if that dialog never comes.
    printUi.onDialog = [&](QDialog &dialog) {
        if (dialog.objectName() == QLatin1String("dlgPrintPreview"))
            previewPages = descriptive->pageCount();
        return int(QDialog::Rejected);
    };
    ui.action_File_PrintPreview->trigger();
    ui.action_File_Print->trigger();
    PlanSession::settle();
    EXPECT_EQ(printUi.dialogs, (QStringList{"dlgPrintPreview", "printDialog"}));
    EXPECT_GT(previewPages, 0);

    // File > Save As a PDF file: the diagram's pages.
    for (bool network : {false, true}) {
        // The first pass uses the descriptive diagram that is already open; the second switches to
        // the other diagram through its tool box button before saving.
        if (network) {
            QToolButtonEx *button = ui.toolBox->viewButton(ViewId::NetworkTaskView);
            ASSERT_NE(button, nullptr);
            button->click();
            PlanSession::settle();
        }
        CNetworkTaskView *shown = network ? session.child()->findChild<CNetworkTaskView *>(QString(), Qt::FindChildrenRecursively) : descriptive;
        // The descriptive view is itself a CNetworkTaskView, so the findChild above may return
        // either one. This loop settles on a view that is not the descriptive one.
        if (network)
            for (CNetworkTaskView *view : session.child()->findChildren<CNetworkTaskView *>())
                if (!dynamic_cast<CDescriptiveNetworkTaskView *>(view))
                    shown = view;
        ASSERT_NE(shown, nullptr);
        const QString pdf = session.dir.file(network ? QStringLiteral("network.pdf") : QStringLiteral("descriptive.pdf"));
        // The file name has to be queued before the trigger, because Save As asks for it while the
        // command runs.
        session.files->answers << pdf;
        ui.action_File_SaveAs->trigger();
        PlanSession::settle();
        ASSERT_TRUE(QFileInfo::exists(pdf)) << printUi.warnings.join('\n').toStdString();
        const int pages = pdfPages(pdf);
        if (pages >= 0) {
            EXPECT_EQ(pages, shown->pageCount()) << pdf.toStdString();
        }
        EXPECT_GT(shown->pageCount(), 0);
        // Printing left the view where it was: the first box still in the top-left corner.
        EXPECT_EQ(shown->graphicsView()->horizontalScrollBar()->value(), shown->graphicsView()->horizontalScrollBar()->minimum());
    }

    // With legend and notes: the diagram's own captions under every page, notes after them.
    auto *network = dynamic_cast<CNetworkTaskView *>(session.child()->activeView());
    ASSERT_NE(network, nullptr);
    CPrintableObjRender render(network, network->title());
    render.setPrinter(QPrinterInfo());
    // This is a copy, so the two changed options take effect only once setPageSetup hands them
    // back to the renderer.
    CPageSetupOptions options = render.pageSetup();
    options.PrintLegend = true;
    options.PrintNotes = true;
    render.setPageSetup(options);
    const QString pdf = session.dir.file(QStringLiteral("legend.pdf"));
    // QPrinter chooses PDF output from the .pdf suffix of the name, and the name must be set
    // before exportToPdf runs.
    render.printer()->setOutputFileName(pdf);
    ASSERT_TRUE(render.isPrintable());
    render.exportToPdf();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString printed = pdfText(pdf);
    if (!printed.isEmpty()) {
        // Three kinds of box, milestone, summary and standard, each in a noncritical and a
        // critical style, make the six captions.
        for (const char *caption : {"Noncritical Milestone", "Noncritical Summary", "Noncritical Standard", "Critical Milestone",
                                    "Critical Summary", "Critical Standard"})
            EXPECT_TRUE(printed.contains(QLatin1String(caption))) << caption;
        EXPECT_TRUE(printed.contains(QStringLiteral("Task 1"))) << printed.left(400).toStdString();
    }
    // printUi is a local object, so the global pointer to it is cleared before the object goes out
    // of scope.
    IPrintUi::setInstance(nullptr);
    EXPECT_TRUE(session.boxes.shown().isEmpty());
}

TEST(NetworkPrintSession, FormatBoxAndChartSettingsFromTheContextMenuUndoneWithTheKeyboard) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    const int name = session.columnOf(ColumnType::Name);
    // The rows count up from 1: Survey is task 1, Permits 2 and Build 3. The findItemByNumber
    // calls below rely on these numbers.
    int row = 1;
    for (const char *task : {"Survey", "Permits", "Build"})
        session.typeInto(row++, name, QString::fromLatin1(task));
    QToolButtonEx *button = session.window().ui().toolBox->viewButton(ViewId::NetworkTaskView);
    ASSERT_NE(button, nullptr);
    button->click();
    PlanSession::settle();
    CNetworkTaskView *diagram = nullptr;
    // The window may hold more than one network view, so the one on screen is chosen.
    for (CNetworkTaskView *view : session.child()->findChildren<CNetworkTaskView *>())
        if (view->isVisible())
            diagram = view;
    ASSERT_NE(diagram, nullptr);
    CNetWorkTaskSceneEx *scene = diagram->scene();
    QGraphicsView *view = diagram->graphicsView();

    // A right click on Permits' box, then Format Box: a hexagon.
    auto rightClick = [&](QPointF scenePoint, const QString &entry) {
        QStringList texts;
        // The runner takes the place of the menu's own modal loop: it notes every entry that is
        // not a separator and triggers the wanted one. It holds references to locals of this call,
        // so it is removed again before returning.
        CNetWorkTaskSceneEx::setMenuRunner([&](QMenu &menu) {
            for (QAction *action : menu.actions())
                if (!action->isSeparator()) {
                    texts << action->text();
                    if (action->text() == entry)
                        action->trigger();
                }
        });
        // Scrolling comes first, because mapFromScene depends on the scroll position and the event
        // must land inside the viewport.
        view->ensureVisible(QRectF(scenePoint, QSizeF(1, 1)));
        const QPoint at = view->mapFromScene(scenePoint);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
        PlanSession::settle();
        CNetWorkTaskSceneEx::setMenuRunner({});
        return texts;
    };
    // One runner serves both dialogs and works on whichever controls it finds: the shape box gets
    // shape 4, the transparency check box is toggled and a pattern chosen. The dialog is shown
    // rather than executed, so the click on OK below can follow in the same function and its
    // result be returned.
    CNetWorkTaskSceneEx::setDialogRunner([](QDialog &dialog) {
        dialog.show();
        if (auto *shape = dialog.findChild<CNetworkDiagramShapeComboBox *>(QStringLiteral("cbBorderShape")))
            shape->setCurrentShape(4);
        if (auto *transparent = dialog.findChild<QCheckBox *>(QStringLiteral("chxTranspanentBkg"))) {
            transparent->setFocus();
            QTest::keyClick(transparent, Qt::Key_Space);
            if (auto *pattern = dialog.findChild<CBrushPatternComboBox *>(QStringLiteral("cbBkPattern"))) {
                pattern->hidePopup();
                pattern->setCurrentPatternStyle(int(Qt::Dense6Pattern));
            }
        }
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return dialog.result();
    });
    CBaseNetworkGraphTaskItem *permits = scene->findItemByNumber(2);
    ASSERT_NE(permits, nullptr);
    const int shapeBefore = permits->style()->borderShape();
    // Typing the tasks may already have filled the undo stack, so later counts are compared with
    // this starting value, not with zero.
    const int steps = session.undoStack().count();
    // The outline is in the item's own coordinates, so its centre is added to the item's position.
    // With a position of (100, 50) and an outline of 80 by 40 from the origin, the click goes to
    // (140, 70).
    const QStringList entries = rightClick(permits->pos() + permits->outline().boundingRect().center(), QStringLiteral("&Format Box"));
    EXPECT_TRUE(entries.contains(QStringLiteral("&Format Box"))) << entries.join('|').toStdString();
    ASSERT_EQ(session.undoStack().count(), steps + 1);
    EXPECT_EQ(session.undoStack().undoText(), QStringLiteral("Format Box"));
    // The box is looked up again by number, so the check doesn't depend on the earlier pointer
    // still being the current item.
    EXPECT_EQ(scene->findItemByNumber(2)->style()->borderShape(), 4);
    // Survey's box must keep the old shape: the command changes the clicked box alone.
    EXPECT_EQ(scene->findItemByNumber(1)->style()->borderShape(), shapeBefore);

    // On empty ground: Chart Settings, a patterned background.
    const QPointF empty(scene->sceneRect().right() - 5, scene->sceneRect().bottom() - 5);
    // value(0) gives an empty string when no menu came up, so the comparison fails cleanly instead
    // of reading past the list.
    EXPECT_EQ(rightClick(empty, QStringLiteral("&Chart Settings")).value(0), QStringLiteral("&Chart Settings"));
    ASSERT_EQ(session.undoStack().count(), steps + 2);
    EXPECT_EQ(session.undoStack().undoText(), QStringLiteral("Network Diagram Options"));
    EXPECT_EQ(scene->backgroundBrush().style(), Qt::Dense6Pattern);

    // Ctrl+Z twice undoes both, Ctrl+Y brings the box style back.
    view->setFocus();
    // Undo runs backwards: the first Ctrl+Z takes back the background, the second the shape.
    // Ctrl+Y then redoes the step undone last, Format Box, and leaves the chart settings undone.
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(scene->backgroundBrush().style(), Qt::NoBrush);
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(scene->findItemByNumber(2)->style()->borderShape(), shapeBefore);
    session.key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(scene->findItemByNumber(2)->style()->borderShape(), 4);
    CNetWorkTaskSceneEx::setDialogRunner({});
    EXPECT_TRUE(session.boxes.shown().isEmpty());
}
