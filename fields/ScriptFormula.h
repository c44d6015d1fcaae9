#pragma once
// CScriptFormula: the formula of a custom field. Field references ("[Duration]") stand for values
// of the current object; a formula finds them once per text change (one pass over the text). The
// values are handed to the formula as data: each reference becomes an argument of the compiled
// formula, or a parenthesised literal (quoted and escaped text, a number, true or false), never
// bare program text. Formulas run in the formula worker process (CScriptWorkerClient): whole
// columns in one request. Copyable value; owned by the custom-field settings or the formula dialog.

#include "fields/ScriptEngine.h"
#include "fields/ScriptWorkerProtocol.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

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

    // The text with every reference replaced by its value as a parenthesised literal; the text
    // itself without a decoder.
    QString programText(IKvtScriptFieldsDecoderIf *decoder) const;
    // The formula's result for the decoder's object (may be null: no values, no configuration).
    ScriptEngine::CScriptResult evaluate(IKvtScriptFieldsDecoderIf *decoder) const;
    // The results for many objects in one request, in order; the first object's configuration
    // serves them all.
    std::vector<ScriptEngine::CScriptResult> evaluateAll(const std::vector<IKvtScriptFieldsDecoderIf *> &objects) const;
    // Checks the program filled with sample values for the document (may be null).
    ScriptEngine::CScriptSyntaxCheckResult checkSyntax(const IFieldDocument *document) const;

    // A field's text as the value a formula sees: true or false for a flag, a number for a
    // numeric text of a field that is neither text nor date, undefined (invalid) for an empty
    // such text, else the text.
    static QVariant scriptValue(int field, const QString &text);

private:
    void parseFieldRefs();
    ScriptEngine::CScriptEvaluateRequest request(IKvtScriptFieldsDecoderIf *decoder) const;
    QVariantList values(IKvtScriptFieldsDecoderIf *decoder) const;

    QString m_text;
    QList<FormulaFieldRef> m_fieldRefs;
    QList<int> m_argumentFields;  // the distinct fields referred to, in argument order
    QList<ScriptEngine::CScriptArgumentRef> m_argumentRefs;
};
