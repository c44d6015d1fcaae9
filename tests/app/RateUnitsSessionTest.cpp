// Rates shown in the unit they are held in, on the real main window: a project XML file whose
// cost rate rows are shown per minute and per day opens; the Resource Sheet shows the rates in
// force now with their unit, and Resource Information, opened with a double click on the row,
// shows every row of its cost rate tables the same way.

#include "tests/app/PlanSession.h"
#include "tests/dialogs/fields/DialogDriver.h"

#include "dialogs/objects/RateGroupTableView.h"
#include "dialogs/objects/ResourceInformationDlg.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "ui/ViewIds.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/resource/ResourceSheetView.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTabWidget>
#include <QApplication>
#include <QTest>

using namespace kvt::test;

namespace {

constexpr int kStandardRate = 0x200D;
constexpr int kOvertimeRate = 0x200E;

// The texts a rate table shows in a row: standard rate, overtime rate.
QStringList rowTexts(QTabWidget *tabs, int tab, int row) {
    tabs->setCurrentIndex(tab);
    auto *view = tabs->currentWidget()->findChild<CRateGroupTableView *>();
    if (!view)
        return {};
    QAbstractItemModel *model = view->model();
    return {model->index(row, 2).data().toString(), model->index(row, 3).data().toString()};
}

}  // namespace

// mspdicostratetable.xml opened in a 1440x900 window with its Resource Sheet shown; the sheet's
// rate columns and Resource Three's row found.
class RateUnitsSession : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = testDataDir() + QStringLiteral("/mspdi/misc/mspdicostratetable.xml");
        if (testDataDir().isEmpty() || !QFileInfo::exists(path))
            GTEST_SKIP() << testDataSkipReason(path);
        ASSERT_TRUE(session.openImportedPlan(path));
        session.window().resize(1440, 900);
        session.child()->showView(ViewId::ResourceSheetView, false);
        PlanSession::settle();
        resources = session.child()->findChild<CResourceSheetView *>();
        ASSERT_NE(resources, nullptr);
        const CBaseTableModel *model = resources->tableModel();
        shown = resources->model();
        for (int column = 0; column < shown->columnCount(); ++column) {
            if (resources->isColumnHidden(column))
                continue;
            const int type = model->columnType(column);
            if (type == ColumnType::Name)
                nameColumn = column;
            else if (type == kStandardRate)
                standardColumn = column;
            else if (type == kOvertimeRate)
                overtimeColumn = column;
        }
        ASSERT_GE(nameColumn, 0);
        ASSERT_GE(standardColumn, 0);
        ASSERT_GE(overtimeColumn, 0);
        for (int r = 0; r < shown->rowCount() && row < 0; ++r)
            if (shown->index(r, nameColumn).data().toString() == QStringLiteral("Resource Three"))
                row = r;
        ASSERT_GE(row, 0);
    }

    PlanSession session;
    CResourceSheetView *resources = nullptr;
    QAbstractItemModel *shown = nullptr;
    int nameColumn = -1, standardColumn = -1, overtimeColumn = -1;
    int row = -1;  // Resource Three's
};

TEST_F(RateUnitsSession, TheSheetAndResourceInformationShowEachRateInItsUnit) {
    // Table A from 15 June 2009: 1200 an hour shown per minute; its overtime, 25 an hour, is held
    // per minute too (0.41666...) and shows per hour, where it reads as held.
    EXPECT_EQ(shown->index(row, standardColumn).data().toString(), QStringLiteral("20.00 $/min"));
    EXPECT_EQ(shown->index(row, overtimeColumn).data().toString(), QStringLiteral("25.00 $/h"));

    const QModelIndex nameCell = shown->index(row, nameColumn);
    QTest::mouseClick(resources->viewport(), Qt::LeftButton, Qt::NoModifier, resources->visualRect(nameCell).center());
    PlanSession::settle();
    bool opened = false;
    QStringList tableA0, tableA1, tableB1;
    whenModal<CResourceInformationDlg>([&](CResourceInformationDlg *dialog) {
        opened = true;
        auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("rateGroupsTabWidget"));
        if (tabs && tabs->count() >= 2) {
            tableA0 = rowTexts(tabs, 0, 0);
            tableA1 = rowTexts(tabs, 0, 1);
            tableB1 = rowTexts(tabs, 1, 1);
        }
        dialog->reject();
    });
    QTest::mouseDClick(resources->viewport(), Qt::LeftButton, Qt::NoModifier, resources->visualRect(nameCell).center());
    PlanSession::settle();
    ASSERT_TRUE(opened);
    EXPECT_EQ(tableA0, QStringList({QStringLiteral("5.00 $/h"), QStringLiteral("10.00 $/h")}));
    EXPECT_EQ(tableA1, QStringList({QStringLiteral("20.00 $/min"), QStringLiteral("25.00 $/h")}));
    // Table B from 16 June 2009: 6.25 an hour shown per day; its overtime, 1.375 an hour, in the
    // row's unit too.
    EXPECT_EQ(tableB1, QStringList({QStringLiteral("50.00 $/d"), QStringLiteral("11.00 $/d")}));
}

// A rate shown in another unit than its row's is typed over in the unit shown: 30 typed over the
// overtime rate "25.00 $/h" of a row per minute is kept as 0.5 per minute. The cell shows what is
// kept, and the rate table of Resource Information shows the same.
TEST_F(RateUnitsSession, ARateTypedOverIsReadInTheUnitItWasShownIn) {
    IResource *three = nullptr;
    for (IResource *resource : session.project().GetResourcesList())
        if (resource && resource->GetName() == QStringLiteral("Resource Three"))
            three = resource;
    ASSERT_NE(three, nullptr);
    const DBOID threeId = three->GetID();
    ASSERT_EQ(shown->index(row, overtimeColumn).data().toString(), QStringLiteral("25.00 $/h"));

    const QModelIndex cell = shown->index(row, overtimeColumn);
    resources->scrollTo(cell);
    QTest::mouseClick(resources->viewport(), Qt::LeftButton, Qt::NoModifier, resources->visualRect(cell).center());
    PlanSession::settle();
    for (const QChar c : QStringLiteral("30")) {
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : resources, QString(c));
        QCoreApplication::processEvents();
    }
    PlanSession::settle();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : resources, Qt::Key_Return);
    PlanSession::settle();

    three = session.project().GetResource(threeId);
    ASSERT_NE(three, nullptr);
    EXPECT_NEAR(three->GetOvertimeRate(), 0.5, 1e-12);
    EXPECT_EQ(shown->index(row, overtimeColumn).data().toString(), QStringLiteral("0.50 $/min"));
    EXPECT_TRUE(session.boxes.shown().isEmpty());
}
