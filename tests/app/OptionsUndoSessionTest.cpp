// Tools > Options, a document setting chosen and OK: the date format (and every other setting of
// the document there) is one undo step of its own. Ctrl+Z gives the old format back, the sheet
// shows it at once, and the edit made before stays; Ctrl+Shift+Z applies the new format again.
// OK without a change records nothing.

#include <QEvent>  // PlanSession.h names QEvent::Type

#include "tests/app/PlanSession.h"

#include "dialogs/settings/OptionsDialogEx.h"
#include "engine/IDocument.h"
#include "fields/ColumnTypes.h"
#include "model/ITask.h"
#include "storage/IConfig.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <functional>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

constexpr e_ColumnType OptionsStartColumn = 0x0016;

// Tools > Options with the step run on the dialog once it is up; false when none came up.
bool inOptions(PlanSession &session, const std::function<void(COptionsDialogEx &)> &step) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<COptionsDialogEx *>(QApplication::activeModalWidget())) {
            seen = true;
            step(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    if (!session.trigger("action_Tools_Options"))
        return false;
    // The window system gives the main window back the focus once the dialog is gone.
    QApplication::setActiveWindow(&session.window());
    PlanSession::settle();
    return seen;
}

void clickOk(COptionsDialogEx &dialog) {
    QTest::mouseClick(dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
}

void showTab(COptionsDialogEx &dialog, const char *pageName) {
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tbMainWidget"));
    auto *page = dialog.findChild<QWidget *>(QLatin1String(pageName));
    ASSERT_TRUE(tabs && page);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(tabs->indexOf(page)).center());
}

// On the View tab, the date format list opened with a click and the format's example clicked.
void pickDateFormat(COptionsDialogEx &dialog, const QString &format) {
    showTab(dialog, "tbView");
    auto *formats = dialog.findChild<QComboBox *>(QStringLiteral("cbDateFmt"));
    ASSERT_TRUE(formats);
    int row = -1;
    for (int index = 0; index < formats->count(); ++index)
        if (formats->itemData(index).toString() == format || formats->itemData(index, Qt::EditRole).toString() == format)
            row = index;
    if (row < 0)
        row = formats->findText(QDateTime::currentDateTime().toString(format));
    ASSERT_GE(row, 0) << format.toStdString();
    // The list opened with a click, the arrow keys down or up to the format, Return.
    QTest::mouseClick(formats, Qt::LeftButton);
    QAbstractItemView *list = formats->view();
    ASSERT_TRUE(list && list->isVisible());
    QTest::qWait(150);
    const int from = list->currentIndex().isValid() ? list->currentIndex().row() : formats->currentIndex();
    for (int step = from; step != row; step += row > from ? 1 : -1)
        QTest::keyClick(list, row > from ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(formats->currentIndex(), row);
}

QString startCell(PlanSession &session) {
    PlanSession::settle();
    return session.sheet()->model()->index(1, session.columnOf(OptionsStartColumn)).data().toString();
}

}  // namespace

TEST(OptionsUndoSession, ANewDateFormatIsOneUndoStepThatTheSheetFollows) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    session.addTasksOfADay(2);
    ASSERT_GE(session.columnOf(OptionsStartColumn), 0);
    // The edit before: a duration typed.
    session.typeInto(1, session.columnOf(ColumnType::Duration), QStringLiteral("3"));
    const QStringList edited = PlanSession::planText(session.project());
    const QDateTime start = session.task(1)->GetStart();
    IConfig &config = *session.child()->document()->GetConfig();
    const QString before = QStringLiteral("dd.MM.yyyy h:mm:ss");
    // A plan that never had a format of its own shows the default one.
    const auto format = [&] {
        const QString stored = config.GetProperty(QStringLiteral("date_time_format"), before).toString();
        return stored.isEmpty() ? before : stored;
    };
    ASSERT_EQ(format(), before);
    ASSERT_EQ(startCell(session), start.toString(before));
    const int steps = session.undoStack().count();

    const QString chosen = QStringLiteral("dd MMMM yyyy");
    ASSERT_TRUE(inOptions(session, [&](COptionsDialogEx &dialog) {
        pickDateFormat(dialog, chosen);
        clickOk(dialog);
    }));
    EXPECT_EQ(format(), chosen);
    EXPECT_EQ(startCell(session), start.toString(chosen));
    ASSERT_EQ(session.undoStack().count(), steps + 1);
    EXPECT_EQ(session.undoStack().text(steps), QStringLiteral("Edit Date Format"));

    // Ctrl+Z: the old format, in the store and on the sheet; the duration typed before stays.
    session.sheet()->setFocus();
    session.key(Qt::Key_Z, Qt::ControlModifier);
    PlanSession::settle();
    EXPECT_EQ(format(), before);
    EXPECT_EQ(startCell(session), start.toString(before));
    EXPECT_EQ(PlanSession::planText(session.project()), edited);
    EXPECT_EQ(session.undoStack().index(), steps);

    session.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    PlanSession::settle();
    EXPECT_EQ(format(), chosen);
    EXPECT_EQ(startCell(session), start.toString(chosen));
    EXPECT_EQ(PlanSession::planText(session.project()), edited);

    // OK with nothing changed records nothing.
    ASSERT_TRUE(inOptions(session, [&](COptionsDialogEx &dialog) { clickOk(dialog); }));
    EXPECT_EQ(session.undoStack().count(), steps + 1);
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("date-format.kvt"))), "");
}

// The check boxes of the document's settings, each one step that undo takes back.
TEST(OptionsUndoSession, EachDocumentCheckBoxIsOneUndoStep) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    session.addTasksOfADay(1);
    IConfig &config = *session.child()->document()->GetConfig();
    struct Case {
        const char *tab;
        const char *box;
        const char *setting;
        const char *step;
    };
    const Case cases[] = {
        {"tbView", "chxShowPrjSummaryTask", "show_summary_task", "Edit Project Summary Task Display"},
        {"tbView", "chxShowCriticalPath", "show_critical_path", "Edit Critical Path Display"},
        {"tbView", "chxBoldFontForParentTasks", "bold_fnt_for_parent_tasks", "Edit Parent Task Font"},
        {"tbView", "chxMarkReadOnlyFields", "mark_readonly_fields", "Edit Read-Only Cell Marks"},
        {"tbCalcl", "chxCalculateMultiCriticalPaths", "multiple_critical_path", "Edit Multiple Critical Paths"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.box);
        const QString name = QLatin1String(test.setting);
        const bool was = config.GetProperty(name, QVariant()).toBool();
        const int steps = session.undoStack().count();
        ASSERT_TRUE(inOptions(session, [&](COptionsDialogEx &dialog) {
            showTab(dialog, test.tab);
            auto *box = dialog.findChild<QCheckBox *>(QLatin1String(test.box));
            ASSERT_TRUE(box);
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
            clickOk(dialog);
        }));
        EXPECT_EQ(config.GetProperty(name, QVariant()).toBool(), !was);
        QStringList recorded;
        for (int index = steps; index < session.undoStack().count(); ++index)
            recorded << session.undoStack().text(index);
        ASSERT_EQ(recorded, QStringList{QLatin1String(test.step)});
        session.sheet()->setFocus();
        session.key(Qt::Key_Z, Qt::ControlModifier);
        PlanSession::settle();
        EXPECT_EQ(config.GetProperty(name, QVariant()).toBool(), was);
        session.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        PlanSession::settle();
        EXPECT_EQ(config.GetProperty(name, QVariant()).toBool(), !was);
    }
    EXPECT_EQ(session.disagreement(), "");
}
