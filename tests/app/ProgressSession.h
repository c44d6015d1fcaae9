#pragma once
// Helpers of the sessions that record progress on the real main window: tasks typed with their
// durations, progress set with the Tracking commands, the sheet switched to another table with
// View > Tables, and the recorded progress (percentages, actual dates, who did the work) compared
// between the live plan and a fresh load of the saved file.

#include "tests/app/PlanSession.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <string>
#include <vector>

class IProject;
class QAbstractButton;
class QTableView;

namespace kvt::test {

// The tasks' recorded progress a line each: number, name, percent and percent work complete,
// actual start and finish, progress date, and per resource the actual work it did.
QStringList progressText(IProject &project);

// Saves the plan to path and loads that file into a fresh document: empty when the fresh one
// holds the same plan and the same progress, else both texts.
std::string savedProgressDisagreement(PlanSession &session, const QString &path);

// Types the name into the row's Name cell, Tab, then the duration over the cell's old text.
void typeTask(PlanSession &session, int row, const QString &name, const QString &duration);

// Selects the task's row by its header and runs a Tracking command ("action_50_percent", ...).
void recordProgress(PlanSession &session, int taskNumber, const char *command);

// View > Tables > the named table; false when the menu has no such entry.
bool showTable(PlanSession &session, const QString &name);

// The text the sheet shows for the task in the column of the field type; "<no column>" when the
// table lacks it.
QString sheetText(PlanSession &session, int taskNumber, int fieldType);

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
// Clicks a cell of a table and types the text into the editor that opens, ending with Return.
void typeIntoTableCell(QTableView *table, int row, int column, const QString &text);

}  // namespace kvt::test
