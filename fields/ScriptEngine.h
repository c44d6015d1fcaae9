#pragma once
// ScriptEngine::CKvtScriptEngine: the formula engine on QJSEngine, with the global constants of
// duration units and date formats, the native date and conversion functions, the script-defined
// catalogue functions and the six catalogue lists the formula dialog shows.
//
// Isolation: after construction every object reachable from the global object or from the
// engine's hidden prototypes (iterators, generators) is frozen, and every evaluation runs as
// strict code inside its own scope, so no formula can change what another formula computes. A
// watchdog thread interrupts an evaluation that runs longer than timeLimit(); the cell then shows
// an error. Documents' formulas run in this engine inside the formula worker process (see
// CScriptWorkerClient), which also bounds memory and ends calls that cannot be interrupted.
//
// One thread only (the watchdog only ever calls QJSEngine::setInterrupted). Owns its catalogue.

#include "fields/ScriptFunctions.h"
#include "fields/ScriptResult.h"

#include <QDateTime>
#include <QJSValue>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

class IConfig;
class QJSEngine;

namespace ScriptEngine {

// The result of a syntax check: state, 1-based line and column of the error, engine message.
struct CScriptSyntaxCheckResult {
    enum State { Error, Intermediate, Valid };
    State state = Valid;
    int errorLineNumber = -1;
    int errorColumnNumber = -1;
    QString errorMessage;
};

using FunctionList = std::vector<std::unique_ptr<CKvtScriptFunction>>;

class CKvtScriptWatchdog;
class CScriptRowValues;

class CKvtScriptEngine {
public:
    CKvtScriptEngine();
    virtual ~CKvtScriptEngine();
    CKvtScriptEngine(const CKvtScriptEngine &) = delete;
    CKvtScriptEngine &operator=(const CKvtScriptEngine &) = delete;

    // Sets currentConfig and runs the program in a fresh strict scope. Returns the program's
    // value, or the thrown value when it threw (then hasUncaughtException() holds until the next
    // evaluation).
    QJSValue evaluateProgram(const QString &program, IConfig *config);
    bool hasUncaughtException() const { return m_hasException; }
    QJSValue uncaughtException() const { return m_exception; }

    // Runs function with the arguments (or, for a null function, the program as a statement list)
    // within timeLimit() and gives the result as a cell shows it; the value's text is taken within
    // the limit too. A result text longer than maxResultLength() counts as over budget.
    CScriptResult run(const QJSValue &function, const QJSValueList &arguments, const QString &program);
    // Runs function once for each of count rows of values from first, with the row's values as
    // arguments, all rows within one timeLimit(); false when they ran over it (then no results are
    // added).
    bool runRows(const QJSValue &function, const CScriptRowValues &values, std::size_t first, std::size_t count,
                 std::vector<CScriptResult> &results);
    // Evaluates source (a function expression) within timeLimit(); the function, or an error value.
    QJSValue compileFunction(const QString &source);
    // The last run or compilation was stopped at its time limit.
    bool overBudget() const { return m_overBudget; }
    static constexpr int maxResultLength() { return 65536; }
    // Ends the process with exitCode when an interrupted evaluation still runs after grace.
    void setHardStop(std::chrono::milliseconds grace, int exitCode);

    // Compiles the text as a function body without running it.
    CScriptSyntaxCheckResult checkSyntax(const QString &text);

    // Defines a script-defined catalogue function; false for an empty name or definition or a
    // definition that does not compile.
    bool registerScriptFunction(const CKvtScriptEcma262Function &function);

    std::chrono::milliseconds timeLimit() const { return m_timeLimit; }
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

    QJSEngine &jsEngine() { return *m_engine; }

    IConfig *currentConfig = nullptr;  // not owned; the last evaluation's configuration
    FunctionList conversionFunctions;
    FunctionList dateTimeFunctions;
    FunctionList generalFunctions;
    FunctionList mathFunctions;
    FunctionList applicationFunctions;
    FunctionList textFunctions;

private:
    void defineConstants();
    void defineNatives();
    void fillCatalogue();
    void lockDown();
    QJSValue callRunner(const QJSValueList &arguments);
    // The result of the runners' kind (0 a value, 1 undefined, 2 thrown, 3 an error returned) and
    // text.
    static CScriptResult resultOf(int kind, const QString &text);

    std::unique_ptr<QJSEngine> m_engine;
    std::unique_ptr<QObject> m_natives;
    std::unique_ptr<CKvtScriptWatchdog> m_watchdog;
    QJSValue m_runner;          // runs one formula in its own strict scope
    QJSValue m_rowsRunner;      // runs a compiled formula over many rows
    QJSValue m_functionCtor;    // the original Function constructor, for syntax checks
    QJSValue m_exception;
    bool m_hasException = false;
    bool m_overBudget = false;
    std::chrono::milliseconds m_timeLimit{2000};
};

// True when the value is an error object or the engine's last evaluation threw.
bool isScriptFailure(const QJSValue &value, const CKvtScriptEngine &engine);
// The cell text of a result: "#" and the exception text, "#ERROR", empty for undefined, else the
// value's text.
QString scriptResultText(const QJSValue &value, const CKvtScriptEngine &engine);
// A number truncated toward zero, or a whole decimal integer text.
bool scriptValueToInt(const QJSValue &value, int &result);
// A date, a date text, or seconds since 1970 (local time).
bool scriptValueToDateTime(const QJSValue &value, const CKvtScriptEngine &engine, QDateTime &result);
// Qt's text, ISO and locale formats, then the configuration's "date_time_format".
QDateTime parseDateTimeText(const QString &text, IConfig *config);
// The "date_time_format" of the configuration (default "dd.MM.yyyy h:mm:ss").
QString configDateTimeFormat(IConfig *config);

}  // namespace ScriptEngine
