#include "tests/app/ProgressSession.h"

#include "app/mainwindow/MainWindowUi.h"
#include "dialogs/settings/SettingsDialogRunner.h"
#include "engine/Document.h"
#include "fields/ColumnTypes.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "tests/views/sheet/SheetDocumentFixture.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "views/sheet/models/BaseTableModel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace kvt::test {

namespace {

QString dateText(const QDateTime &date) { return date.isValid() ? date.toString(Qt::ISODate) : QStringLiteral("-"); }

}  // namespace

QStringList progressText(IProject &project) {
    QStringList lines;
    for (int number = 1; number <= project.GetLastTaskNumber(); ++number) {
        ITask *task = project.GetTaskByNumber(number);
        if (!task)
            continue;
        QStringList worked;
        for (const IAssignment *assignment : task->GetAssignments())
            if (const IResource *resource = assignment ? assignment->GetResource() : nullptr)
                worked << QStringLiteral("%1=%2s").arg(resource->GetName()).arg(assignment->GetActualWork().value());
        worked.sort();
        lines << QStringLiteral("%1 %2 %3%/%4% actual %5..%6 through %7 {%8}")
                     .arg(number)
                     .arg(task->GetName())
                     .arg(task->GetPercentComplete())
                     .arg(task->GetPercentWorkComplete())
                     .arg(dateText(task->GetActualStart()), dateText(task->GetActualFinish()),
                          dateText(task->GetProgressDate()), worked.join(QLatin1Char(',')));
    }
    return lines;
}

std::string savedProgressDisagreement(PlanSession &session, const QString &path) {
    if (!session.child()->saveTo(path))
        return "the plan was not saved";
    PlanSession::settle();
    const std::shared_ptr<CBaseDocument> fresh = sheetDocumentFromSql(path, QString());
    const QStringList live = PlanSession::planText(session.project()) + progressText(session.project());
    const QStringList loaded = PlanSession::planText(*fresh->GetProject()) + progressText(*fresh->GetProject());
    if (live == loaded)
        return {};
    return "live:\n  " + live.join(QStringLiteral("\n  ")).toStdString() + "\nloaded:\n  " +
           loaded.join(QStringLiteral("\n  ")).toStdString() + "\n";
}

void typeTask(PlanSession &session, int row, const QString &name, const QString &duration) {
    session.typeInto(row, session.columnOf(ColumnType::Name), name, Qt::Key_Tab);
    session.key(Qt::Key_A, Qt::ControlModifier);
    session.typeHere(duration, Qt::Key_Return);
}

void recordProgress(PlanSession &session, int taskNumber, const char *command) {
    ITask *task = session.task(taskNumber);
    ASSERT_NE(task, nullptr);
    session.clickRowHeader(session.sheet()->modelRowOfTaskId(task->GetID()));
    session.window().OnUpdateUIState();
    QAction *action = session.action(command);
    ASSERT_NE(action, nullptr) << command;
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
    PlanSession::settle();
}

bool showTable(PlanSession &session, const QString &name) {
    session.window().OnUpdateUIState();
    QMenu *tables = session.window().ui().menuViewTables;
    for (QAction *entry : tables->actions())
        if (entry->text().remove(QLatin1Char('&')) == name) {
            entry->trigger();
            PlanSession::settle();
            return true;
        }
    return false;
}

QString sheetText(PlanSession &session, int taskNumber, int fieldType) {
    const int column = session.columnOf(fieldType);
    ITask *task = session.task(taskNumber);
    if (column < 0 || !task)
        return QStringLiteral("<no column>");
    const int row = session.sheet()->modelRowOfTaskId(task->GetID());
    return session.sheet()->model()->index(row, column).data().toString();
}

ScriptedDialogs::ScriptedDialogs() {
    setSettingsDialogRunner([this](QDialog &dialog) {
        auto &plays = m_plays[dialog.objectName()];
        if (plays.empty()) {
            ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
            return int(QDialog::Rejected);
        }
        auto play = std::move(plays.front());
        plays.erase(plays.begin());
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        PlanSession::settle();
        const int result = play(dialog);
        dialog.hide();
        return result;
    });
}

ScriptedDialogs::~ScriptedDialogs() { setSettingsDialogRunner({}); }

bool ScriptedDialogs::done() const {
    for (const auto &[form, plays] : m_plays)
        if (!plays.empty())
            return false;
    return true;
}

void clickButton(QAbstractButton *button) {
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
}

int pressDialogButton(QDialog &dialog, QDialogButtonBox::StandardButton which) {
    auto *box = namedChild<QDialogButtonBox>(&dialog, "buttonBox");
    if (box)
        clickButton(box->button(which));
    return dialog.result();
}

void typeIntoTableCell(QTableView *table, int row, int column, const QString &text) {
    const QModelIndex cell = table->model()->index(row, column);
    table->scrollTo(cell);
    const QPoint center = table->visualRect(cell).center();
    QString rest = text;
    if (table->editTriggers().testFlag(QAbstractItemView::AnyKeyPressed)) {
        // Typing into the cell opens its editor with the first key.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, center);
        QTest::keyClicks(table, text.left(1));
        rest = text.mid(1);
    } else {
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, center);
    }
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, table);
    QTest::keyClicks(editor, rest);
    QTest::keyClick(editor, Qt::Key_Return);
    PlanSession::settle();
}

}  // namespace kvt::test
