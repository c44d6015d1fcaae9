#pragma once
// CScriptFormula: the formula of a custom field. Field references ("[Duration]") stand for values
// of the current object; a formula finds them once per text change, fills in the values as data
// (quoted and escaped text, plain numbers, true/false) and runs the result in the process's
// formula engine. Copyable value; owned by the custom-field settings or the formula dialog.

#include "fields/ScriptEngine.h"

#include <QJSValue>
#include <QList>
#include <QString>

class IFieldDocument;
class IKvtScriptFieldsDecoderIf;

struct FormulaFieldRef {
    QString text;      // as written, brackets included
    int field = 0;     // never 0 in a formula's list
    int position = 0;  // index of the "[" in the formula
};

class CScriptFormula {
public:
    CScriptFormula() = default;
    explicit CScriptFormula(const QString &text) { setText(text); }

    const QString &text() const { return m_text; }
    const QList<FormulaFieldRef> &fieldRefs() const { return m_fieldRefs; }
    // Stores a changed text and finds its references again.
    void setText(const QString &text);

    // The text with every reference replaced by its value; the text itself without a decoder.
    QString programText(IKvtScriptFieldsDecoderIf *decoder) const;
    // Runs the program in the process's engine with the decoder's configuration.
    QJSValue evaluate(IKvtScriptFieldsDecoderIf *decoder) const;
    // Checks the program filled with sample values for the document (may be null).
    ScriptEngine::CScriptSyntaxCheckResult checkSyntax(const IFieldDocument *document) const;

    // A value as script data for a field of this kind.
    static QString scriptLiteral(int field, const QString &value);

private:
    void parseFieldRefs();

    QString m_text;
    QList<FormulaFieldRef> m_fieldRefs;
};
