// The network diagram's context menu and its two format dialogs driven as a user does:
// Network Diagram Options on the live chart style (Preview, Cancel, Restore Defaults, the
// transparent background and the rules that keep OK disabled) and Format Box on a copy of one
// box's style, each OK one undo step named after the dialog's title that undo and redo apply; a
// box's new shape takes its connectors along.

#include "LiveDocumentFixture.h"

#include "engine/IScheduleEngine.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "storage/ISqlStorage.h"
#include "ui/MainFrame.h"
#include "views/framework/BaseRenderInfo.h"
#include "views/network/DescriptiveNetworkTaskView.h"
#include "views/network/NetworkDiagramChartFormatDlg.h"
#include "views/network/NetworkDiagramChartRenderInfo.h"
#include "views/network/NetworkDiagramFormatDlg.h"
#include "views/network/NetworkDiagramRenderInfo.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkTaskItemModelTemplate.h"
#include "views/network/NetworkTaskScene.h"
#include "views/network/NetworkTaskView.h"
#include "views/network/SceneNeedleEx.h"
#include "widgets/BrushPatternComboBox.h"
#include "widgets/ColorComboBox.h"
#include "widgets/IntegersListModel.h"
#include "widgets/NetworkDiagramShapeComboBox.h"
#include "widgets/PatternComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {
template <class T>
T *part(QObject &dialog, const char *name) {
    T *found = dialog.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QPushButton *button(QDialog &dialog, const char *box, QDialogButtonBox::StandardButton which) {
    return part<QDialogButtonBox>(dialog, box)->button(which);
}

// Picks a colour's entry in a colour combo box as a user does (the entry is activated).
void pick(CColorComboBox *box, const QColor &color) {
    int index = -1;
    for (int i = 0; i < box->count(); ++i)
        if (box->colorAt(i) == color)
            index = i;
    if (index < 0) {
        box->addUserColor(color);
        pick(box, color);
        return;
    }
    box->setCurrentIndex(index);
    emit static_cast<QComboBox *>(box)->activated(index);
}

// Toggles a check box from the keyboard, as a user does.
void tick(QCheckBox *box) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
}

// Whether the combo box's list is open; closes it.
bool popupWasOpen(QComboBox *box) {
    const bool open = box->view() && box->view()->isVisible();
    box->hidePopup();
    return open;
}

// The main window as the context menu sees it: a top-level widget that has no actions of its own.
class MenuFrame : public QWidget, public IMainFrame {
    Q_OBJECT
    Q_INTERFACES(IMainFrame)

public:
    QAction *createAction(const QString &) override { return nullptr; }
    void setUpdatesLocked(bool) override {}
};

QByteArray bytesOf(const CBaseBrushRenderInfo &style) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    style.save(out);
    return bytes;
}

struct NetworkFormatFixture : ::testing::Test {
    LiveDocument doc;
    std::vector<DBOID> ids;
    MenuFrame frame;  // the context menu needs a main window
    std::unique_ptr<CNetworkTaskView> view;
    int steps = 0;  // undo steps of the fixture's own edits

    NetworkFormatFixture() {
        for (int i = 1; i <= 3; ++i) {
            ITask *task = doc.engine().addTask(-1);
            doc.engine().editTaskName(task->GetID(), QStringLiteral("T%1").arg(i));
            ids.push_back(task->GetID());
        }
        doc.settle();
        doc.engine().addTaskPredecessors(ids[1], {TaskLink(ids[0], ids[1])});
        doc.settle();
        open(false);
        steps = doc.undoStack().count();
    }
    ~NetworkFormatFixture() override {
        CNetWorkTaskSceneEx::setDialogRunner({});
        CNetWorkTaskSceneEx::setMenuRunner({});
        CNetworkDiagramChartFormatDlg::setPreviewEnabled(true);
    }
    void open(bool descriptive) {
        view.reset(descriptive ? new CDescriptiveNetworkTaskView : new CNetworkTaskView);
        view->initView(doc.document.get());
        view->resize(900, 600);
        view->show();
    }
    CNetWorkTaskSceneEx *scene() const { return view->scene(); }
    QUndoStack &stack() { return doc.undoStack(); }
    // The pen colour the successor connector draws with.
    QColor linkColor() const {
        for (const auto &needle : scene()->connectors())
            if (!needle->isChildLink())
                return needle->pen().color();
        return {};
    }
    // Runs the dialog the scene opens with what the user does in it (the dialog is shown).
    void runDialogs(std::function<void(QDialog &)> user) {
        CNetWorkTaskSceneEx::setDialogRunner([user](QDialog &dialog) {
            dialog.show();
            user(dialog);
            return dialog.result();
        });
    }
    // The context menu at a viewport point: its entries, and the entry of that text triggered.
    QStringList contextMenu(QPoint at, const QString &trigger = QString()) {
        QStringList texts;
        CNetWorkTaskSceneEx::setMenuRunner([&](QMenu &menu) {
            QAction *chosen = nullptr;
            for (QAction *action : menu.actions()) {
                if (action->isSeparator())
                    continue;
                texts << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
                if (action->text() == trigger)
                    chosen = action;
            }
            if (chosen)
                chosen->trigger();
        });
        QWidget *viewport = view->graphicsView()->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        doc.settle();
        return texts;
    }
    QPoint boxPoint(int number) const {
        CBaseNetworkGraphTaskItem *box = scene()->findItemByNumber(number);
        return view->graphicsView()->mapFromScene(box->pos() + box->outline().boundingRect().center());
    }
};
}  // namespace

TEST_F(NetworkFormatFixture, ContextMenuOffersChartSettingsOnEmptySpaceAndFormatBoxOnOneBox) {
    const QPoint empty = view->graphicsView()->mapFromScene(QPointF(2 * 364 + 150, 186 + 150));
    EXPECT_EQ(contextMenu(empty), (QStringList{"&Chart Settings"}));
    EXPECT_EQ(contextMenu(boxPoint(1)), (QStringList{"&Delete Task", "&Format Box", "Task Progress"}));
    ASSERT_EQ(scene()->selection().size(), 1u);
    scene()->selectBox(scene()->findItemByNumber(2), true);
    // The box under the pointer is already selected: the selection stays, Format Box is off.
    EXPECT_EQ(contextMenu(boxPoint(2)), (QStringList{"&Delete Task", "&Format Box (off)", "Task Progress"}));
    EXPECT_EQ(scene()->selection().size(), 2u);
    // With the updates lock on a box offers no edits.
    setUpdatesLockedFlag(true);
    EXPECT_EQ(contextMenu(boxPoint(2)), QStringList());
    EXPECT_EQ(contextMenu(view->graphicsView()->mapFromScene(QPointF(2 * 364 + 150, 186 + 150))),
              (QStringList{"&Chart Settings"}));
    setUpdatesLockedFlag(false);
}

TEST_F(NetworkFormatFixture, ChartOptionsOpenOnTheDefaultsAndOkIsOneUndoStep) {
    const QByteArray defaults = bytesOf(*scene()->chartStyle());
    const QPoint empty = view->graphicsView()->mapFromScene(QPointF(2 * 364 + 150, 186 + 150));
    runDialogs([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Network Diagram Options"));
        EXPECT_EQ(dialog.objectName(), QStringLiteral("dlgNetworkDChartOptions"));
        auto *transparent = part<QCheckBox>(dialog, "chxTranspanentBkg");
        EXPECT_TRUE(transparent->isChecked());
        EXPECT_FALSE(part<QGroupBox>(dialog, "gbBackground")->isEnabled());
        EXPECT_TRUE(part<QCheckBox>(dialog, "chxPreview")->isChecked());
        EXPECT_TRUE(part<QGroupBox>(dialog, "gbChilds")->isHidden());
        EXPECT_EQ(part<CColorComboBox>(dialog, "cbSuccBrushStartColor")->currentColor().rgb(), QColor(64, 143, 194).rgb());
        EXPECT_EQ(part<QSlider>(dialog, "slSuccBrushColorAlpha")->value(), 255);
        EXPECT_EQ(part<QSpinBox>(dialog, "sbSuccBrushColorAlpha")->value(), 255);
        EXPECT_EQ(part<CBrushPatternComboBox>(dialog, "cbSuccPattern")->currentPatternStyle(), 1);
        QPushButton *ok = button(dialog, "buttonBox", QDialogButtonBox::Ok);
        EXPECT_TRUE(ok->isEnabled());

        // Unchecking "Transparent background" leaves no pattern: its list opens and OK is off.
        tick(transparent);
        auto *pattern = part<CBrushPatternComboBox>(dialog, "cbBkPattern");
        EXPECT_TRUE(popupWasOpen(pattern));
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_TRUE(part<QGroupBox>(dialog, "gbBackground")->isEnabled());
        // Choosing a pattern brings OK back; the alpha that stood at 0 becomes opaque.
        pattern->setCurrentPatternStyle(1);
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_EQ(part<QSlider>(dialog, "slBkBrushColorAlpha")->value(), 255);
        pick(part<CColorComboBox>(dialog, "cbBkBrushStartColor"), QColor(Qt::yellow));
        // With Preview on the diagram already shows it.
        EXPECT_EQ(scene()->backgroundBrush().color(), QColor(Qt::yellow));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(contextMenu(empty, "&Chart Settings"), (QStringList{"&Chart Settings"}));
    ASSERT_EQ(stack().count(), steps + 1);
    EXPECT_EQ(stack().text(steps), QStringLiteral("Network Diagram Options"));
    EXPECT_EQ(scene()->backgroundBrush().color(), QColor(Qt::yellow));
    stack().undo();
    EXPECT_EQ(bytesOf(*scene()->chartStyle()), defaults);
    EXPECT_EQ(scene()->backgroundBrush().style(), Qt::NoBrush);
    stack().redo();
    EXPECT_EQ(scene()->backgroundBrush().color(), QColor(Qt::yellow));
    EXPECT_EQ(scene()->chartStyle()->style(), 1);
}

TEST_F(NetworkFormatFixture, ChartOptionsCancelAfterPreviewAndTheRememberedPreviewFlag) {
    const QByteArray before = bytesOf(*scene()->chartStyle());
    const QColor blue(64, 143, 194);
    ASSERT_EQ(linkColor().rgb(), blue.rgb());
    runDialogs([&](QDialog &dialog) {
        pick(part<CColorComboBox>(dialog, "cbSuccLinksColor"), QColor(Qt::green));
        part<CPenPatternComboBox>(dialog, "cbSuccLinksPenPattern")->setCurrentPatternStyle(int(Qt::DotLine));
        // Preview on: the links show the change at once.
        EXPECT_EQ(linkColor(), QColor(Qt::green));
        EXPECT_EQ(scene()->chartStyle()->successorLinkStyle()->penStyle(), int(Qt::DotLine));
        // A custom dash (were it offered) is stored as a dash line.
        auto *pens = part<CPenPatternComboBox>(dialog, "cbSuccLinksPenPattern");
        static_cast<CIntegersListModel *>(pens->model())->appendInteger(int(Qt::CustomDashLine));
        pens->setCurrentPatternStyle(int(Qt::CustomDashLine));
        EXPECT_EQ(scene()->chartStyle()->successorLinkStyle()->penStyle(), int(Qt::DashLine));
        QTest::mouseClick(button(dialog, "buttonBox", QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    scene()->onFormatChartDlg();
    EXPECT_EQ(bytesOf(*scene()->chartStyle()), before);
    EXPECT_EQ(linkColor().rgb(), blue.rgb());
    EXPECT_EQ(stack().count(), steps);

    // Preview off is remembered by the next dialog; the links wait for OK.
    runDialogs([&](QDialog &dialog) {
        tick(part<QCheckBox>(dialog, "chxPreview"));
        dialog.reject();
    });
    scene()->onFormatChartDlg();
    EXPECT_FALSE(CNetworkDiagramChartFormatDlg::previewEnabled());
    runDialogs([&](QDialog &dialog) {
        EXPECT_FALSE(part<QCheckBox>(dialog, "chxPreview")->isChecked());
        pick(part<CColorComboBox>(dialog, "cbSuccLinksColor"), QColor(Qt::red));
        EXPECT_EQ(linkColor().rgb(), blue.rgb());
        QTest::mouseClick(button(dialog, "buttonBox", QDialogButtonBox::Ok), Qt::LeftButton);
    });
    scene()->onFormatChartDlg();
    EXPECT_EQ(linkColor(), QColor(Qt::red));
    EXPECT_EQ(stack().count(), steps + 1);
    stack().undo();
    EXPECT_EQ(linkColor().rgb(), blue.rgb());
}

TEST_F(NetworkFormatFixture, ChartOptionsRestoreDefaultsAndTheColourRules) {
    // A background without a colour: the start colour's list opens and OK is off; the first
    // colour chosen while the alpha stands at 0 comes opaque.
    scene()->chartStyle()->setColorAndStyle(QColor(), 1);
    scene()->chartStyle()->childLinkStyle()->setColorAndStyle(QColor(), 1);  // hidden: never blocks OK
    scene()->chartStyle()->successorLinkStyle()->setColorAndStyle(QColor(Qt::darkCyan), 1);
    const QByteArray edited = bytesOf(*scene()->chartStyle());
    runDialogs([&](QDialog &dialog) {
        auto *start = part<CColorComboBox>(dialog, "cbBkBrushStartColor");
        EXPECT_TRUE(popupWasOpen(start));
        QPushButton *ok = button(dialog, "buttonBox", QDialogButtonBox::Ok);
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_EQ(part<QSlider>(dialog, "slBkBrushColorAlpha")->value(), 0);
        pick(start, QColor(Qt::magenta));
        EXPECT_EQ(part<QSlider>(dialog, "slBkBrushColorAlpha")->value(), 255);
        EXPECT_EQ(scene()->chartStyle()->color(), QColor(Qt::magenta));
        EXPECT_TRUE(ok->isEnabled());
        // The alpha pair drives the colour's alpha both ways.
        part<QSpinBox>(dialog, "sbBkBrushColorAlpha")->setValue(100);
        EXPECT_EQ(part<QSlider>(dialog, "slBkBrushColorAlpha")->value(), 100);
        EXPECT_EQ(scene()->chartStyle()->color().alpha(), 100);
        // A gradient takes the end colour controls and gives up the pattern.
        tick(part<QCheckBox>(dialog, "chxBkUseColorGradient"));
        EXPECT_TRUE(scene()->chartStyle()->isGradient());
        EXPECT_TRUE(part<CColorComboBox>(dialog, "cbBkBrushEndColor")->isEnabled());
        EXPECT_FALSE(part<CBrushPatternComboBox>(dialog, "cbBkPattern")->isEnabled());
        popupWasOpen(part<CColorComboBox>(dialog, "cbBkBrushEndColor"));

        // Restore Defaults: transparent background and the default links, controls reloaded.
        QTest::mouseClick(button(dialog, "buttonBox", QDialogButtonBox::RestoreDefaults), Qt::LeftButton);
        EXPECT_TRUE(part<QCheckBox>(dialog, "chxTranspanentBkg")->isChecked());
        EXPECT_FALSE(part<QGroupBox>(dialog, "gbBackground")->isEnabled());
        EXPECT_EQ(part<CColorComboBox>(dialog, "cbSuccBrushStartColor")->currentColor().rgb(), QColor(64, 143, 194).rgb());
        EXPECT_EQ(scene()->chartStyle()->style(), 0);
        EXPECT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    scene()->onFormatChartDlg();
    EXPECT_EQ(bytesOf(*scene()->chartStyle()), bytesOf(CNetworkDiagramChartRenderInfo()));
    ASSERT_EQ(stack().count(), steps + 1);
    stack().undo();
    EXPECT_EQ(bytesOf(*scene()->chartStyle()), edited);
}

TEST_F(NetworkFormatFixture, FormatBoxEditsACopyAndOkIsOneUndoStep) {
    CBaseNetworkGraphTaskItem *box = scene()->findItemByNumber(3);
    CNetworkDiagramRenderInfo *defaults = box->style();
    const QByteArray defaultBytes = bytesOf(*defaults);
    ASSERT_TRUE(defaults->isGradient());
    scene()->selectBox(box);
    runDialogs([&](QDialog &dialog) {
        auto &format = static_cast<CNetworkDiagramFormatDlg &>(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Format Box"));
        EXPECT_EQ(dialog.objectName(), QStringLiteral("net_dgrm_formatDlg"));
        EXPECT_FALSE(part<QPushButton>(dialog, "btnMoreTemplates")->isEnabled());
        auto *templates = part<QComboBox>(dialog, "cbTemplate");
        QStringList names;
        for (int i = 0; i < templates->count(); ++i)
            names << templates->itemText(i);
        EXPECT_EQ(names, (QStringList{"Cost", "Milestone", "Standard", "Summary", "Tracking", "Work"}));
        EXPECT_EQ(templates->currentText(), defaults->templateName());
        // A gradient: the end row on, the pattern off showing the solid pattern.
        auto *gradient = part<QCheckBox>(dialog, "chxUseColorGradient");
        EXPECT_TRUE(gradient->isChecked());
        EXPECT_TRUE(part<CColorComboBox>(dialog, "cbBkgrBrushEndColor")->isEnabled());
        EXPECT_FALSE(part<CBrushPatternComboBox>(dialog, "cbBkgrPattern")->isEnabled());
        EXPECT_EQ(part<CBrushPatternComboBox>(dialog, "cbBkgrPattern")->currentPatternStyle(), 1);
        const QColor second = defaults->secondColor();
        // Unchecking stores the start colour as a solid brush and keeps the second colour.
        tick(gradient);
        CNetworkDiagramRenderInfo *copy = format.renderInfo();
        EXPECT_EQ(copy->style(), 1);
        EXPECT_EQ(copy->color(), defaults->color());
        EXPECT_EQ(copy->secondColor(), second);
        EXPECT_FALSE(part<CColorComboBox>(dialog, "cbBkgrBrushEndColor")->isEnabled());
        // The diagram's box is untouched; the preview box draws the copy.
        EXPECT_EQ(box->style(), defaults);
        EXPECT_EQ(format.previewItem()->style(), copy);
        // Alpha: the spin box moves the slider and the colour's alpha.
        part<QSpinBox>(dialog, "sbBkgrBrushColorAlpha")->setValue(0);
        EXPECT_EQ(part<QSlider>(dialog, "slBkgrBrushColorAlpha")->value(), 0);
        EXPECT_EQ(copy->color().alpha(), 0);
        // The end colour does nothing without a gradient.
        part<QSlider>(dialog, "slBkgrBrushEndColorAlpha")->setValue(10);
        EXPECT_EQ(copy->secondColor(), second);
        // Border and text colours take the chosen entry unchanged.
        pick(part<CColorComboBox>(dialog, "cbBorderColor"), QColor(Qt::darkGreen));
        EXPECT_EQ(copy->penColor(), QColor(Qt::darkGreen));
        pick(part<CColorComboBox>(dialog, "cbForegroundColor"), QColor(Qt::blue));
        EXPECT_EQ(copy->textColor(), QColor(Qt::blue));
        part<CNetworkDiagramShapeComboBox>(dialog, "cbBorderShape")->setCurrentShape(3);
        EXPECT_EQ(copy->borderShape(), 3);
        tick(part<QCheckBox>(dialog, "chxShowVertLines"));
        EXPECT_TRUE(copy->showVerticalLines());
        // The template the box shows already changes nothing; another lays the preview out again.
        templates->setCurrentIndex(templates->findText(defaults->templateName()));
        EXPECT_EQ(copy->templateName(), defaults->templateName());
        templates->setCurrentIndex(templates->findText(QStringLiteral("Cost")));
        EXPECT_EQ(copy->templateName(), QStringLiteral("Cost"));
        EXPECT_EQ(format.previewItem()->itemTemplate()->name(), QStringLiteral("Cost"));
        QTest::mouseClick(button(dialog, "bbDlg", QDialogButtonBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(contextMenu(boxPoint(3), "&Format Box"), (QStringList{"&Delete Task", "&Format Box", "Task Progress"}));
    ASSERT_EQ(stack().count(), steps + 1);
    EXPECT_EQ(stack().text(steps), QStringLiteral("Format Box"));
    box = scene()->findItemByNumber(3);
    ASSERT_EQ(scene()->taskStyles().count(ids[2].value()), 1u);
    EXPECT_EQ(box->style(), scene()->taskStyles().at(ids[2].value()).get());
    EXPECT_EQ(box->style()->borderShape(), 3);
    EXPECT_EQ(box->itemTemplate()->name(), QStringLiteral("Cost"));
    // The default style is never written.
    EXPECT_EQ(bytesOf(*defaults), defaultBytes);
    EXPECT_EQ(scene()->findItemByNumber(1)->style(), defaults);
    stack().undo();
    EXPECT_EQ(bytesOf(*scene()->findItemByNumber(3)->style()), defaultBytes);
    EXPECT_NE(scene()->findItemByNumber(3)->itemTemplate()->name(), QStringLiteral("Cost"));
    stack().redo();
    EXPECT_EQ(scene()->findItemByNumber(3)->style()->borderShape(), 3);
    EXPECT_EQ(scene()->findItemByNumber(3)->itemTemplate()->name(), QStringLiteral("Cost"));
    // The own style survives a rebuild of the diagram.
    scene()->taskTreeModified();
    EXPECT_EQ(scene()->findItemByNumber(3)->itemTemplate()->name(), QStringLiteral("Cost"));

    // Cancel after changes leaves the box and its own style as they were.
    const QByteArray own = bytesOf(*scene()->taskStyles().at(ids[2].value()).get());
    scene()->selectBox(scene()->findItemByNumber(3));
    runDialogs([&](QDialog &dialog) {
        part<CNetworkDiagramShapeComboBox>(dialog, "cbBorderShape")->setCurrentShape(7);
        pick(part<CColorComboBox>(dialog, "cbBkgrBrushStartColor"), QColor(Qt::red));
        QTest::mouseClick(button(dialog, "bbDlg", QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    scene()->onFormatDlg();
    EXPECT_EQ(bytesOf(*scene()->taskStyles().at(ids[2].value()).get()), own);
    EXPECT_EQ(stack().count(), steps + 1);

    // Restore Defaults gives the kind's default style and template, not the box's own.
    runDialogs([&](QDialog &dialog) {
        auto &format = static_cast<CNetworkDiagramFormatDlg &>(dialog);
        EXPECT_EQ(part<QComboBox>(dialog, "cbTemplate")->currentText(), QStringLiteral("Cost"));
        QTest::mouseClick(button(dialog, "bbDlg", QDialogButtonBox::RestoreDefaults), Qt::LeftButton);
        EXPECT_EQ(bytesOf(*format.renderInfo()), defaultBytes);
        EXPECT_EQ(format.previewItem()->itemTemplate()->name(), defaults->templateName());
        EXPECT_EQ(part<QComboBox>(dialog, "cbTemplate")->currentText(), defaults->templateName());
        EXPECT_TRUE(part<QCheckBox>(dialog, "chxUseColorGradient")->isChecked());
        QTest::mouseClick(button(dialog, "bbDlg", QDialogButtonBox::Ok), Qt::LeftButton);
    });
    scene()->onFormatDlg();
    EXPECT_EQ(stack().count(), steps + 2);
    EXPECT_EQ(bytesOf(*scene()->findItemByNumber(3)->style()), defaultBytes);
}

TEST_F(NetworkFormatFixture, FormatBoxMatchesTheTemplateNameWithoutCaseInTheDescriptiveDiagram) {
    open(true);
    CBaseNetworkGraphTaskItem *box = scene()->findItemByNumber(2);
    std::unique_ptr<CNetworkDiagramRenderInfo> own(static_cast<CNetworkDiagramRenderInfo *>(box->style()->clone()));
    own->setTemplateName(QStringLiteral("standard"));
    scene()->setRenderInfo(box->task(), *own);
    scene()->restyleBox(box->task());
    scene()->selectBox(scene()->findItemByNumber(2));
    runDialogs([&](QDialog &dialog) {
        auto *templates = part<QComboBox>(dialog, "cbTemplate");
        EXPECT_EQ(templates->count(), 7);
        EXPECT_EQ(templates->itemText(0), QStringLiteral("Critical"));
        EXPECT_EQ(templates->currentText(), QStringLiteral("Standard"));
        dialog.reject();
    });
    scene()->onFormatDlg();
    // The "Standard" template of the descriptive diagram serves single boxes.
    EXPECT_EQ(scene()->findItemByNumber(2)->itemTemplate()->name(), QStringLiteral("Standard"));
    EXPECT_EQ(stack().count(), steps);
}

TEST_F(NetworkFormatFixture, DescriptiveBoxStylesAreSavedInTheirOwnColumn) {
    open(true);
    CBaseNetworkGraphTaskItem *box = scene()->findItemByNumber(2);
    scene()->selectBox(box);
    runDialogs([&](QDialog &dialog) {
        part<CNetworkDiagramShapeComboBox>(dialog, "cbBorderShape")->setCurrentShape(6);
        QTest::mouseClick(button(dialog, "bbDlg", QDialogButtonBox::Ok), Qt::LeftButton);
    });
    scene()->onFormatDlg();
    ASSERT_EQ(scene()->findItemByNumber(2)->style()->borderShape(), 6);
    view->saveViewState();
    // The descriptive diagram's own column; the network diagram's stays empty.
    CSqlQueryPtr query = doc.storage().GetQuery(
        QStringLiteral("SELECT Veiw2_Settings IS NULL, Veiw3_Settings IS NULL FROM Tasks_Attributes WHERE Task_ID = %1;")
            .arg(ids[1].value()));
    query->execute();
    ASSERT_TRUE(query->next());
    EXPECT_EQ(query->value(0).toInt(), 1);
    EXPECT_EQ(query->value(1).toInt(), 0);
    // A descriptive view opened afterwards shows the box style; a network view does not.
    open(true);
    view->restoreViewState();
    EXPECT_EQ(scene()->findItemByNumber(2)->style()->borderShape(), 6);
    open(false);
    view->restoreViewState();
    EXPECT_NE(scene()->findItemByNumber(2)->style()->borderShape(), 6);
}

TEST_F(NetworkFormatFixture, FormatBoxShapeReroutesTheBoxConnectorsAndSoDoUndoAndRedo) {
    // Task 2 follows task 1: one connector ends at box 2's left anchor.
    auto endOfLink = [&] {
        for (const auto &needle : scene()->connectors())
            if (!needle->isChildLink())
                return needle->arrowPolygon().at(2);
        return QPointF(-1, -1);
    };
    auto anchor = [&] {
        CBaseNetworkGraphTaskItem *box = scene()->findItemByNumber(2);
        return box->pos() + box->leftAnchor();
    };
    auto formatShape = [&](int shape) {
        scene()->selectBox(scene()->findItemByNumber(2));
        runDialogs([&](QDialog &dialog) {
            part<CNetworkDiagramShapeComboBox>(dialog, "cbBorderShape")->setCurrentShape(shape);
            QTest::mouseClick(button(dialog, "bbDlg", QDialogButtonBox::Ok), Qt::LeftButton);
        });
        scene()->onFormatDlg();
    };
    const int rebuilds = scene()->rebuildCount();
    const QPointF first = anchor();
    ASSERT_EQ(endOfLink(), first);
    // A first own style for the box, then a change of that own style in place.
    for (int shape : {6, 2}) {
        const QPointF before = anchor();
        formatShape(shape);
        EXPECT_EQ(scene()->findItemByNumber(2)->style()->borderShape(), shape);
        EXPECT_NE(anchor(), before) << shape;
        EXPECT_EQ(endOfLink(), anchor()) << shape;
    }
    const QPointF last = anchor();
    stack().undo();
    EXPECT_EQ(scene()->findItemByNumber(2)->style()->borderShape(), 6);
    EXPECT_EQ(endOfLink(), anchor());
    stack().undo();
    EXPECT_EQ(anchor(), first);
    EXPECT_EQ(endOfLink(), first);
    stack().redo();
    stack().redo();
    EXPECT_EQ(anchor(), last);
    EXPECT_EQ(endOfLink(), last);
    // All of it without a rebuild of the diagram.
    EXPECT_EQ(scene()->rebuildCount(), rebuilds);
}

#include "NetworkFormatDialogsTest.moc"
