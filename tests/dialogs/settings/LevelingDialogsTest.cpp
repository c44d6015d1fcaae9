// The levelling dialogs' tables: the conflicts of one resource (ordered by start, rows found
// through the shown periods), the command list and its edits, and the exceptions dialog's marks,
// OK and Cancel.

#include "dialogs/settings/CommandModel.h"
#include "dialogs/settings/ConflictModel.h"
#include "dialogs/settings/LevelingExceptionModel.h"
#include "dialogs/settings/LevelingExeptionsDialog.h"
#include "fields/EditorData.h"
#include "storage/IConfig.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <limits>

namespace {

QDateTime wall(int day, int hour) { return QDateTime(QDate(2026, 3, day), QTime(hour, 0), Qt::UTC); }

LoadedTask loaded(const char *name, double units, bool movable = true, int startSlack = 0) {
    LoadedTask task;
    task.name = QLatin1String(name);
    task.units = units;
    task.movable = movable;
    task.startSlack = startSlack;
    task.finishSlack = -startSlack;
    return task;
}

LoadPeriod period(int day, double units, std::vector<LoadedTask> tasks) {
    LoadPeriod p;
    p.start = wall(day, 9);
    p.finish = wall(day, 18);
    p.units = units;
    p.tasks = std::move(tasks);
    return p;
}

QStringList rows(const QAbstractItemModel &model) {
    QStringList lines;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

// Config in memory that logs its writes.
class NoteConfig : public IConfig {
public:
    QVariant GetProperty(const QString &name, const QVariant &fallback) override { return values.value(name, fallback); }
    void SetProperty(const QString &name, const QVariant &value) override {
        writes << name + QLatin1Char('=') + value.toString();
        values.insert(name, value);
    }
    void EnsureProperty(const QString &name, const QVariant &value) override {
        if (!values.contains(name))
            SetProperty(name, value);
    }
    QHash<QString, QVariant> values;
    QStringList writes;
};

}  // namespace

TEST(ConflictTable, ListsTheOverAllocatedPeriodsByStartARowPerTask) {
    ResourceLoad load;
    load.maxUnits = 100.0;
    // Made out of order, as the leveller does; the one at exactly 100 % is no conflict.
    load.periods = {period(4, 150.0, {loaded("C", 50.0), loaded("D", 100.0, false, -5400)}),
                    period(2, 200.0, {loaded("A", 100.0, true, 5400), loaded("B", 100.0)}),
                    period(3, 100.0, {loaded("E", 100.0)})};
    CConflictModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setResource(load, 100.0);
    EXPECT_EQ(rows(model), (QStringList{
                               QStringLiteral("Mon Mar 2 09:00:00 2026|Mon Mar 2 18:00:00 2026|A|1 h|-1 h|100|200"),
                               QStringLiteral("Mon Mar 2 09:00:00 2026|Mon Mar 2 18:00:00 2026|B|0 h|0 h|100|200"),
                               QStringLiteral("Wed Mar 4 09:00:00 2026|Wed Mar 4 18:00:00 2026|C|0 h|0 h|50|150"),
                               QStringLiteral("Wed Mar 4 09:00:00 2026|Wed Mar 4 18:00:00 2026|D|-1 h|1 h|100|150"),
                           }));
    // Unmovable tasks red; the background alternates over all periods, hidden ones counted.
    EXPECT_EQ(model.index(3, 2).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(model.index(0, 2).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    EXPECT_EQ(model.index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_EQ(model.index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_FALSE(model.index(4, 0).data().isValid());
    EXPECT_EQ(model.flags(model.index(0, 0)), Qt::ItemIsEditable);
    EXPECT_EQ(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral("Total Units"));
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toInt(), 3);
    // A resource the leveller does not know: nothing.
    model.setResource(ResourceLoad(), -1.0);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(CommandTable, EditsOnlyTheSelectedResourcesCommandsAndRefusesBadLengths) {
    const QDateTime clockNow = wall(9, 10);
    CResourceLeveler::Commands commands(3);
    commands[0] = {7, 11, QStringLiteral("Move me"), LevelingCommand::MoveRight, 5400, QDateTime()};
    commands[1] = {7, 12, QStringLiteral("Split me"), LevelingCommand::MoveRight, 7200, QDateTime()};
    commands[2] = {8, 13, QStringLiteral("Other"), LevelingCommand::Split, 3600, wall(5, 12)};
    CCommandModel model(nullptr, [&] { return clockNow; });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(rows(model), QStringList{QStringLiteral("There are no leveling commands for this resource")});
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal).isValid());
    model.setCommands(&commands, 7);
    EXPECT_EQ(rows(model), (QStringList{QStringLiteral("Move me|Move to the right|1.5 h|"),
                                        QStringLiteral("Split me|Move to the right|2 h|"),
                                        QStringLiteral("Other|Split|1 h|Thu Mar 5 12:00:00 2026")}));
    // The duration editor opens at whole hours; 2.25 h are 8100 s.
    EXPECT_EQ(model.index(0, 2).data(Qt::EditRole).toDouble(), 1.0);
    EXPECT_TRUE(model.setData(model.index(0, 2), 2.25));
    EXPECT_EQ(commands[0].amount, 8100);
    for (double hours : {-1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e9})
        EXPECT_FALSE(model.setData(model.index(0, 2), hours)) << hours;
    EXPECT_EQ(commands[0].amount, 8100);

    // Split: a missing date comes from the clock; back to a move the date stays but is not shown.
    EXPECT_FALSE(model.flags(model.index(1, 3)) & Qt::ItemIsEditable);
    CComboBoxEditorData kind = model.index(1, 1).data(Qt::EditRole).value<CComboBoxEditorData>();
    EXPECT_EQ(kind.currentValue(1).toInt(), int(LevelingCommand::MoveRight));
    kind.setCurrentValue(int(LevelingCommand::Split), 1);
    EXPECT_TRUE(model.setData(model.index(1, 1), QVariant::fromValue(kind)));
    EXPECT_EQ(commands[1].kind, int(LevelingCommand::Split));
    EXPECT_EQ(commands[1].splitDate, clockNow);
    EXPECT_TRUE(model.flags(model.index(1, 3)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.setData(model.index(1, 3), wall(10, 14)));
    EXPECT_EQ(commands[1].splitDate, wall(10, 14));
    kind.setCurrentValue(int(LevelingCommand::MoveRight), 1);
    EXPECT_TRUE(model.setData(model.index(1, 1), QVariant::fromValue(kind)));
    EXPECT_EQ(model.index(1, 3).data().toString(), QString());
    EXPECT_EQ(commands[1].splitDate, wall(10, 14));

    // Another resource's command is listed but closed; so is the task column.
    EXPECT_EQ(model.flags(model.index(2, 2)), Qt::ItemIsEnabled);
    EXPECT_FALSE(model.setData(model.index(2, 2), 5.0));
    EXPECT_EQ(model.flags(model.index(0, 0)), Qt::ItemIsEnabled);
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("x")));
    EXPECT_FALSE(model.setData(model.index(0, 2), 1.0, Qt::DisplayRole));
}

TEST(LevelingExceptions, MarksSurviveOkCancelEmptiesAndTheChoiceIsStoredOnlyOnOk) {
    LevelingExceptionMap exceptions;
    exceptions[DBOID(2)] = {wall(2, 9), wall(6, 18), QStringLiteral("Anna"), false};
    exceptions[DBOID(5)] = {wall(3, 9), wall(4, 18), QStringLiteral("Resource: 5"), false};
    NoteConfig config;
    {
        CLevelingExeptionsDialog dialog(&exceptions, &config);
        auto *model = dialog.findChild<QTableView *>(QStringLiteral("tableView"))->model();
        EXPECT_EQ(rows(*model), (QStringList{QStringLiteral("Anna|Mon Mar 2 09:00:00 2026|Fri Mar 6 18:00:00 2026"),
                                             QStringLiteral("Resource: 5|Tue Mar 3 09:00:00 2026|Wed Mar 4 18:00:00 2026")}));
        auto *exceptionModel = static_cast<CLevelingExceptionModel *>(model);
        exceptionModel->itemClicked(model->index(1, 2));
        exceptionModel->itemClicked(model->index(0, 0));
        exceptionModel->itemClicked(model->index(0, 1));  // twice: unmarked again
        exceptionModel->itemClicked(QModelIndex());
        EXPECT_EQ(model->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        dialog.findChild<QRadioButton *>(QStringLiteral("radioButtonExclude"))->setChecked(true);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    }
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_TRUE(exceptions.at(DBOID(5)).Flag);
    EXPECT_EQ(config.writes, QStringList{QStringLiteral("@leveling_exception=0")});
    {
        CLevelingExeptionsDialog dialog(&exceptions, &config);
        dialog.findChild<QRadioButton *>(QStringLiteral("radioButtonShowToolTip"))->setChecked(true);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    }
    EXPECT_TRUE(exceptions.empty());
    EXPECT_EQ(config.writes.size(), 1);
}
