// The style edits of the Gantt-like charts: the Format Bar and Gantt Chart Options flows with their
// undo commands, and the two dialogs' own rules.

#include "GanttGroupFixture.h"

#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/GanttStyleCommands.h"
#include "views/gantt/dialogs/GanttBarFormatDlg.h"
#include "views/gantt/dialogs/GanttChartFormatDlg.h"
#include "widgets/BrushPatternComboBox.h"
#include "widgets/ColorComboBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {
template <class T>
T *child(QObject &dialog, const char *name) {
    T *found = dialog.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void click(QDialog &dialog, const char *buttonBox, QDialogButtonBox::StandardButton which) {
    QTest::mouseClick(child<QDialogButtonBox>(dialog, buttonBox)->button(which), Qt::LeftButton);
}

// Chooses the entry of a colour in a colour combo box as a user would.
void choose(CColorComboBox *box, const QColor &color) {
    for (int index = 0; index < box->count(); ++index)
        if (box->colorAt(index) == color) {
            box->setCurrentIndex(index);
            return;
        }
    box->addUserColor(color);
    choose(box, color);
}

QByteArray bytesOf(const CGanttBarRenderInfo_X16 &set) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    set.write(out);
    return bytes;
}

QByteArray bytesOf(const CGanttChartRenderInfo &style) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    style.save(out);
    return bytes;
}

struct FormatTest : ::testing::Test {
    GanttProject project;
    ActionsFrame frame;
    GroupFactory factory{&frame, project.doc.document.get()};
    ChartGroup group = factory.group(groupKinds().at(0));
    CBaseGanttChartView *chart = group.chart();
    QUndoStack &stack = project.doc.undoStack();

    FormatTest() { stack.clear(); }
    ~FormatTest() override { CBaseGanttChartView::setDialogRunner({}); }

    CBaseGanttTaskItemEx *bar(const DBOID &id) { return chart->ganttScene()->getTaskItemByTaskId(id); }
    bool isDefault(const DBOID &id) {
        bool result = false;
        chart->getRenderInfo(id, &result);
        return result;
    }
    // Format Bar on the task's bar with the dialog driven by run.
    void formatBar(const DBOID &id, std::function<void(QDialog &)> run) {
        CBaseGanttChartView::setDialogRunner([run](QDialog &dialog) {
            run(dialog);
            return dialog.result();
        });
        chart->formatTaskBar(quintptr(static_cast<CBaseGanttAbstractItem *>(bar(id))), 0);
    }
};
}  // namespace

TEST_F(FormatTest, FormatBarCancelOnATaskWithoutStylesLeavesTheDefaults) {
    CGanttBarRenderInfo_X16 *defaults = chart->getRenderInfo(project.build, nullptr);
    ASSERT_TRUE(isDefault(project.build));
    const QByteArray before = bytesOf(*defaults);
    formatBar(project.build, [&](QDialog &dialog) {
        // With the preview on, the new colour reaches the task's own (new) set at once.
        choose(child<CColorComboBox>(dialog, "cbMiddleBrushColor1"), QColor(Qt::red));
        EXPECT_FALSE(isDefault(project.build));
        EXPECT_EQ(bar(project.build)->barStyles()->selectStyle(bar(project.build)->unit().get())->color(),
                  QColor(Qt::red));
        click(dialog, "bbMain", QDialogButtonBox::Cancel);
    });
    EXPECT_TRUE(isDefault(project.build));
    EXPECT_EQ(bar(project.build)->barStyles(), defaults);
    EXPECT_EQ(bytesOf(*defaults), before);
    EXPECT_EQ(stack.count(), 0);
}

TEST_F(FormatTest, FormatBarOkIsOneCommandThatUndoesToDefaultValuesAndRedoes) {
    const QByteArray defaults = bytesOf(*chart->getRenderInfo(project.build, nullptr));
    formatBar(project.build, [&](QDialog &dialog) {
        choose(child<CColorComboBox>(dialog, "cbMiddleBrushColor1"), QColor(Qt::blue));
        child<QSpinBox>(dialog, "sbMiddleBrushColor1Alpha")->setValue(0);
        EXPECT_EQ(child<QSlider>(dialog, "slMiddleBrushColor1Alpha")->value(), 0);
        click(dialog, "bbMain", QDialogButtonBox::Ok);
    });
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0), QStringLiteral("Format Bar"));
    CGanttBarRenderInfo_X16 *own = chart->getRenderInfo(project.build, nullptr);
    CGanttBarRenderInfo_X1 *style = own->selectStyle(bar(project.build)->unit().get());
    EXPECT_EQ(style->color(), QColor(0, 0, 255, 0));
    const QByteArray edited = bytesOf(*own);
    stack.undo();
    EXPECT_FALSE(isDefault(project.build));  // the own set stays, holding the default values
    EXPECT_EQ(bytesOf(*chart->getRenderInfo(project.build, nullptr)), defaults);
    stack.redo();
    EXPECT_EQ(bytesOf(*chart->getRenderInfo(project.build, nullptr)), edited);
}

TEST_F(FormatTest, FormatBarOnASegmentStylesItsBarAndEscKeepsThePreviousLook) {
    ASSERT_FALSE(bar(project.review)->segments().isEmpty());
    CBaseGanttAbstractItem *segment = bar(project.review)->segments().first();
    // An own set first, so that a rejected dialog copies the backup back.
    chart->getOrCreateRenderInfo(project.review)->normal(0)->setColorAndStyle(QColor(Qt::green), 1);
    bar(project.review)->setBarStyles(chart->getRenderInfo(project.review, nullptr));
    const QByteArray before = bytesOf(*chart->getRenderInfo(project.review, nullptr));
    CBaseGanttChartView::setDialogRunner([&](QDialog &dialog) {
        choose(child<CColorComboBox>(dialog, "cbMiddleBrushColor1"), QColor(Qt::yellow));
        dialog.reject();  // Esc: no Cancel button handling
        return int(QDialog::Rejected);
    });
    chart->formatTaskBar(quintptr(segment), 0);
    EXPECT_EQ(bytesOf(*chart->getRenderInfo(project.review, nullptr)), before);
    EXPECT_EQ(stack.count(), 0);
    // An address the scene does not hold is ignored.
    chart->formatTaskBar(quintptr(0x20), 0);
    EXPECT_EQ(stack.count(), 0);
}

TEST_F(FormatTest, StyleCommandsDoNothingOnceTheirViewIsGone) {
    formatBar(project.build, [&](QDialog &dialog) {
        choose(child<CColorComboBox>(dialog, "cbMiddleBrushColor1"), QColor(Qt::blue));
        click(dialog, "bbMain", QDialogButtonBox::Ok);
    });
    CBaseGanttChartView::setDialogRunner([](QDialog &dialog) {
        dialog.findChild<QCheckBox *>(QStringLiteral("chxShowVertLines"))->click();
        return int(QDialog::Accepted);
    });
    chart->formatChart(4);
    ASSERT_EQ(stack.count(), 2);
    group.reset();
    stack.undo();
    stack.undo();
    stack.redo();
    EXPECT_EQ(stack.index(), 1);
}

TEST_F(FormatTest, UndoOfABarEditWithoutABarInTheSceneChangesNothing) {
    auto *command = new CGanttChartItemCmd(new CGanttBarRenderInfo_X16, new CGanttBarRenderInfo_X16,
                                           chart->ganttScene(), DBOID(9999));
    stack.push(command);
    stack.undo();
    EXPECT_TRUE(isDefault(DBOID(9999)));
}

TEST_F(FormatTest, ChartOptionsFourEditsAreFourCommandsUndoneToTheStart) {
    CGanttChartRenderInfo *style = chart->chartStyle();
    const QByteArray start = bytesOf(*style);
    const QList<std::pair<int, std::function<void(QDialog &)>>> edits{
        {4, [](QDialog &d) { child<QCheckBox>(d, "chxShowVertLines")->click(); }},
        {4, [](QDialog &d) { choose(child<CColorComboBox>(d, "cbLinksColor"), QColor(Qt::red));
                             emit child<CColorComboBox>(d, "cbLinksColor")->activated(QColor(Qt::red)); }},
        {3, [](QDialog &d) { child<QCheckBox>(d, "chxTSTickLines")->click(); }},
        {1, [](QDialog &d) { child<QCheckBox>(d, "chxDisplayWT")->click(); }}};
    for (const auto &[page, edit] : edits) {
        CBaseGanttChartView::setDialogRunner([&, page = page, edit = edit](QDialog &dialog) {
            EXPECT_EQ(child<QTabWidget>(dialog, "twMainTabWidget")->currentIndex(), page - 1);
            edit(dialog);
            click(dialog, "buttonBox", QDialogButtonBox::Ok);
            return dialog.result();
        });
        chart->formatChart(page);
    }
    ASSERT_EQ(stack.count(), 4);
    EXPECT_EQ(stack.text(3), QStringLiteral("Gantt Chart Options"));
    EXPECT_FALSE(style->showVerticalLines());
    EXPECT_EQ(style->linkPen().color(), QColor(Qt::red));
    EXPECT_FALSE(style->timeScale()->showTickLines());
    EXPECT_TRUE(style->showWorkingTime());
    stack.undo();
    stack.undo();
    EXPECT_EQ(style->linkPen().color(), QColor(Qt::red));
    EXPECT_TRUE(style->timeScale()->showTickLines());
    stack.undo();
    stack.undo();
    EXPECT_EQ(bytesOf(*style), start);
    stack.redo();
    EXPECT_FALSE(style->showVerticalLines());
}

TEST_F(FormatTest, ChartOptionsCancelAfterRestoreDefaultsBringsBackTheOpeningStyle) {
    CGanttChartRenderInfo *style = chart->chartStyle();
    style->setShowHorizontalLines(false);
    style->setGradientColors(QColor(10, 20, 30, 40), QColor(50, 60, 70, 80));
    const QByteArray opened = bytesOf(*style);
    CBaseGanttChartView::setDialogRunner([&](QDialog &dialog) {
        EXPECT_TRUE(child<QCheckBox>(dialog, "chxWTUseColorGradient")->isChecked());
        click(dialog, "buttonBox", QDialogButtonBox::RestoreDefaults);
        EXPECT_TRUE(style->showHorizontalLines());
        click(dialog, "buttonBox", QDialogButtonBox::Cancel);
        return dialog.result();
    });
    chart->formatChart(0);
    EXPECT_EQ(bytesOf(*style), opened);
    EXPECT_EQ(stack.count(), 0);
}

TEST_F(FormatTest, ChartOptionsGradientOffStoresAPlainBrushAndPreviewIsRemembered) {
    CGanttChartRenderInfo *style = chart->chartStyle();
    style->setShowWorkingTime(true);
    style->setGradientColors(QColor(10, 20, 30, 40), QColor(50, 60, 70, 80));
    {
        CGanttChartFormatDlg dialog(style, chart, 1, chart->ganttScene());
        dialog.grab().save(QStringLiteral("chart-options.png"));
        auto *gradient = child<QCheckBox>(dialog, "chxWTUseColorGradient");
        EXPECT_FALSE(child<CBrushPatternComboBox>(dialog, "cbWTPattern")->isEnabled());
        gradient->click();
        EXPECT_FALSE(style->isGradient());
        EXPECT_EQ(style->color(), QColor(10, 20, 30, 40));
        EXPECT_EQ(style->style(), 1);
        EXPECT_TRUE(child<CBrushPatternComboBox>(dialog, "cbWTPattern")->isEnabled());
        // An end alpha on a plain brush changes nothing.
        child<QSlider>(dialog, "slWTBrushEndColorAlpha")->setValue(3);
        EXPECT_EQ(style->secondColor(), QColor(50, 60, 70, 80));
        child<QCheckBox>(dialog, "chxPreview")->click();
        EXPECT_FALSE(CGanttChartFormatDlg::previewFlag());
        dialog.accept();
    }
    CGanttChartFormatDlg again(style, chart, 0, chart->ganttScene());
    EXPECT_FALSE(child<QCheckBox>(again, "chxPreview")->isChecked());
    child<QCheckBox>(again, "chxPreview")->click();
    EXPECT_TRUE(CGanttChartFormatDlg::previewFlag());
}

TEST_F(FormatTest, FormatBarDialogTabsAndControlsFollowTheStyleKind) {
    CGanttBarRenderInfo_X16 set;
    struct Case {
        CGanttBarRenderInfo_X1 *style;
        QStringList tabs;
    };
    const QList<Case> cases{{set.milestone(), {QStringLiteral("tbwMiddle"), QStringLiteral("tbwText")}},
                            {set.summary(),
                             {QStringLiteral("tbwStart"), QStringLiteral("tbwMiddle"), QStringLiteral("tbwEnd"),
                              QStringLiteral("tbwText")}},
                            {set.normal(0),
                             {QStringLiteral("tbwStart"), QStringLiteral("tbwMiddle"), QStringLiteral("tbwEnd"),
                              QStringLiteral("tbwProgress"), QStringLiteral("tbwText")}}};
    for (const Case &entry : cases) {
        const QByteArray before = bytesOf(set);
        CGanttBarFormatDlg dialog(entry.style, nullptr, nullptr);
        dialog.grab().save(QStringLiteral("format-bar-%1.png").arg(entry.tabs.size()));
        auto *tabs = child<QTabWidget>(dialog, "tbActions");
        QStringList names;
        for (int index = 0; index < tabs->count(); ++index)
            names << tabs->widget(index)->objectName();
        EXPECT_EQ(names, entry.tabs);
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Format Bar"));
        auto *preview = child<QCheckBox>(dialog, "chxPreview");
        EXPECT_TRUE(preview->isChecked());
        EXPECT_FALSE(preview->isEnabled());
        // Without scene and item no control writes into the target.
        choose(child<CColorComboBox>(dialog, "cbMiddleBrushColor1"), QColor(Qt::cyan));
        EXPECT_EQ(bytesOf(set), before);
        EXPECT_EQ(dialog.renderInfo()->color().rgb(), QColor(Qt::cyan).rgb());
        EXPECT_FALSE(child<QWidget>(dialog, "cbFieldTypeTop")->isEnabled());
        EXPECT_TRUE(child<QWidget>(dialog, "cbFieldTypeLeft")->isEnabled());
    }
    // A gradient opens with the box checked and the pattern disabled, showing the solid pattern;
    // choosing a colour resets its alpha to 255.
    set.milestone()->setGradientColors(QColor(1, 2, 3, 40), QColor(4, 5, 6, 50));
    CGanttBarFormatDlg dialog(set.milestone(), nullptr, nullptr);
    EXPECT_TRUE(child<QCheckBox>(dialog, "chxUseCG_MiddleBrush")->isChecked());
    auto *pattern = child<CBrushPatternComboBox>(dialog, "cbMiddleBrushPattern");
    EXPECT_FALSE(pattern->isEnabled());
    EXPECT_EQ(pattern->currentPatternStyle(), 1);
    EXPECT_EQ(child<QSlider>(dialog, "slMiddleBrushColor1Alpha")->value(), 40);
    choose(child<CColorComboBox>(dialog, "cbMiddleBrushColor1"), QColor(Qt::magenta));
    EXPECT_EQ(child<QSpinBox>(dialog, "sbMiddleBrushColor1Alpha")->value(), 255);
    child<QCheckBox>(dialog, "chxUseCG_MiddleBrush")->click();
    EXPECT_FALSE(dialog.renderInfo()->isGradient());
    EXPECT_EQ(dialog.renderInfo()->secondColor(), QColor(4, 5, 6, 50));
}
