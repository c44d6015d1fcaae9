#pragma once
// CScriptColumnEvaluator: runs one formula over rows of field values in the formula engine, as
// the formula worker process does for each request. The values never become program text of
// their own: a formula that is one expression is compiled once into a function of its values
// (each reference becomes a parenthesised argument), any other formula runs per row with each
// reference replaced by its value as a parenthesised literal. Every row has the engine's time
// limit. Owned by the worker's main loop; one thread.

#include "fields/ScriptWorkerProtocol.h"

#include <QHash>
#include <QJSValue>

#include <functional>

namespace ScriptEngine {

class CKvtScriptEngine;

class CScriptColumnEvaluator {
public:
    explicit CScriptColumnEvaluator(CKvtScriptEngine &engine);
    ~CScriptColumnEvaluator();

    // Evaluates the request's rows and hands each result to sink, in row order; the first result
    // over budget is the last.
    void evaluate(const CScriptEvaluateRequest &request, const std::function<void(const CScriptResult &)> &sink);

    // The text with each reference replaced by replacement(its argument).
    static QString substituted(const QString &text, const QList<CScriptArgumentRef> &references,
                               const std::function<QString(int)> &replacement);
    // A value as a parenthesised script literal: a number, true or false, a quoted text with every
    // quote, backslash and line break escaped, or undefined for an invalid value.
    static QString literal(const QVariant &value);
    // True when the text's first token may start an expression statement but would change its
    // meaning inside parentheses ("{", function, class, async, let).
    static bool startsLikeDeclaration(const QString &text);

private:
    // The formula as a compiled function of its arguments; undefined for a statement list.
    // overBudget tells that the compilation ran over budget.
    QJSValue compiled(const CScriptEvaluateRequest &request, bool &overBudget);

    CKvtScriptEngine &m_engine;
    QHash<QString, QJSValue> m_functions;  // by formula and references, a few recent ones
};

}  // namespace ScriptEngine
