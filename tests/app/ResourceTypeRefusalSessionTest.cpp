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
    // Information.
    session.child()->showView(ViewId::ResourceSheetView, false);
    PlanSession::settle();
    auto *resources = session.child()->findChild<CResourceSheetView *>();
    ASSERT_NE(resources, nullptr);
    const CBaseTableModel *model = resources->tableModel();
    QModelIndex annCell;
    for (int column = 0; column < resources->model()->columnCount() && !annCell.isValid(); ++column)
        if (model->columnType(column) == ColumnType::Name && !resources->isColumnHidden(column))
            for (int row = 0; row < resources->model()->rowCount() && !annCell.isValid(); ++row)
                if (resources->model()->index(row, column).data().toString() == QStringLiteral("Ann"))
                    annCell = resources->model()->index(row, column);
    ASSERT_TRUE(annCell.isValid());
    QTest::mouseClick(resources->viewport(), Qt::LeftButton, Qt::NoModifier, resources->visualRect(annCell).center());
    PlanSession::settle();

    // "Material" picked with the keys, new initials typed, OK.
    bool shown = false;
    bool closed = false;
    whenModal<CResourceInformationDlg>([&](CResourceInformationDlg *dialog) {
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
    });
    QTest::mouseDClick(resources->viewport(), Qt::LeftButton, Qt::NoModifier, resources->visualRect(annCell).center());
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
