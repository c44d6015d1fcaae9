// External project dependencies: the tree of external project files and their tasks (order, exact
// path comparison, existence read at each rebuild), the file menu's two actions (removing a run of
// tasks closes the number gap in one step, removing tasks with a gap renumbers nothing, breaking
// links keeps the tasks), and the check after opening (the pool-file question, the dialog only
// for external tasks).

#include "TaskSheetFixture.h"

#include "dialogs/objects/InsertedProjectFindDlg.h"
#include "dialogs/objects/ProjectFilesModel.h"
#include "dialogs/objects/ProjectFilesTreeView.h"
#include "engine/IScheduleEngine.h"
#include "model/IResource.h"

#include <QApplication>
#include <QBrush>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace kvt::test;

namespace {

class ExternalDependenciesTest : public TaskSheetDocument {
protected:
    // Twelve plain tasks and the resource "Ann"; the SQL sets external paths.
    void openWith(const QString &sql) {
        openPlan(largePlanSql(12) + QStringLiteral(R"SQL(
INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (20, 1, NULL);
INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Type, Max_Units, Calendar_ID) VALUES
  (2, 1, 'Ann', 1, 100, 20);
INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) VALUES (20, 2, 'A', 'true');
)SQL") + sql);
        undoStack().clear();
    }
    QString existing() {
        const QString path = dir.file(QStringLiteral("there.kvt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    static QString externalSql(const QString &path, const QString &numbers) {
        return QStringLiteral("UPDATE Tasks SET External_Path = '%1', External_ID = Task_Number WHERE Task_Number IN (%2);\n")
            .arg(path, numbers);
    }
    static QStringList tree(const CProjectFilesModel &model) {
        QStringList lines;
        for (int file = 0; file < model.rowCount(); ++file) {
            const QModelIndex fileIndex = model.index(file, 0);
            lines << model.data(fileIndex).toString();
            for (int row = 0; row < model.rowCount(fileIndex); ++row)
                lines << "  " + model.data(model.index(row, 0, fileIndex)).toString();
        }
        return lines;
    }
    QStringList names() {
        QStringList lines;
        for (int number = 1; number <= project().GetLastTaskNumber(); ++number)
            if (ITask *shown = task(number))
                lines << QStringLiteral("%1 %2").arg(number).arg(shown->GetName());
        return lines;
    }
    std::unique_ptr<CProjectFilesModel> model() {
        return std::make_unique<CProjectFilesModel>(&project(), document->GetScheduleEngine(),
                                                    CProjectFilesItem::build(&project()).release(), nullptr);
    }
    // Opens the file's menu as the right mouse button does and picks the action.
    static void pick(CProjectFilesModel &files, const QModelIndex &index, const QString &action) {
        QTimer::singleShot(0, [action] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction *item : menu->actions())
                if (item->text() == action)
                    item->trigger();
            menu->close();
        });
        files.onItemMenuCalled(index);
    }
};

TEST_F(ExternalDependenciesTest, TheTreeListsEachPathOnceInTaskOrderAndWhetherItsFileIsThere) {
    const QString there = existing();
    openWith(externalSql(dir.file("missing.kvt"), "2") + externalSql(there, "5, 6, 7") +
             externalSql(there.toUpper(), "9") + externalSql(dir.file("missing.kvt"), "11"));
    std::unique_ptr<CProjectFilesModel> files = model();
    EXPECT_EQ(tree(*files), (QStringList{"File " + dir.file("missing.kvt") + " ...not founded", "  Task: Task 2",
                                         "  Task: Task 11", "File " + there + " ...ok", "  Task: Task 5",
                                         "  Task: Task 6", "  Task: Task 7", "File " + there.toUpper() + " ...not founded",
                                         "  Task: Task 9"}));
    EXPECT_EQ(files->data(files->index(0, 0), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(files->data(files->index(1, 0), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::green));
    EXPECT_EQ(files->data(files->index(0, 0, files->index(1, 0)), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::black));
    EXPECT_EQ(files->headerData(0, Qt::Horizontal).toString(), "Following dependencies were founded for project");
    EXPECT_EQ(files->columnCount(), 1);
    EXPECT_EQ(files->parent(files->index(1, 0, files->index(1, 0))), files->index(1, 0));
    // A file that appears later shows at the next rebuild, not at the next paint.
    QFile::remove(there);
    EXPECT_TRUE(files->data(files->index(1, 0)).toString().endsWith(" ...ok"));
    files->rebuild();
    EXPECT_TRUE(files->data(files->index(1, 0)).toString().endsWith(" ...not founded"));
    // Task items and empty space open no menu.
    files->onItemMenuCalled(files->index(0, 0, files->index(0, 0)));
    files->onItemMenuCalled(QModelIndex());
    EXPECT_EQ(files->menuItem(), nullptr);
}

TEST_F(ExternalDependenciesTest, RemovingARunRenumbersTheFollowingTasksInOneStepAndAGapRenumbersNothing) {
    struct Case {
        const char *numbers;
        QStringList after;
        QStringList undo;
    };
    const QStringList deleted{"Delete Task", "Delete Task", "Delete Task"};
    const Case cases[] = {
        {"5, 6, 7",
         {"1 Task 1", "2 Task 2", "3 Task 3", "4 Task 4", "5 Task 8", "6 Task 9", "7 Task 10", "8 Task 11", "9 Task 12"},
         deleted + QStringList{"Move Task"}},
        {"5, 7",
         {"1 Task 1", "2 Task 2", "3 Task 3", "4 Task 4", "6 Task 6", "8 Task 8", "9 Task 9", "10 Task 10", "11 Task 11",
          "12 Task 12"},
         {"Delete Task", "Delete Task"}},
        {"11, 12",
         {"1 Task 1", "2 Task 2", "3 Task 3", "4 Task 4", "5 Task 5", "6 Task 6", "7 Task 7", "8 Task 8", "9 Task 9",
          "10 Task 10"},
         {"Delete Task", "Delete Task"}},
    };
    for (const Case &c : cases) {
        openWith(externalSql(dir.file("gone.kvt"), QString::fromLatin1(c.numbers)));
        std::unique_ptr<CProjectFilesModel> files = model();
        pick(*files, files->index(0, 0), CProjectFilesModel::removeTasksText());
        EXPECT_EQ(names(), c.after) << c.numbers;
        QStringList undo;
        for (int i = 0; i < undoStack().count(); ++i)
            undo << undoStack().command(i)->text();
        EXPECT_EQ(undo, c.undo) << c.numbers;
        EXPECT_EQ(files->rowCount(), 0);
        EXPECT_EQ(files->menuItem(), nullptr);
    }
}

TEST_F(ExternalDependenciesTest, ARefusedRemovalIsShownAndTheTreeIsRebuiltAllTheSame) {
    // The project summary task comes first in the task list, and the engine refuses to delete it.
    openWith(QStringLiteral("UPDATE Tasks SET External_Path = '%1' WHERE Task_Number IN (0, 4);\n").arg(dir.file("p.kvt")));
    std::unique_ptr<CProjectFilesModel> files = model();
    ASSERT_EQ(files->rowCount(files->index(0, 0)), 2);
    task(4)->SetExternalPath(dir.file("q.kvt"));  // changed behind the tree's back
    undoStack().clear();
    pick(*files, files->index(0, 0), CProjectFilesModel::removeTasksText());
    EXPECT_EQ(boxes->texts, QStringList{"Message: You cannot delete or modify a project summary task"});
    EXPECT_EQ(undoStack().count(), 0);
    EXPECT_EQ(names().size(), 12);
    EXPECT_EQ(files->menuItem(), nullptr);
    EXPECT_EQ(files->rowCount(), 2);  // rebuilt: the path task 4 has now is there
}

TEST_F(ExternalDependenciesTest, BreakingLinksKeepsTheTasksAsOrdinaryOnes) {
    openWith(externalSql(dir.file("a.kvt"), "3, 4") + externalSql(dir.file("b.kvt"), "8"));
    std::unique_ptr<CProjectFilesModel> files = model();
    pick(*files, files->index(0, 0), CProjectFilesModel::brokeLinksText());
    EXPECT_EQ(names().size(), 12);
    EXPECT_FALSE(task(3)->IsExternal());
    EXPECT_FALSE(task(4)->IsExternal());
    EXPECT_EQ(task(4)->GetExternalID(), DBOID(0));
    EXPECT_TRUE(task(8)->IsExternal());
    EXPECT_EQ(tree(*files), (QStringList{"File " + dir.file("b.kvt") + " ...not founded", "  Task: Task 8"}));
}

TEST_F(ExternalDependenciesTest, TheCheckAsksAboutUnknownPoolFilesAndShowsTheDialogOnlyForExternalTasks) {
    openWith(QString());
    IResource *ann = project().GetResourceByNumber(1);
    ASSERT_TRUE(ann);
    ann->SetExternalPath(QStringLiteral("/pools/Team.kvt"));
    ann->SetExternalID(DBOID(5));
    undoStack().clear();
    int dialogs = 0;
    const auto countDialogs = [&dialogs] {
        QTimer::singleShot(0, [&dialogs] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ++dialogs;
                EXPECT_EQ(modal->windowTitle(), "External Project Dependencies");
                modal->close();
            }
        });
    };
    // Cancel keeps the link; no external tasks: no dialog.
    boxes->answers = {QMessageBox::Cancel};
    countDialogs();
    checkExternalProjectDependencies(&project(), document->GetScheduleEngine(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(boxes->texts.size(), 1);
    EXPECT_EQ(boxes->texts[0], "This file contains link to missing resource pool file(s) ( /pools/Team.kvt ). Do you "
                               "want to remove this links?");
    EXPECT_EQ(ann->GetExternalPath(), "/pools/Team.kvt");
    EXPECT_EQ(undoStack().count(), 0);

    // OK drops it, each setter its own step; with an external task the dialog follows.
    task(2)->SetExternalPath(dir.file("x.kvt"));
    undoStack().clear();
    boxes->texts.clear();
    boxes->answers = {QMessageBox::Ok};
    countDialogs();
    checkExternalProjectDependencies(&project(), document->GetScheduleEngine(), nullptr);
    EXPECT_EQ(boxes->texts.size(), 1);
    EXPECT_EQ(ann->GetExternalPath(), "");
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(undoStack().count(), 2);
}

TEST_F(ExternalDependenciesTest, ARightClickOnAFileOpensItsMenu) {
    openWith(externalSql(dir.file("a.kvt"), "3"));
    CInsertedProjectFindDlg dialog(&project(), document->GetScheduleEngine(), CProjectFilesItem::build(&project()).release(),
                                   nullptr);
    dialog.show();
    CProjectFilesTreeView *view = dialog.treeView();
    const QRect file = view->visualRect(dialog.model()->index(0, 0));
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), "Actions");
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << action->text();
        EXPECT_EQ(texts, (QStringList{"Remove tasks from project", "Broke links"}));
        menu->close();
    });
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, file.center());
    EXPECT_EQ(dialog.model()->menuItem(), dialog.model()->root()->children.front().get());
}

}  // namespace
