#pragma once
// The Go To dialog as the task sheets open it. The dialog lives in a higher folder; the program
// installs a runner at start-up. Until then the sheets' Go To command is disabled.

#include <QDate>

#include <functional>

class QWidget;

struct CGoToRequest {
    QWidget *parent = nullptr;
    bool dateMode = false;                  // the sheet has a companion chart: dates are offered too
    std::function<void(int)> onTaskId;      // the ID the user chose
    std::function<void(QDate)> onDate;      // the date the user chose (date mode only)
};

// Runs the dialog modally.
using GoToDialogRunner = std::function<void(const CGoToRequest &request)>;

// Installs the runner (empty: none).
void setGoToDialogRunner(GoToDialogRunner runner);
// The installed runner; empty when none.
const GoToDialogRunner &goToDialogRunner();
