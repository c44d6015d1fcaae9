#pragma once
// ScriptEngine::CScriptResult: what one formula evaluation gives a cell. Plain copyable value.

#include <QString>

namespace ScriptEngine {

// One result of a formula: its value's text, nothing (undefined: an empty cell), or a failure with
// the text the cell shows ("#" and the engine's message, or "#Error" for a formula over budget).
struct CScriptResult {
    enum Kind : quint8 { Value, Undefined, Failure, OverBudget };
    Kind kind = Undefined;
    QString text;

    bool failed() const { return kind == Failure || kind == OverBudget; }
    static CScriptResult overBudget();
};

}  // namespace ScriptEngine
