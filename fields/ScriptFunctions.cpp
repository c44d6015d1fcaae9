/*
 * Derives an entry's bare name from its caption and wraps a script body into the text of a
 * function.
 */
#include "fields/ScriptFunctions.h"

#include <QRegularExpression>

namespace ScriptEngine {

QString CKvtScriptFunction::name() const {
    // The greedy match runs from the first "(" to the last ")".
    static const QRegularExpression arguments(QStringLiteral("(\\((.+)\\))"));
    QString result = caption;
    return result.remove(arguments);
}

QString CKvtScriptEcma262Function::definition() const {
    if (syntax.isEmpty() || body.isEmpty())
        return {};
    return QStringLiteral("function %1\n").arg(syntax) + QStringLiteral("{\n") + body + QStringLiteral("\n}");
}

}  // namespace ScriptEngine
