// The Share Resources dialog: its form, the states of its two boxes and its three answers.

#include "app/dialogs/ShareResourceDlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The second name has a non-ASCII letter, so a path that lost characters on its way through a box
// would fail a comparison. The order matters too: a test below picks index 1 and expects this
// second entry.
const QStringList kSharedFiles = {QStringLiteral("/pools/North.kvt"), QStringLiteral("/pools/S\u00FCd.kvt")};

// The dialog is given pointers to these three members and writes through them on OK. poolPath is
// input as well: a path set beforehand is the pool the project already belongs to.
struct ShareAnswers {
    QString poolPath;
    bool poolTakesPrecedence = false;
    bool shareOwnResources = false;
};

// A test calls open(), works the widgets through their object names, presses a button and then
// reads answers. The dialog is not run with exec(): the clicks run their slots directly, so no
// event loop has to be started or left.
class ShareResourceDlgTest : public ::testing::Test {
protected:
    // Both flags go back to false before the dialog is built, so a true found after OK was written
    // by the dialog. A test may call this again: the new dialog is built first, then the
    // assignment destroys the old one, and both point to the same answers.
    void open(const QString &poolPath, const QStringList &files = kSharedFiles) {
        answers.poolPath = poolPath;
        answers.poolTakesPrecedence = false;
        answers.shareOwnResources = false;
        dialog = std::make_unique<CShareResourceDlg>(files, &answers.poolPath, &answers.poolTakesPrecedence,
                                                     &answers.shareOwnResources);
    }
    template <class T>
    T *child(const char *name) {
        // Both the object name and the type T have to match. A miss is reported with the name that
        // was looked for, which points to the widget renamed in the form.
        T *widget = dialog->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QComboBox *poolBox() { return child<QComboBox>("comboBoxPoolName"); }
    QComboBox *fromBox() { return child<QComboBox>("comboBoxSharedResources"); }
    // Reads the list entries and not the edit line, so text typed into an editable box does not
    // show up here.
    static QStringList items(const QComboBox *box) {
        QStringList all;
        for (int i = 0; i < box->count(); ++i)
            all << box->itemText(i);
        return all;
    }
    // click() returns after the connected slots have run, so the result and the answers can be
    // checked on the next line.
    void press(QDialogButtonBox::StandardButton which) {
        child<QDialogButtonBox>("buttonBox")->button(which)->click();
    }

    // Declared before the dialog and therefore destroyed after it, which keeps the three pointers
    // valid for the dialog's whole life.
    ShareAnswers answers;
    std::unique_ptr<CShareResourceDlg> dialog;
};

TEST_F(ShareResourceDlgTest, TheFormCarriesItsNamesTextsAndStartingStates) {
    open(QString());
    EXPECT_EQ(dialog->objectName(), QStringLiteral("shareResourceDlg"));
    // Without its own Q_OBJECT the class would report the name of its base here.
    EXPECT_STREQ(dialog->metaObject()->className(), "CShareResourceDlg");
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Share Resources"));
    // Read before show(), so this is the size the dialog gives itself and not one chosen by the
    // window system.
    EXPECT_EQ(dialog->size(), QSize(329, 232));
    EXPECT_EQ(child<QGroupBox>("groupBox")->title(), QStringLiteral("Resources"));
    EXPECT_EQ(child<QGroupBox>("groupBox_2")->title(),
              QStringLiteral("On conflict with calendar or resource information"));
    EXPECT_EQ(child<QRadioButton>("radioButtonOwnResources")->text(), QStringLiteral("Share own resources to:"));
    EXPECT_EQ(child<QRadioButton>("radioButtonSharedResources")->text(), QStringLiteral("Use resources"));
    EXPECT_EQ(child<QLabel>("label")->text(), QStringLiteral("From:"));
    EXPECT_EQ(child<QLabel>("label")->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(child<QRadioButton>("radioButtonPoolPrecedence")->text(), QStringLiteral("Pool takes precedence"));
    EXPECT_EQ(child<QRadioButton>("radioButtonSharerPrecedence")->text(), QStringLiteral("Sharer takes precedence"));
    // One button of each pair starts out checked. These two defaults are what OK writes when
    // nobody touches the buttons.
    EXPECT_TRUE(child<QRadioButton>("radioButtonOwnResources")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("radioButtonPoolPrecedence")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("radioButtonSharerPrecedence")->isChecked());
    for (const char *layout : {"verticalLayout", "verticalLayout_2", "verticalLayout_3", "horizontalLayout",
                               "horizontalLayout_2"})
        EXPECT_NE(dialog->findChild<QLayout *>(QLatin1String(layout)), nullptr) << layout;

    // Without a pool both boxes list the known files; only the pool box can be edited and used.
    EXPECT_EQ(items(poolBox()), kSharedFiles);
    EXPECT_EQ(items(fromBox()), kSharedFiles);
    EXPECT_TRUE(poolBox()->isEditable());
    EXPECT_TRUE(poolBox()->isEnabled());
    EXPECT_FALSE(fromBox()->isEditable());
    EXPECT_FALSE(fromBox()->isEnabled());
    dialog->show();
    // The picture lands beside the test program. The result of save() is not checked, so a picture
    // that cannot be written does not fail the test.
    dialog->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/ShareResourceDlg.png"));
}

TEST_F(ShareResourceDlgTest, AProjectInAPoolSharesOnlyIntoThatPool) {
    open(QStringLiteral("/pools/Own.kvt"));
    // The project's pool is the sole entry although it is not among the known files; the other box
    // still offers both of those.
    EXPECT_EQ(items(poolBox()), QStringList{QStringLiteral("/pools/Own.kvt")});
    EXPECT_FALSE(poolBox()->isEditable());
    EXPECT_EQ(items(fromBox()), kSharedFiles);
    // No radio button was touched, so OK writes the starting states: own resources and pool
    // precedence, both true where open() had put false.
    press(QDialogButtonBox::Ok);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(answers.poolPath, QStringLiteral("/pools/Own.kvt"));
    EXPECT_TRUE(answers.shareOwnResources);
    EXPECT_TRUE(answers.poolTakesPrecedence);
}

TEST_F(ShareResourceDlgTest, TheDirectionButtonsSwitchWhichBoxIsEnabled) {
    open(QString());
    dialog->show();
    // The first click turns the direction round and the second one, below, turns it back, so both
    // switches of the enabled box are seen.
    child<QRadioButton>("radioButtonSharedResources")->click();
    EXPECT_FALSE(child<QRadioButton>("radioButtonOwnResources")->isChecked());
    EXPECT_FALSE(poolBox()->isEnabled());
    EXPECT_TRUE(fromBox()->isEnabled());
    child<QRadioButton>("radioButtonOwnResources")->click();
    EXPECT_TRUE(poolBox()->isEnabled());
    EXPECT_FALSE(fromBox()->isEnabled());
    // The precedence buttons belong to their own box.
    child<QRadioButton>("radioButtonSharerPrecedence")->click();
    // Qt unchecks radio buttons that share a parent. If the two pairs had one parent, the click on
    // the precedence button would have cleared the direction.
    EXPECT_TRUE(child<QRadioButton>("radioButtonOwnResources")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("radioButtonPoolPrecedence")->isChecked());
}

TEST_F(ShareResourceDlgTest, AcceptWritesTheChosenDirectionPoolAndPrecedence) {
    // Sharing into a newly typed pool file, the sharer winning.
    open(QString());
    // The typed path is not a list entry, so the answer has to come from the box's text and not
    // from its current index. Typing works because this dialog was opened without a pool.
    poolBox()->lineEdit()->setText(QStringLiteral("/pools/New pool.kvt"));
    child<QRadioButton>("radioButtonSharerPrecedence")->click();
    press(QDialogButtonBox::Ok);
    EXPECT_EQ(answers.poolPath, QStringLiteral("/pools/New pool.kvt"));
    EXPECT_TRUE(answers.shareOwnResources);
    EXPECT_FALSE(answers.poolTakesPrecedence);

    // Using the resources of the second known file.
    open(QStringLiteral("/pools/Own.kvt"));
    child<QRadioButton>("radioButtonSharedResources")->click();
    // open() left Own.kvt in answers.poolPath. OK has to replace it with entry 1 of the other box.
    fromBox()->setCurrentIndex(1);
    press(QDialogButtonBox::Ok);
    EXPECT_EQ(answers.poolPath, kSharedFiles[1]);
    EXPECT_FALSE(answers.shareOwnResources);
    // The sharer precedence chosen in the previous dialog is not carried over: the new dialog
    // starts with the pool winning again.
    EXPECT_TRUE(answers.poolTakesPrecedence);

    // "Use resources" with no known file gives an empty pool path.
    open(QString(), QStringList());
    child<QRadioButton>("radioButtonSharedResources")->click();
    press(QDialogButtonBox::Ok);
    // QString compares a null and an empty string as equal, so either would pass.
    EXPECT_EQ(answers.poolPath, QString());
    EXPECT_FALSE(answers.shareOwnResources);
}

TEST_F(ShareResourceDlgTest, CancelLeavesTheAnswersUntouched) {
    open(QStringLiteral("/pools/Own.kvt"));
    child<QRadioButton>("radioButtonSharedResources")->click();
    child<QRadioButton>("radioButtonSharerPrecedence")->click();
    // Changed after open() to the opposite of what OK would write for "Use resources". If Cancel
    // wrote the direction, this would turn false.
    answers.shareOwnResources = true;
    press(QDialogButtonBox::Cancel);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(answers.poolPath, QStringLiteral("/pools/Own.kvt"));
    EXPECT_TRUE(answers.shareOwnResources);
    EXPECT_FALSE(answers.poolTakesPrecedence);
}

}  // namespace
