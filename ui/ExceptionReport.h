#pragma once
// One place that turns an exception into the message the user sees, and lets the program go on:
//   QString s              warning  "Message: %1"
//   std::logic_error       warning  "Message: %1" with what()
//   CSqlException          critical "SQL error:" + SQLite text + hint, SQL text as details
//   std::exception         critical "Critical error:" + what()
//   const char *           critical "Critical error:" + text
//   anything else          critical "Unknown error"
//   CancelException        nothing (a cancelled import or export)
// Texts are translated in the context "CApplication".

#include <exception>
#include <functional>

// Shows the message of the exception (must not be null).
void reportException(std::exception_ptr exception) noexcept;

// Runs the function and reports whatever it throws; true when it returned normally. For
// connected lambdas, posted calls and event overrides, which no exception may leave.
bool runReportingExceptions(const std::function<void()> &function) noexcept;
