#pragma once
// Documents for the sheet model tests and benchmarks: plans written as SQL into a new document,
// saved as a .kvt file and opened again, so the model is loaded as from a file; a deferred-call
// dispatcher that runs posted calls on the next turn of the event loop.

#include "engine/Document.h"
#include "ui/DelayedCall.h"

#include <QObject>

#include <memory>

namespace kvt::test {

// The small plan (last task number 12, no task 10):
//   1 "Design" 8 h, notes "Check <b>specs</b> & rules", hyperlink, priority 700
//   2 "Build" summary of 3 and 4
//   3 "Wall" 16 h, assigned to the resource "Ann", priority 300
//   4 "Roof" milestone, 0 h
//   5..9, 11, 12 "Task n", (n % 3 + 1) * 8 h, priority 500 + n
extern const char *const kSheetPlanSql;

// A plan of n plain tasks numbered 1..n, durations of 1 to 7 days, every tenth a milestone,
// every fifth with notes.
QString largePlanSql(int tasks);

// A new document with the SQL run on it, saved at path (a .kvt file) and opened again. An empty
// SQL text opens the file as it is.
std::shared_ptr<CBaseDocument> sheetDocumentFromSql(const QString &path, const QString &sql);

// One document of largePlanSql(tasks) per size, saved in a temporary folder and kept for the whole
// run (benchmarks share it between their iterations).
CBaseDocument &sharedLargePlan(int tasks);

// Receives the program's deferred calls (postDelayedCall) while it lives.
class CTestCallDispatcher : public QObject {
    Q_OBJECT
public:
    CTestCallDispatcher();
    ~CTestCallDispatcher() override;
public slots:
    void functionDispatcher(DelayedFunctionType function);
};

}  // namespace kvt::test
