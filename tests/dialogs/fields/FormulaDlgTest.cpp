// The formula dialog: operator buttons, the field and function menus, and OK that takes only a
// formula the formula engine accepts.
#include "DialogDriver.h"
#include "tests/support/RecordingSinks.h"

#include "dialogs/fields/FormulaDlg.h"
#include "fields/ColumnCatalogue.h"
#include "fields/FieldNames.h"

#include <QLabel>
#include <QMenu>
#include <QTextEdit>
#include <QToolButton>

using namespace kvt::test;

namespace {

class FormulaDlgTest : public ::testing::Test {
protected:
    void open(const QString &formula) {
        dialog = std::make_unique<CFormulaDlg>(formula, nullptr, 0x1000, &titles, QStringLiteral("Number1"), nullptr);
        edit = dialog->findChild<QTextEdit *>(QStringLiteral("teFormula"));
    }
    QToolButton *button(const char *name) { return dialog->findChild<QToolButton *>(QLatin1String(name)); }
    QAction *menuEntry(const char *buttonName, const QString &category, const QString &text) {
        for (QAction *group : button(buttonName)->menu()->actions()) {
            if (group->text() != category)
                continue;
            for (QAction *action : group->menu()->actions()) {
                if (action->text() == text)
                    return action;
            }
        }
        return nullptr;
    }

    CModelColumnsTextData titles;
    std::unique_ptr<CFormulaDlg> dialog;
    QTextEdit *edit = nullptr;
};

}  // namespace

TEST_F(FormulaDlgTest, ButtonsAndMenusInsertAtTheCursor) {
    open(QString());
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("lbField"))->text(), "Number1 =");
    button("tbToken_LogicAnd")->click();
    button("tbToken_Addition")->click();
    button("tbInsertField")->click();  // no field chosen yet: nothing
    EXPECT_EQ(dialog->formula(), "&& + ");

    edit->clear();
    QAction *abs = menuEntry("tbInsertFunction", QStringLiteral("Math"), QStringLiteral("abs( x )"));
    ASSERT_NE(abs, nullptr);
    abs->trigger();
    button("tbInsertFunction")->click();
    EXPECT_EQ(dialog->formula(), "Math.abs( x ) Math.abs( x ) ");

    edit->clear();
    QAction *cost = menuEntry("tbInsertField", QStringLiteral("Cost"), titles.getColumnName(4106, true));
    ASSERT_NE(cost, nullptr);
    cost->trigger();
    button("tbInsertField")->click();
    const QString reference = fieldReference(4106);
    EXPECT_EQ(dialog->formula(), reference + QLatin1Char(' ') + reference + QLatin1Char(' '));
}

TEST_F(FormulaDlgTest, FieldMenuGroupsAreInFixedOrderAndSorted) {
    open(QString());
    QStringList groups;
    for (QAction *group : button("tbInsertField")->menu()->actions()) {
        groups << group->text();
        QStringList texts;
        for (QAction *action : group->menu()->actions())
            texts << action->text();
        QStringList sorted = texts;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(texts, sorted) << group->text().toStdString();
    }
    EXPECT_EQ(groups, (QStringList{"Cost", "Date", "Duration", "Flag", "ID/Code", "Number", "Project", "Text",
                                   "Work", "Other"}));
}

TEST_F(FormulaDlgTest, RefusedFormulasKeepTheDialogOpenWithTheEnginesMessage) {
    MessageBoxRecorder boxes;
    open(QStringLiteral("[Cost] +"));
    dialog->show();
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "The formula is incomplete!");

    edit->setPlainText(QStringLiteral("1 +\n2 ) 3"));
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith("Error on line 2 at column ")) << boxes.shown()[1].text.toStdString();
    EXPECT_EQ(edit->textCursor().blockNumber(), 1);

    edit->setPlainText(QStringLiteral("[Cost] * 2"));
    dialog->accept();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(boxes.shown().size(), 2);
}
