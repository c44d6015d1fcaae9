#pragma once
// Which task row of a document holds its project summary task, as opening takes it: its own row
// (ID 1) when the file has one; else the one row without a parent, when exactly one has none;
// else, of the rows without a parent, the one numbered 0 (the number only the project's row
// holds), when exactly one is (opening moves that row back to its own, and the other rows without
// a parent below it); else none, and opening refuses the file. The rule is one for the repair made on
// opening and for the counts taken in a stored file before it is opened, so that a count says
// what the opened plan holds.
//   SELECT COUNT(*) FROM main.Tasks WHERE ID IS NOT (<storedProjectRowSql("main.Tasks")>)

#include <QString>

// A scalar SELECT over the task table named (as the statement names it) giving the ID of the
// project's row, NULL when no row is the project's.
QString storedProjectRowSql(const QString &tasksTable);
