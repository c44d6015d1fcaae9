// The baseline dialogs on a plan written by another program: the chooser lists the baselines,
// opens on the current one by its position (also among baselines with the same text), shows the
// comments as plain text and answers the chosen position (-1 without baselines); the new-baseline
// dialog takes OK only with a name.

#include "TaskSheetFixture.h"

#include "dialogs/objects/BaselineDialogs.h"
#include "dialogs/objects/ChangeBaseLineDlg.h"
#include "dialogs/objects/CreateNewBaseLineDlg.h"
#include "model/BaseLine.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <functional>

using namespace kvt::test;

namespace {

class BaselineDialogsTest : public TaskSheetDocument {
protected:
    void SetUp() override {
        TaskSheetDocument::SetUp();
        const QString path = testDataDir() + QStringLiteral("/mspdi/task-baselines/task-baselines-project2019-mspdi.xml");
        if (!QFileInfo::exists(path))
            GTEST_SKIP() << missingTestDataMessage();
        document->GetUndoStack()->clear();
        document.reset();
        document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromFile(path);
        QCoreApplication::processEvents();
        while (!project().GetBaseLines().empty())
            project().DeleteBaseLine(0);
    }
    static QComboBox *combo(QDialog &dialog) { return dialog.findChild<QComboBox *>(QStringLiteral("comboBaseline")); }
    static QLabel *comments(QDialog &dialog) { return dialog.findChild<QLabel *>(QStringLiteral("labelComments")); }
    static void ok(QDialog &dialog) { dialog.findChild<QPushButton *>(QStringLiteral("buttonOk"))->click(); }
};

TEST_F(BaselineDialogsTest, TheChooserAnswersMinusOneWithoutBaselines) {
    ChangeBaseLineDlg dialog(&project());
    EXPECT_EQ(combo(dialog)->count(), 0);
    EXPECT_EQ(comments(dialog)->text(), "");
    ok(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedIndex(), -1);
}

TEST_F(BaselineDialogsTest, TheChooserOpensOnTheCurrentBaselineByPositionAndShowsItsComments) {
    project().CreateBaseLine(QStringLiteral("Plan"), QStringLiteral("<b>first</b> cut"));
    project().CreateBaseLine(QStringLiteral("Plan"), QStringLiteral("<b>first</b> cut"));
    project().CreateBaseLine(QStringLiteral("Later"), QString());
    std::vector<CBaseLine *> baselines = project().GetBaseLines();
    ASSERT_EQ(baselines.size(), 3u);
    // The first two read the same: same name, same creation time.
    baselines[1]->SetDate(baselines[0]->GetDate());
    for (int current : {1, 0, 2}) {
        project().SetCurrentBaseLine(current);
        ChangeBaseLineDlg dialog(&project());
        EXPECT_EQ(dialog.windowTitle(), "Change current baseline");
        ASSERT_EQ(combo(dialog)->count(), 3);
        EXPECT_EQ(combo(dialog)->currentIndex(), current);
        EXPECT_EQ(combo(dialog)->itemText(0), "Plan, created on " + baselines[0]->GetDate().toString(Qt::TextDate));
        EXPECT_EQ(comments(dialog)->textFormat(), Qt::PlainText);
        EXPECT_EQ(comments(dialog)->text(), current == 2 ? "" : "Comments: <b>first</b> cut");
        ok(dialog);
        EXPECT_EQ(dialog.selectedIndex(), current) << "current " << current;
    }
    // Picking another one replaces the comments; one without comments clears them.
    ChangeBaseLineDlg dialog(&project());
    combo(dialog)->setCurrentIndex(0);
    EXPECT_EQ(comments(dialog)->text(), "Comments: <b>first</b> cut");
    combo(dialog)->setCurrentIndex(2);
    EXPECT_EQ(comments(dialog)->text(), "");
    dialog.findChild<QPushButton *>(QStringLiteral("buttonCancel"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Runs the script on the next modal dialog.
void onNextDialog(const std::function<void(QDialog &)> &script) {
    QTimer::singleShot(0, [script] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        script(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

TEST_F(BaselineDialogsTest, TheCommandsDialogsCreateChangeAndRemoveBaselines) {
    for (const char *name : {"First", "Second"}) {
        onNextDialog([name](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("editName"))->setText(QString::fromLatin1(name));
            dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        QString created, comments;
        ASSERT_TRUE(runCreateBaselineDialog(nullptr, &created, &comments));
        EXPECT_EQ(created, QString::fromLatin1(name));
        project().CreateBaseLine(created, comments);
    }
    // Change: the second is current; the first is picked.
    onNextDialog([](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Change current baseline");
        EXPECT_EQ(combo(dialog)->currentIndex(), 1);
        combo(dialog)->setCurrentIndex(0);
        ok(dialog);
    });
    const int chosen = runChooseBaselineDialog(nullptr, &project(), QString());
    ASSERT_EQ(chosen, 0);
    project().SetCurrentBaseLine(chosen);
    EXPECT_EQ(project().GetCurrentBaseLine()->GetName(), "First");
    // Remove, under its own title; Cancel answers -1.
    onNextDialog([](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Remove baseline");
        dialog.findChild<QPushButton *>(QStringLiteral("buttonCancel"))->click();
    });
    EXPECT_EQ(runChooseBaselineDialog(nullptr, &project(), QStringLiteral("Remove baseline")), -1);
    onNextDialog([](QDialog &dialog) {
        combo(dialog)->setCurrentIndex(1);
        ok(dialog);
    });
    project().DeleteBaseLine(runChooseBaselineDialog(nullptr, &project(), QStringLiteral("Remove baseline")));
    ASSERT_EQ(project().GetBaseLines().size(), 1u);
    EXPECT_EQ(project().GetBaseLines().front()->GetName(), "First");
}

TEST_F(BaselineDialogsTest, TheNewBaselineDialogTakesOkOnlyWithAName) {
    CCreateNewBaseLineDlg dialog;
    QPushButton *okButton = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("editName"));
    EXPECT_FALSE(okButton->isEnabled());
    name->setText(QStringLiteral(" "));
    EXPECT_TRUE(okButton->isEnabled());
    name->clear();
    EXPECT_FALSE(okButton->isEnabled());
    name->setText(QStringLiteral("Approved"));
    dialog.findChild<QTextEdit *>(QStringLiteral("editComments"))->setPlainText(QStringLiteral("line one\nline two"));
    okButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.baseLineName(), "Approved");
    EXPECT_EQ(dialog.baseLineComments(), "line one\nline two");
}

}  // namespace
