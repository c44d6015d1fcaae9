#pragma once
// Helpers of the sessions that record progress on the real main window: tasks typed with their
// durations, progress set with the Tracking commands, the sheet switched to another table with
// View > Tables, and the recorded progress (percentages, actual dates, who did the work) compared
// between the live plan and a fresh load of the saved file.

#include "tests/app/PlanSession.h"
#include "tests/app/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class IProject;

namespace kvt::test {

// Task columns the progress sessions read.
inline constexpr int kPredecessorsColumn = 0x1028;
inline constexpr int kResourceNamesColumn = 0x102A;
inline constexpr int kActualStartColumn = 0x1033;
inline constexpr int kActualFinishColumn = 0x1034;

// The tasks' recorded progress a line each: number, name, percent and percent work complete,
// actual start and finish, progress date, and per resource the actual work it did.
QStringList progressText(IProject &project);

// Saves the plan to path and loads that file into a fresh document: empty when text gives the
// same lines for both, else both texts.
std::string savedTextDisagreement(PlanSession &session, const QString &path,
                                  const std::function<QStringList(IProject &)> &text);

// savedTextDisagreement with the plan's text and the recorded progress.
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

// Replace in the Assign Resources window: the task's row selected in the sheet, the replaced
// resource clicked in the window, the new one clicked in the Replace Resource dialog, OK, the
// window closed. False when a step found nothing to click.
bool replaceResource(PlanSession &session, int taskNumber, const QString &replaced, const QString &by);

// The first weekday (Monday to Friday) after the day: a plan's dates come from today, so a day
// "after the start" may be a weekend.
inline QDate nextWeekday(QDate day) {
    do
        day = day.addDays(1);
    while (day.dayOfWeek() > 5);
    return day;
}

// Tools > Change Working Time on the project calendar: a nonworking exception of that name typed
// into the exceptions table, dated to the day in its editor, OK. False when a dialog was missing.
bool addDayOff(PlanSession &session, const QString &name, const QDate &day);

// Inside an open Change Working Time dialog: a nonworking exception of that name typed into the
// exceptions table and dated to the day in its editor (Details), the dialog left open.
void typeDayOff(ScriptedDialogs &dialogs, QDialog &dialog, const QString &name, const QDate &day);

}  // namespace kvt::test
