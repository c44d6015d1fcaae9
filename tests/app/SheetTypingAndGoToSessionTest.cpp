// Go To on the task sheet of the Gantt view as a person runs it: Ctrl+G, an ID typed, OK, on a plan
// longer than the window.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgressSession.h"

#include "fields/ColumnTypes.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

using namespace kvt::test;

namespace {

// A plan of the given number of one-day tasks in a row, as project XML.
QString longPlanXml(int tasks) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n<Name>Long</Name>\n"
                                 "<StartDate>2031-01-06T08:00:00</StartDate>\n<Tasks>\n");
    for (int t = 1; t <= tasks; ++t)
        xml += QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>Step %1</Name><OutlineNumber>%1</OutlineNumber>"
                              "<OutlineLevel>1</OutlineLevel><Start>2031-01-06T08:00:00</Start>"
                              "<Finish>2031-01-06T17:00:00</Finish><Duration>PT8H0M0S</Duration></Task>\n")
                   .arg(t);
    xml += QStringLiteral("</Tasks>\n</Project>\n");
    return xml;
}

}  // namespace

// Ctrl+G, an ID typed, OK: the task's row is selected and scrolled into sight, the chart beside
// it scrolls along; the plan does not change.
TEST(SheetTypingSession, GoToSelectsTheTaskAndScrollsToIt) {
    PlanSession session;
    const QString xml = session.dir.file(QStringLiteral("long.xml"));
    {
        QFile file(xml);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(longPlanXml(80).toUtf8());
    }
    ASSERT_TRUE(session.openImportedPlan(xml));
    ASSERT_EQ(session.project().GetLastTaskNumber(), 80);
    const QStringList plan = PlanSession::planText(session.project());
    const int name = session.columnOf(ColumnType::Name);
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, session.cellCenter(2, name));
    PlanSession::settle();
    const int steps = session.undoStack().index();

    for (int wanted : {70, 35}) {
        SCOPED_TRACE(wanted);
        bool answered = false;
        auto *poll = new QTimer;
        poll->setInterval(0);
        QObject::connect(poll, &QTimer::timeout, [&answered, poll, wanted] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->stop();
            poll->deleteLater();
            if (auto *id = dialog->findChild<QLineEdit *>(QStringLiteral("id"))) {
                QTest::mouseClick(id, Qt::LeftButton);
                QTest::keyClicks(id, QString::number(wanted));
                auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
                answered = true;
            }
            if (dialog->isVisible())
                dialog->reject();
        });
        poll->start();
        session.sheet()->setFocus();
        session.key(Qt::Key_G, Qt::ControlModifier);
        PlanSession::settle();
        ASSERT_TRUE(answered);

        CBaseGanttSheetView &sheet = *session.sheet();
        const QModelIndex current = sheet.currentIndex();
        ASSERT_TRUE(current.isValid());
        EXPECT_EQ(sheet.model()->headerData(current.row(), Qt::Vertical).toString(), QString::number(wanted));
        QList<int> selected;
        for (const QModelIndex &index : sheet.selectionModel()->selectedIndexes())
            if (!selected.contains(index.row()))
                selected << index.row();
        EXPECT_EQ(selected, QList<int>{current.row()});
        EXPECT_TRUE(sheet.viewport()->rect().contains(sheet.visualRect(current)))
            << "the row is in sight";
        // The chart beside the sheet scrolled along: the task's bar is in its sight.
        const QRect bar = session.barRect(wanted);
        ASSERT_FALSE(bar.isEmpty());
        const QRect chart = session.chartViewportRect();
        EXPECT_TRUE(bar.center().y() >= chart.top() && bar.center().y() <= chart.bottom())
            << bar.center().y() << " outside " << chart.top() << ".." << chart.bottom();
        EXPECT_EQ(session.undoStack().index(), steps);
        EXPECT_EQ(PlanSession::planText(session.project()), plan);
        EXPECT_EQ(session.disagreement(), "");
    }
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("long.kvt"))), "");
}
