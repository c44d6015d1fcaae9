// The About dialog and the project statistics dialog.

#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/StatisticDlg.h"
#include "app/mainwindow/MainWindow.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/DurationParser.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Project.h"
#include "views/framework/document/MdiChild.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QSysInfo>
#include <QTextEdit>

namespace {

// Showing the widget first lets its layout settle before the grab. The picture lands beside the
// test program, in the format the name's suffix selects. The result of save() is ignored, so a
// folder that cannot be written fails no test.
void saveGrab(QWidget &widget, const char *name) {
    widget.show();
    widget.grab().save(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name));
}

TEST(AboutDlg, ShowsTheVersionTheSystemAndTheAboutPageAtAFixedSize) {
    CAboutDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Kavetra"));
    EXPECT_EQ(dialog.programNameLabel()->text(), QStringLiteral("Kavetra version 1.3.0"));
    // The expected text is built from the running system, so the test holds on whichever machine
    // it runs.
    EXPECT_EQ(dialog.buildLabel()->text(), QStringLiteral("Operating system: ") + QSysInfo::prettyProductName());
    EXPECT_TRUE(dialog.aboutText()->toPlainText().contains(QStringLiteral("Version 1.3.0")));
    // A "%1" still in the text would mean that the page was shown before the version was put in.
    EXPECT_FALSE(dialog.aboutText()->toPlainText().contains(QStringLiteral("%1")));
    EXPECT_TRUE(dialog.aboutText()->isReadOnly());
    EXPECT_EQ(dialog.aboutText()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_TRUE(dialog.urlLabel()->text().startsWith(QStringLiteral("<a href=")));
    // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
    EXPECT_EQ(dialog.minimumSize(), QSize(268, 340));
    EXPECT_EQ(dialog.maximumSize(), QSize(268, 340));
    EXPECT_TRUE(dialog.isModal());
    saveGrab(dialog, "AboutDlg.png");
}

TEST(AboutDlg, AboutPageWithoutPlaceholderIsShownUnchanged) {
    EXPECT_EQ(CAboutDlg::aboutHtml(QStringLiteral("<p>Version %1</p>"), QStringLiteral("1.3.0")),
              QStringLiteral("<p>Version 1.3.0</p>"));
    // The percent sign here is followed by a space, not by a number, so it marks no place for the
    // version and the page must come back as it went in.
    EXPECT_EQ(CAboutDlg::aboutHtml(QStringLiteral("<p>100% width</p>"), QStringLiteral("1.3.0")),
              QStringLiteral("<p>100% width</p>"));
}

TEST(StatisticDlg, ValueFormats) {
    // Costs keep six significant digits and turn to exponent form beyond that: 1234567.5 becomes
    // 1.23457e+06, while 12.5 gets no trailing zeros.
    EXPECT_EQ(CStatisticDlg::costText(1234567.5), QStringLiteral("1.23457e+06"));
    EXPECT_EQ(CStatisticDlg::costText(0), QStringLiteral("0"));
    EXPECT_EQ(CStatisticDlg::costText(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(CStatisticDlg::percentText(50), QStringLiteral("50 %"));
    // The date is in UTC, so the expected hour does not depend on the time zone of the machine.
    const QDateTime date(QDate(2027, 1, 4), QTime(8, 0), Qt::UTC);
    EXPECT_EQ(CStatisticDlg::dateText(date), QStringLiteral("Mon Jan 4 08:00:00 2027"));
    EXPECT_EQ(CStatisticDlg::durationText(Duration(0)), CBaseDurationParser(Duration(0), DurationType(EDurationType::None), true).toString());
}

// Gives each test its own main window with a new plan and one task in it. The child and document
// pointers are valid from SetUp until TearDown deletes the child.
class StatisticDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        window.on_action_File_New_triggered();
        child = window.activeDocumentWindow();
        // Fatal, because the next line dereferences the pointer.
        ASSERT_NE(child, nullptr);
        document = child->document();
        IScheduleEngine *engine = document->GetScheduleEngine();
        ITask *task = engine->addTask(-1);
        engine->editTaskDuration(task->GetID(), Duration(16 * 3600), false);
    }
    // The fixture's members are destroyed only after TearDown, so the child is deleted while its
    // window still exists. The modified mark, which the added task may have set, is cleared first.
    void TearDown() override {
        child->setWindowModified(false);
        delete child;
    }
    // A name without a label gives "<missing>" instead of a null dereference. A renamed label
    // therefore fails its comparison with a readable text, distinct from a label that is merely
    // empty.
    static QString text(const CStatisticDlg &dialog, const char *name) {
        const QLabel *label = dialog.valueLabel(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<missing>");
    }

    CMainWindow window;
    CMdiChild *child = nullptr;
    IDocument *document = nullptr;
};

TEST_F(StatisticDlgTest, WithoutBaselineTheBaselineValuesHaveNoData) {
    EXPECT_TRUE(window.ui().action_Statistic->isEnabled());
    CStatisticDlg dialog(&window, document);
    // The expected values are read from task 1, so the test checks the dialog against the model
    // and not against dates fixed in advance.
    ITask *summary = document->GetProject()->GetTask(DBOID(1));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Project Statistic"));
    for (const char *name : {"baseLineStart", "baseLineFinish", "varianceStart", "varianceFinish", "baseLineDuration",
                             "baseLineCost"})
        EXPECT_EQ(text(dialog, name), QStringLiteral("N/D")) << name;
    // Compares two conditions, not two texts: the label must read "N/D" exactly when the task's
    // baseline work is negative. A value of 0 counts as data and must show something else.
    EXPECT_EQ(text(dialog, "baseLineWork") == QStringLiteral("N/D"), summary->GetBaselineWork().value() < 0);
    EXPECT_EQ(text(dialog, "currentStart"), CStatisticDlg::dateText(summary->GetStart()));
    EXPECT_EQ(text(dialog, "currentFinish"), CStatisticDlg::dateText(summary->GetFinish()));
    EXPECT_EQ(text(dialog, "currentDuration"), CStatisticDlg::durationText(summary->GetDuration()));
    EXPECT_EQ(text(dialog, "currentCost"), CStatisticDlg::costText(summary->GetCostWithChildren()));
    EXPECT_EQ(text(dialog, "percentComplete"), QStringLiteral("0 %"));
    EXPECT_EQ(text(dialog, "percentWorkComplete"), QStringLiteral("0 %"));
    // Fixed at its content's size.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    saveGrab(dialog, "StatisticDlg.png");
}

TEST_F(StatisticDlgTest, ASavedBaselineFillsTheBaselineValues) {
    // The baseline is made before the dialog, and the plan is not edited in between, so the start
    // still equals its baseline and the variance below must be zero.
    static_cast<CProject *>(document->GetProject())->CreateBaseLine(QStringLiteral("B"), QString());
    CStatisticDlg dialog(&window, document);
    ITask *summary = document->GetProject()->GetTask(DBOID(1));
    // Stops here if no baseline was stored; comparing the texts of invalid dates would prove
    // nothing.
    ASSERT_TRUE(summary->GetBaselineStart().isValid());
    EXPECT_EQ(text(dialog, "baseLineStart"), CStatisticDlg::dateText(summary->GetBaselineStart()));
    EXPECT_EQ(text(dialog, "baseLineFinish"), CStatisticDlg::dateText(summary->GetBaselineFinish()));
    EXPECT_EQ(text(dialog, "varianceStart"), CStatisticDlg::durationText(Duration(0)));
    // The expected duration is counted by the task's calendar between the two baseline dates, not
    // taken as their plain difference.
    EXPECT_EQ(text(dialog, "baseLineDuration"),
              CStatisticDlg::durationText(summary->GetCalendar()->workTimeBetween(summary->GetBaselineStart(),
                                                                                 summary->GetBaselineFinish())));
    // A negative cost stands for no data, whereas a cost of 0 is shown as "0".
    const double cost = summary->GetBaselineCost();
    EXPECT_EQ(text(dialog, "baseLineCost"), cost < 0 ? QStringLiteral("N/D") : CStatisticDlg::costText(cost));
}

}  // namespace
