// A plan dense in links (every task linked to every later one: 200 tasks, 19,900 links) opened in
// the main window and used as a person does. What the window holds for it grows with the links:
// a link is drawn by one item, and the heap the open, the paints and an edit take stays within a
// few kilobytes a link, as the model's own records do.

#include "tests/app/PlanSession.h"

#include "bench/support/DensePlan.h"
#include "engine/Document.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttLinkItem.h"
#include "views/gantt/IBaseGanttSceneUnit.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>

using namespace kvt::test;

namespace {

constexpr int kTasks = 200;
constexpr long long kLinks = kTasks * (kTasks - 1) / 2;
// What the window may take a link, all told: its item, its share of the scene's bookkeeping, of
// the chart's paints and of an edit's records. (An index that files each link under every cell it
// covers takes some 30 kB a link here.)
constexpr double kBytesPerLink = 8192;

// Bytes the heap holds now.
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

class DensePlanSession : public ::testing::Test {
protected:
    // The generated plan imported and saved as a document the window opens.
    QString savedDensePlan() {
        const QString xml = session.dir.file(QStringLiteral("dense.xml"));
        const QString saved = session.dir.file(QStringLiteral("dense.kvt"));
        {
            QFile file(xml);
            if (!file.open(QIODevice::WriteOnly))
                return QString();
            file.write(kvt::bench::DensePlan(kTasks).projectXml().toUtf8());
        }
        auto imported = CHeapComObject<CBaseDocument>::Create();
        imported->Initialize();
        imported->Open(QString());
        IETool::ProjectXmlTool(imported->GetScheduleEngine(), nullptr).importFromFile(xml);
        PlanSession::settle();
        imported->Save(saved);
        return saved;
    }

    // The chart and the sheet painted as the screen shows them.
    void paintWindow() {
        session.chart()->viewport()->repaint();
        session.sheet()->viewport()->repaint();
        PlanSession::settle();
    }

    // Each link item as "from->to" by task number, and how many items there are.
    QSet<QString> linkItems(int *count) const {
        QSet<QString> found;
        *count = 0;
        for (CBaseGanttAbstractItem *item : session.scene()->getItems())
            if (item && item->type() == GanttItemType::Link) {
                auto *link = static_cast<CBaseGanttLinkItem *>(item);
                found << QStringLiteral("%1->%2").arg(link->predecessorUnit()->GetNumber()).arg(link->successorUnit()->GetNumber());
                ++*count;
            }
        return found;
    }

    PlanSession session;
};

}  // namespace

TEST_F(DensePlanSession, OpensWithOneItemALinkAndMemoryInProportionToTheLinks) {
    const QString saved = savedDensePlan();
    ASSERT_FALSE(saved.isEmpty());
    const std::size_t before = heapInUse();
    ASSERT_TRUE(session.openPlan(saved));
    paintWindow();
    ASSERT_EQ(session.project().GetTasksList().size(), qsizetype(kTasks) + 1);
    // The links of the rows about the window are drawn (those between two rows far below it
    // are not), each once.
    int count = 0;
    const QSet<QString> links = linkItems(&count);
    EXPECT_EQ(count, links.size());
    EXPECT_GT(count, kLinks * 9 / 10);
    EXPECT_TRUE(links.contains(QStringLiteral("1->%1").arg(kTasks)));
    const double opened = double(heapInUse()) - double(before);
    EXPECT_LT(opened / double(kLinks), kBytesPerLink) << opened / 1048576 << " MB for the open";

    // Down to the last rows and back, then a longer first task: all 199 links of its successors
    // move with them.
    session.key(Qt::Key_End, Qt::ControlModifier);
    paintWindow();
    session.key(Qt::Key_Home, Qt::ControlModifier);
    paintWindow();
    const QDateTime lastStart = session.task(kTasks)->GetStart();
    session.typeInto(0, session.columnOf(ColumnType::Duration), QStringLiteral("3d"));
    paintWindow();
    EXPECT_GT(session.task(kTasks)->GetStart(), lastStart);
    EXPECT_EQ(linkItems(&count).size(), count);
    EXPECT_GT(count, kLinks * 9 / 10);
    const double used = double(heapInUse()) - double(before);
    EXPECT_LT(used / double(kLinks), kBytesPerLink) << used / 1048576 << " MB after scrolling and an edit";
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("edited.kvt"))), "");
}
