// Tools > Level Resources on the real main window, as a new user runs it on three unlinked tasks
// that one resource works at once: the dialog proposes its commands, OK applies them, and the
// resource's load per day afterwards, in the live plan and in a fresh load of the saved file, is
// nowhere over its max units, each delayed task after the one delayed before it.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgressSession.h"

#include "tests/dialogs/fields/DialogDriver.h"

#include "dialogs/settings/LevelingDialog.h"
#include "engine/Document.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "engine/ResourceLeveler.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "storage/GlobalConfig.h"
#include "views/framework/document/MdiChild.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include <algorithm>
#include <string>

using namespace kvt::test;

namespace {

// The Start column of the task sheet.
constexpr int kLevelStartColumn = 0x0016;

const QString kLevelingModeSetting = QStringLiteral("@leveling_calculation");

// Levelling set to manual for the session (nothing levels while the plan is typed), the user's
// setting restored afterwards.
struct ManualLevelingMode {
    ManualLevelingMode() : kept(CGlobalConfig::instance().GetProperty(kLevelingModeSetting, 3)) {
        CGlobalConfig::instance().SetProperty(kLevelingModeSetting, 1);
    }
    ~ManualLevelingMode() { CGlobalConfig::instance().SetProperty(kLevelingModeSetting, kept); }
    QVariant kept;
};

// The resource's load a day a line, "<days after the first Monday>: <highest units that day>
// <tasks working that day>", as the engine collects it for levelling.
QStringList loadPerDay(IProject &project, IScheduleEngine *engine, const QString &resource, const QDate &monday) {
    CResourceLeveler leveler(&project, engine);
    leveler.collect();
    QStringList days;
    for (const auto &[id, load] : leveler.resources()) {
        if (load.name != resource)
            continue;
        for (int offset = 0; offset < 21; ++offset) {
            const QDate day = monday.addDays(offset);
            double units = 0.0;
            QStringList tasks;
            for (const LoadPeriod &period : load.periods) {
                if (period.start.date() > day || period.finish.addSecs(-1).date() < day)
                    continue;
                units = std::max(units, period.units);
                for (const LoadedTask &task : period.tasks)
                    if (!tasks.contains(task.name))
                        tasks << task.name;
            }
            tasks.sort();
            if (!tasks.isEmpty())
                days << QStringLiteral("%1: %2 %3").arg(offset).arg(units).arg(tasks.join(QLatin1Char(' ')));
        }
    }
    return days;
}

std::string text(const QStringList &lines) { return lines.join(QStringLiteral("; ")).toStdString(); }

}  // namespace

TEST(LevelResourcesSession, TheAcceptedCommandsLeaveTheResourceBookedOnceADay) {
    const ManualLevelingMode manual;
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    // Alpha 2 days, Beta 3 days, Gamma 1 day, all from a Monday two weeks ahead, all Ann's.
    QDate monday = QDate::currentDate().addDays(14);
    while (monday.dayOfWeek() != Qt::Monday)
        monday = monday.addDays(1);
    const QStringList names{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
    const QStringList durations{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")};
    for (int row = 1; row <= 3; ++row) {
        typeTask(session, row, names[row - 1], durations[row - 1]);
        session.typeInto(row, session.columnOf(kLevelStartColumn), monday.toString(Qt::ISODate));
        session.typeInto(row, session.columnOf(kResourceNamesColumn), QStringLiteral("Ann"));
    }
    ASSERT_EQ(session.disagreement(), "");
    for (int number = 1; number <= 3; ++number)
        ASSERT_EQ(session.task(number)->GetStart().date(), monday) << number;
    IScheduleEngine *engine = session.child()->document()->GetScheduleEngine();
    ASSERT_EQ(text(loadPerDay(session.project(), engine, QStringLiteral("Ann"), monday)),
              "0: 300 Alpha Beta Gamma; 1: 200 Alpha Beta; 2: 100 Beta");
    const int steps = session.undoStack().count();

    // Tools > Level Resources: the commands as the grid lists them, then OK.
    QStringList proposed;
    whenModal<CLevelingDialog>([&](CLevelingDialog *dialog) {
        dialog->show();
        QApplication::setActiveWindow(dialog);
        QAbstractItemModel *commands = dialog->findChild<QTableView *>(QStringLiteral("tableViewCommands"))->model();
        for (int row = 0; row < commands->rowCount(); ++row)
            proposed << commands->index(row, 0).data().toString() + QLatin1Char('|') +
                            commands->index(row, 1).data().toString() + QLatin1Char('|') +
                            commands->index(row, 2).data().toString();
        auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ASSERT_TRUE(session.trigger("action_Tools_Level_resources"));

    // Beta waits for Alpha, Gamma for Beta.
    EXPECT_EQ(text(proposed), "Beta|Move to the right|16 h; Gamma|Move to the right|40 h");
    const std::string levelled = "0: 100 Alpha; 1: 100 Alpha; 2: 100 Beta; 3: 100 Beta; 4: 100 Beta; 7: 100 Gamma";
    EXPECT_EQ(text(loadPerDay(session.project(), engine, QStringLiteral("Ann"), monday)), levelled);
    EXPECT_EQ(session.undoStack().count(), steps + 1);
    EXPECT_EQ(session.disagreement(), "");

    // The saved file, loaded afresh, books Ann the same way.
    const QString path = session.dir.file(QStringLiteral("levelled.kvt"));
    EXPECT_EQ(session.savedCopyDisagreement(path), "");
    const std::shared_ptr<CBaseDocument> fresh = sheetDocumentFromSql(path, QString());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(text(loadPerDay(*fresh->GetProject(), fresh->GetScheduleEngine(), QStringLiteral("Ann"), monday)),
              levelled);
}
