#pragma once
// The user's part on modal dialogs, played by a test: each dialog the program runs through the
// settings dialogs' runner is answered by the next play expected for its form name, and the plays
// use the dialog as a person does (clicks on buttons, text typed into table cells).

#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QAbstractButton;
class QTableView;

namespace kvt::test {

// Plays the user's part on each modal settings dialog by its form name.
class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;
    void expect(const QString &form, std::function<int(QDialog &)> play) { m_plays[form].push_back(std::move(play)); }
    // True when every dialog expected has been shown.
    bool done() const;

private:
    std::map<QString, std::vector<std::function<int(QDialog &)>>> m_plays;
};

// The named child widget; a failure when it is missing.
template <typename W>
W *namedChild(QObject *parent, const char *name) {
    W *found = parent->findChild<W *>(QString::fromLatin1(name));
    if (!found)
        ADD_FAILURE() << "no " << name;
    return found;
}
// A mouse click on the button.
void clickButton(QAbstractButton *button);
// Clicks the dialog's button box button and returns the dialog's result.
int pressDialogButton(QDialog &dialog, QDialogButtonBox::StandardButton which);
// Clicks a cell of a table and types the text into the editor that opens, ending with the end key.
void typeIntoTableCell(QTableView *table, int row, int column, const QString &text, Qt::Key end = Qt::Key_Return);

}  // namespace kvt::test
