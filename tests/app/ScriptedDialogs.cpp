/*
 * Stands in for the user while a test runs settings dialogs. Constructing the object installs a
 * runner that looks up a queue of plays by the dialog's object name and lets the front one drive
 * the dialog; the free functions are the clicks and keystrokes such plays are built from.
 */
#include "tests/app/ScriptedDialogs.h"

#include "dialogs/settings/SettingsDialogRunner.h"
#include "tests/app/PlanSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace kvt::test {

ScriptedDialogs::ScriptedDialogs() {
    setSettingsDialogRunner([this](QDialog &dialog) {
        auto &plays = m_plays[dialog.objectName()];
        if (plays.empty()) {
            ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
            return int(QDialog::Rejected);
        }
        // Taken off the queue before it runs, so a dialog of the same name opened from within the
        // play gets the next one.
        auto play = std::move(plays.front());
        plays.erase(plays.begin());
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        PlanSession::settle();
        const int result = play(dialog);
        dialog.hide();
        return result;
    });
}

ScriptedDialogs::~ScriptedDialogs() { setSettingsDialogRunner({}); }

// Used-up queues stay in the map as empty vectors, so each is checked for leftover plays.
bool ScriptedDialogs::done() const {
    for (const auto &[form, plays] : m_plays)
        if (!plays.empty())
            return false;
    return true;
}

void clickButton(QAbstractButton *button) {
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
}

int pressDialogButton(QDialog &dialog, QDialogButtonBox::StandardButton which) {
    auto *box = namedChild<QDialogButtonBox>(&dialog, "buttonBox");
    if (box)
        clickButton(box->button(which));
    return dialog.result();
}

void typeIntoTableCell(QTableView *table, int row, int column, const QString &text, Qt::Key end) {
    const QModelIndex cell = table->model()->index(row, column);
    // The click goes to a viewport position, so the cell must be scrolled into view before its
    // rectangle is read.
    table->scrollTo(cell);
    const QPoint center = table->visualRect(cell).center();
    QString rest = text;
    if (table->editTriggers().testFlag(QAbstractItemView::AnyKeyPressed)) {
        // Typing into the cell opens its editor with the first key.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, center);
        // For "5d", the table gets "5" and the editor that takes the focus gets "d".
        QTest::keyClicks(table, text.left(1));
        rest = text.mid(1);
    } else {
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, center);
    }
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, table);
    QTest::keyClicks(editor, rest);
    QTest::keyClick(editor, end);
    PlanSession::settle();
}

}  // namespace kvt::test
