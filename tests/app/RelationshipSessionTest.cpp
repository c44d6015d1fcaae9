// The relationship diagram on the real main window: a plan typed and linked in the sheet, saved
// and opened again, then More Views > Relationship Diagram; Go To brings the task selected in the
// sheet into the middle with its predecessors and successor, a click on a neighbour and Scroll To
// Task centre that one, Task Information and Task Notes ask for the pressed box's task, and the
// wheel moves on to the next task. File > Page Setup, Print Preview, Print and Save As PDF print
// the diagram: a page a task with its neighbours and links, on the page setup stored for the view.

#include "tests/app/PlanSession.h"

#include "dialogs/objects/ObjectDialogs.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "print/IPrintUi.h"
#include "tests/print/PrintFakes.h"
#include "ui/ViewIds.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/framework/document/MdiChild.h"
#include "views/network/RelationShipView.h"
#include "views/network/RelationshipItem.h"
#include "views/network/RelationshipScene.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace kvt::test;

namespace {

// Records which task information was asked for.
class RecordingTaskDialogs : public ITaskDialogLauncher {
public:
    bool runTaskInformation(IDocument *, int taskNumber, QWidget *, bool notesPage) override {
        asked << QStringLiteral("%1%2").arg(taskNumber).arg(notesPage ? QStringLiteral(" notes") : QString());
        return true;
    }
    bool runQuickDialog(int, IDocument *, ITask *, QWidget *) override { return false; }
    QStringList asked;
};

// What a poppler tool prints for a PDF file; empty when the tool is not installed.
QString poppler(const char *tool, const QStringList &arguments) {
    const QString program = QString::fromLatin1(tool);
    if (QStandardPaths::findExecutable(program).isEmpty())
        return QString();
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of one page (counted from 1) of a PDF file.
QString pdfPageText(const QString &path, int page) {
    return poppler("pdftotext", {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                                 QStringLiteral("-layout"), path, QStringLiteral("-")});
}

class RelationshipSession : public ::testing::Test {
protected:
    // The program's own dialogs and printing user interface again for the tests after this one.
    void TearDown() override {
        installObjectDialogs();
        IPrintUi::setInstance(nullptr);
    }

    void trigger(const char *action) { ASSERT_TRUE(session.trigger(action)); }
    // Runs the command and types the ID into the Go To dialog as soon as it is open.
    bool goTo(int number) {
        bool seen = false;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != QLatin1String("goToDialog"))
                return;
            poll.stop();
            seen = true;
            auto *id = dialog->findChild<QLineEdit *>(QStringLiteral("id"));
            if (!id) {
                dialog->reject();
                return;
            }
            id->setFocus();
            QTest::keyClicks(id, QString::number(number));
            QTest::keyClick(id, Qt::Key_Return);
            if (dialog->isVisible())
                dialog->reject();
        });
        poll.start();
        trigger("action_Edit_Go_To");
        poll.stop();
        return seen;
    }
    // Survey and Permits linked to Build, Build to Inspect, typed in the sheet, saved and opened
    // again; task 3 selected in the sheet, then More Views > Relationship Diagram.
    void openLinkedPlanInDiagram() {
        ASSERT_TRUE(session.newPlan());
        const int name = session.columnOf(ColumnType::Name);
        int row = 1;
        for (const char *task : {"Survey", "Permits", "Build", "Inspect"})
            session.typeInto(row++, name, QString::fromLatin1(task));
        ASSERT_EQ(session.project().GetLastTaskNumber(), 4);
        for (auto [from, to] : {std::pair{1, 3}, std::pair{2, 3}, std::pair{3, 4}}) {
            session.clickRowHeader(from);
            session.clickRowHeader(to, Qt::ControlModifier);
            trigger("action_Edit_Link_Tasks");
        }
        ASSERT_EQ(session.task(3)->GetPredecessors().size(), 2);
        const QString path = session.dir.file(QStringLiteral("relations.kvt"));
        session.files->answers << path;
        session.key(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(session.openPlan(path));
        session.clickRowHeader(3);

        QAction *entry = nullptr;
        for (QAction *action : session.window().ui().menuMore_Views->actions())
            if (action->text() == QLatin1String("Relationship Diagram"))
                entry = action;
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        PlanSession::settle();
        ASSERT_NE(diagram(), nullptr);
        ASSERT_TRUE(diagram()->isVisible());
    }

    CRelationShipView *diagram() const { return session.child()->findChild<CRelationShipView *>(); }
    // The boxes shown as "column:number: name", left to right, top to bottom.
    QStringList boxes() const {
        QList<CRelationshipItem *> shown;
        for (QGraphicsItem *item : diagram()->scene()->items())
            if (auto *box = dynamic_cast<CRelationshipItem *>(item); box && box->isVisible())
                shown << box;
        std::sort(shown.begin(), shown.end(), [](CRelationshipItem *a, CRelationshipItem *b) {
            return std::make_pair(a->x(), a->y()) < std::make_pair(b->x(), b->y());
        });
        QStringList texts;
        for (CRelationshipItem *box : shown)
            texts << QStringLiteral("%1:%2").arg(box->x() == 0 ? "P" : box->x() == 350 ? "M" : "S", box->text());
        return texts;
    }
    // Clicks the box of the task number in the diagram's viewport.
    void clickBox(int number) {
        for (QGraphicsItem *item : diagram()->scene()->items())
            if (auto *box = dynamic_cast<CRelationshipItem *>(item);
                box && box->isVisible() && box->text().startsWith(QString::number(number) + QLatin1Char(':'))) {
                QGraphicsView *view = diagram()->graphicsView();
                const QPoint at = view->mapFromScene(box->mapToScene(box->boundingRect().center()));
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                PlanSession::settle();
                return;
            }
        ADD_FAILURE() << "no box of task " << number;
    }

    PlanSession session;
};

TEST_F(RelationshipSession, MoreViewsOpensTheDiagramAndItsCommandsWork) {
    openLinkedPlanInDiagram();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(diagram()->scene()->entryCount(), 4);
    EXPECT_EQ(boxes(), (QStringList{"M:1: Survey", "S:3: Build"}));

    // Go To with the task selected in the sheet: its two predecessors and its successor.
    ASSERT_TRUE(goTo(3));
    EXPECT_EQ(diagram()->scrollBar()->value(), 2);
    EXPECT_EQ(boxes(), (QStringList{"P:1: Survey", "P:2: Permits", "M:3: Build", "S:4: Inspect"}));
    EXPECT_EQ(diagram()->scene()->connectors().size(), 3u);

    // A neighbour pressed, then Scroll To Task and Task Information on it.
    auto launcher = std::make_shared<RecordingTaskDialogs>();
    setTaskDialogLauncher(launcher);
    clickBox(2);
    ASSERT_NE(diagram()->scene()->selectedItem(), nullptr);
    trigger("action_Task_Information");
    trigger("action_show_Task_Notes");
    EXPECT_EQ(launcher->asked, (QStringList{"2", "2 notes"}));
    trigger("action_Scroll_To_Task");
    EXPECT_EQ(boxes(), (QStringList{"M:2: Permits", "S:3: Build"}));
    EXPECT_EQ(diagram()->scrollBar()->value(), 1);

    // The wheel over the diagram moves to the next task.
    QGraphicsView *view = diagram()->graphicsView();
    QWheelEvent wheel(QPointF(view->viewport()->rect().center()), QPointF(view->viewport()->mapToGlobal(view->viewport()->rect().center())),
                      QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    PlanSession::settle();
    EXPECT_EQ(diagram()->scrollBar()->value(), 2);
    EXPECT_TRUE(session.boxes.shown().isEmpty());
}

TEST_F(RelationshipSession, PageSetupPreviewPrintAndPdfExportPrintTheDiagram) {
    openLinkedPlanInDiagram();
    ASSERT_FALSE(HasFatalFailure());
    FakePrintUi printUi;
    IPrintUi::setInstance(&printUi);
    ASSERT_TRUE(goTo(3));
    const QStringList around = boxes();
    ASSERT_EQ(around, (QStringList{"P:1: Survey", "P:2: Permits", "M:3: Build", "S:4: Inspect"}));
    session.window().OnUpdateUIState();
    EXPECT_EQ(session.window().printTarget(), static_cast<IPrintable *>(diagram()));
    EXPECT_EQ(session.child()->activeViewId(), ViewId::RelationShipView);

    // File > Page Setup: landscape, a header of its own; no scaling, legend or notes on offer.
    QStringList offered;
    printUi.onDialog = [&](QDialog &dialog) {
        dialog.show();
        for (const char *name : {"rbScaling", "spbScaling", "rbFit", "PrintLegend", "PrintNotes"})
            if (auto *control = dialog.findChild<QWidget *>(QLatin1String(name)); control && control->isEnabled())
                offered << QLatin1String(name);
        QTest::mouseClick(dialog.findChild<QRadioButton *>(QStringLiteral("Lanscape")), Qt::LeftButton);
        auto *header = dialog.findChild<QTextEdit *>(QStringLiteral("CenterHeader"));
        header->setFocus();
        QTest::keyClicks(header, QStringLiteral("Relations of the plan"));
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        return dialog.result();
    };
    trigger("action_File_PageSetup");
    EXPECT_TRUE(offered.isEmpty()) << offered.join('|').toStdString();

    // File > Print Preview: a page a task.
    int previewPages = 0;
    printUi.onDialog = [&](QDialog &dialog) {
        dialog.show();
        PlanSession::settle();
        if (auto *count = dialog.findChild<QSpinBox *>(QStringLiteral("edPagesCount")))
            previewPages = count->maximum();
        return int(QDialog::Rejected);
    };
    trigger("action_File_PrintPreview");
    EXPECT_EQ(previewPages, 4);

    // File > Save As a PDF file: four landscape pages, each a task in the middle of its
    // neighbours, under the header.
    const QString pdf = session.dir.file(QStringLiteral("relations.pdf"));
    session.files->answers << pdf;
    trigger("action_File_SaveAs");
    ASSERT_TRUE(QFileInfo::exists(pdf)) << printUi.warnings.join('\n').toStdString();
    const QString info = poppler("pdfinfo", {pdf});
    if (!info.isEmpty()) {
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n")))) << info.toStdString();
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
        ASSERT_TRUE(size.hasMatch()) << info.toStdString();
        EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()) << "landscape";
    }
    const QString third = pdfPageText(pdf, 3);
    if (!third.isEmpty()) {
        for (const char *text : {"Relations of the plan", "1: Survey", "2: Permits", "3: Build", "4: Inspect", "FS"})
            EXPECT_TRUE(third.contains(QLatin1String(text))) << text << "\n" << third.toStdString();
        EXPECT_TRUE(pdfPageText(pdf, 1).contains(QLatin1String("1: Survey")));
        EXPECT_FALSE(pdfPageText(pdf, 1).contains(QLatin1String("2: Permits")));
        EXPECT_TRUE(pdfPageText(pdf, 4).contains(QLatin1String("4: Inspect")));
    }
    // The diagram still shows the task it showed before.
    EXPECT_EQ(boxes(), around);
    EXPECT_EQ(diagram()->scrollBar()->value(), 2);

    // File > Print, pages 2 to 2, with no printer installed: to a PDF file.
    const QString printed = session.dir.file(QStringLiteral("printed.pdf"));
    printUi.answer = printed;
    printUi.onDialog = [&](QDialog &dialog) {
        dialog.show();
        EXPECT_TRUE(dialog.findChild<QCheckBox *>(QStringLiteral("chxToPdf"))->isChecked());
        QTest::mouseClick(dialog.findChild<QRadioButton *>(QStringLiteral("rbPageFrom")), Qt::LeftButton);
        dialog.findChild<QSpinBox *>(QStringLiteral("spbPageFrom"))->setValue(2);
        dialog.findChild<QSpinBox *>(QStringLiteral("spbPageTo"))->setValue(2);
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return dialog.result();
    };
    trigger("action_File_Print");
    EXPECT_EQ(printUi.dialogs, (QStringList{"PageSetupDialog", "dlgPrintPreview", "printDialog"}));
    ASSERT_TRUE(QFileInfo::exists(printed)) << printUi.warnings.join('\n').toStdString();
    if (const QString text = pdfPageText(printed, 1); !text.isEmpty()) {
        EXPECT_TRUE(text.contains(QLatin1String("2: Permits"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("3: Build"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("Survey"))) << text.toStdString();
    }
    const QString printedInfo = poppler("pdfinfo", {printed});
    if (!printedInfo.isEmpty())
        EXPECT_TRUE(printedInfo.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << printedInfo.toStdString();
    EXPECT_EQ(boxes(), around);
    IPrintUi::setInstance(nullptr);
    EXPECT_TRUE(session.boxes.shown().isEmpty());
}

}  // namespace
