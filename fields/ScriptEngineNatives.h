#pragma once
// The native date and conversion functions of the formula engine, reached from script through
// closures that hold this object; no formula can reach the object itself.

#include <QJSValue>
#include <QObject>

namespace ScriptEngine {

class CKvtScriptEngine;

class CKvtScriptNatives : public QObject {
    Q_OBJECT
public:
    explicit CKvtScriptNatives(CKvtScriptEngine &engine) : m_engine(engine) {}
    // Runs the native function of that name with the script's arguments object; undefined for an
    // unknown name or unsuitable arguments.
    Q_INVOKABLE QJSValue call(const QString &name, const QJSValue &arguments);

private:
    CKvtScriptEngine &m_engine;
};

}  // namespace ScriptEngine
