// Resource Information on the real main window for a resource that works on tasks: its type
// cannot change while it is assigned. Picking "Material" with the keys and pressing OK shows the
// program's warning box naming the tasks, keeps the type, and still writes the other fields typed
// in the same dialog as one undo step; the sheet, the chart and a fresh load of the saved file
// agree.

#include "tests/app/ProgressSession.h"
#include "tests/dialogs/fields/DialogDriver.h"

#include "app/GuiServices.h"
#include "dialogs/objects/ResourceInformationDlg.h"
#include "engine/IWarningNotifier.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "ui/ViewIds.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/resource/ResourceSheetView.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

#include <functional>

using namespace kvt::test;

namespace {

// The program's warning box for the engine's refusals, for the length of a test.
struct ProgramWarningBox {
    ProgramWarningBox() { registerWarningNotifier(); }
    ~ProgramWarningBox() { setDefaultWarningNotifier(previous); }
    std::shared_ptr<IWarningNotifier> previous = defaultWarningNotifier();
};

IResource *resourceNamed(IProject &project, const QString &name) {
    for (IResource *resource : project.GetResourcesList())
        if (resource && resource->GetName() == name)
            return resource;
    return nullptr;
}

// Double-clicks the resource's row of the resource sheet shown below the Gantt view, which opens
// Resource Information, and plays the user's part on the dialog. False when the row is missing.
bool openResourceInformation(PlanSession &session, const QString &name,
                             const std::function<void(CResourceInformationDlg *)> &play) {
    session.child()->showView(ViewId::ResourceSheetView, false);
    PlanSession::settle();
    auto *resources = session.child()->findChild<CResourceSheetView *>();
    if (!resources)
        return false;
    const CBaseTableModel *model = resources->tableModel();
    QModelIndex cell;
    for (int column = 0; column < resources->model()->columnCount() && !cell.isValid(); ++column)
        if (model->columnType(column) == ColumnType::Name && !resources->isColumnHidden(column))
            for (int row = 0; row < resources->model()->rowCount() && !cell.isValid(); ++row)
                if (resources->model()->index(row, column).data().toString() == name)
                    cell = resources->model()->index(row, column);
    if (!cell.isValid())
        return false;
    QTest::mouseClick(resources->viewport(), Qt::LeftButton, Qt::NoModifier, resources->visualRect(cell).center());
    PlanSession::settle();
    whenModal<CResourceInformationDlg>(play);
    QTest::mouseDClick(resources->viewport(), Qt::LeftButton, Qt::NoModifier, resources->visualRect(cell).center());
    PlanSession::settle();
    return true;
}

}  // namespace

TEST(ResourceTypeRefusalSession, TypeOfAnAssignedResourceStaysAndTheWarningSaysWhyWhileTheOtherFieldsLand) {
    ProgramWarningBox warnings;
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    typeTask(session, 1, QStringLiteral("Dig"), QStringLiteral("3"));
    typeTask(session, 2, QStringLiteral("Pour"), QStringLiteral("2"));
    session.typeInto(1, session.columnOf(kResourceNamesColumn), QStringLiteral("Ann"), Qt::Key_Return);
    session.typeInto(2, session.columnOf(kResourceNamesColumn), QStringLiteral("Ann"), Qt::Key_Return);
    IResource *ann = resourceNamed(session.project(), QStringLiteral("Ann"));
    ASSERT_NE(ann, nullptr);
    ASSERT_EQ(ann->GetAssignments().size(), 2);
    const QStringList before = PlanSession::planText(session.project());
    const int steps = session.undoStack().index();

    // The resource sheet below the Gantt view; a double click on Ann's row opens Resource
    // Information: "Material" picked with the keys, new initials typed, OK.
    bool shown = false;
    bool closed = false;
    ASSERT_TRUE(openResourceInformation(session, QStringLiteral("Ann"), [&](CResourceInformationDlg *dialog) {
        shown = true;
        auto *type = dialog->findChild<QComboBox *>(QStringLiteral("resourceTypeEditor"));
        auto *initials = dialog->findChild<QLineEdit *>(QStringLiteral("initialsEditor"));
        auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (!type || !initials || !box) {
            ADD_FAILURE() << "Resource Information lacks its type, initials or buttons";
            dialog->reject();
            return;
        }
        type->setFocus();
        QTest::keyClick(type, Qt::Key_End);
        EXPECT_EQ(type->currentText(), QStringLiteral("Material"));
        initials->setFocus();
        QTest::keyClick(initials, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(initials, QStringLiteral("AX"));
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        closed = !dialog->isVisible();
        if (!closed)
            dialog->reject();
    }));
    PlanSession::settle();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(closed) << "OK did not close the dialog";

    // The refusal is said in the program's warning box, naming both tasks.
    ASSERT_EQ(session.boxes.shown().size(), 1);
    const CMessageBoxRequest &box = session.boxes.shown().first();
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box.title, QStringLiteral("KVT"));
    EXPECT_TRUE(box.text.contains(QStringLiteral("Dig")) && box.text.contains(QStringLiteral("Pour")))
        << box.text.toStdString();

    // The type stayed, the initials landed as one undo step; the plan did not move.
    ann = resourceNamed(session.project(), QStringLiteral("Ann"));
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->GetType(), EResourceType::Work);
    EXPECT_EQ(ann->GetInitials(), QStringLiteral("AX"));
    EXPECT_EQ(session.undoStack().index(), steps + 1);
    EXPECT_EQ(PlanSession::planText(session.project()), before);
    EXPECT_EQ(session.disagreement(), "");
    const QString saved = session.dir.file(QStringLiteral("refused.kvt"));
    EXPECT_EQ(session.savedCopyDisagreement(saved), "");

    // Ctrl+Z takes the initials back; the type never changed.
    session.sheet()->setFocus();
    session.key(Qt::Key_Z, Qt::ControlModifier);
    ann = resourceNamed(session.project(), QStringLiteral("Ann"));
    ASSERT_NE(ann, nullptr);
    EXPECT_NE(ann->GetInitials(), QStringLiteral("AX"));
    EXPECT_EQ(ann->GetType(), EResourceType::Work);

    // A fresh load of the saved file holds the type and the initials that landed.
    const std::shared_ptr<CBaseDocument> fresh = sheetDocumentFromSql(saved, QString());
    ann = resourceNamed(*fresh->GetProject(), QStringLiteral("Ann"));
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->GetType(), EResourceType::Work);
    EXPECT_EQ(ann->GetInitials(), QStringLiteral("AX"));
}

// Max Units typed in the same visit as a refused change to Material land: the resource stays a
// work resource, so the units typed are its units. A text that is no number is then refused in
// words and the dialog stays open.
TEST(ResourceTypeRefusalSession, MaxUnitsTypedWithARefusedChangeToMaterialLand) {
    ProgramWarningBox warnings;
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    typeTask(session, 1, QStringLiteral("Dig"), QStringLiteral("3"));
    session.typeInto(1, session.columnOf(kResourceNamesColumn), QStringLiteral("Ann"), Qt::Key_Return);
    IResource *ann = resourceNamed(session.project(), QStringLiteral("Ann"));
    ASSERT_NE(ann, nullptr);
    ASSERT_EQ(ann->GetMaxUnits(), 100.0);
    struct Case {
        const char *typed;
        double expected;     // the units after OK
        bool closes;         // OK closed the dialog
        int warnings;        // boxes shown: the type refusal, and the units refusal
    };
    const Case cases[] = {{"50", 50.0, true, 1}, {"lots", 50.0, false, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        session.boxes.sink->shown.clear();
        bool closed = false;
        ASSERT_TRUE(openResourceInformation(session, QStringLiteral("Ann"), [&](CResourceInformationDlg *dialog) {
            auto *type = dialog->findChild<QComboBox *>(QStringLiteral("resourceTypeEditor"));
            auto *units = dialog->findChild<QLineEdit *>(QStringLiteral("maxUnitsEditor"));
            auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            if (!type || !units || !box) {
                ADD_FAILURE() << "Resource Information lacks its type, units or buttons";
                dialog->reject();
                return;
            }
            type->setFocus();
            QTest::keyClick(type, Qt::Key_End);
            units->setFocus();
            QTest::keyClick(units, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(units, QString::fromLatin1(c.typed));
            QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
            closed = !dialog->isVisible();
            if (!closed)
                dialog->reject();
        }));
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(session.boxes.shown().size(), c.warnings);
        ann = resourceNamed(session.project(), QStringLiteral("Ann"));
        ASSERT_NE(ann, nullptr);
        EXPECT_EQ(ann->GetType(), EResourceType::Work);
        EXPECT_EQ(ann->GetMaxUnits(), c.expected);
        EXPECT_EQ(session.disagreement(), "");
        const QString saved = session.dir.file(QStringLiteral("units.kvt"));
        EXPECT_EQ(session.savedCopyDisagreement(saved), "");
        const std::shared_ptr<CBaseDocument> fresh = sheetDocumentFromSql(saved, QString());
        IResource *stored = resourceNamed(*fresh->GetProject(), QStringLiteral("Ann"));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetMaxUnits(), c.expected);
    }
}
