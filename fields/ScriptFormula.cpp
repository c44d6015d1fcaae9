#include "fields/ScriptFormula.h"

#include "fields/FieldKinds.h"
#include "fields/FieldNames.h"
#include "fields/KvtScripter.h"
#include "fields/ScriptFieldsDecoder.h"

#include <QRegularExpression>

using ScriptEngine::CKvtScripter;

void CScriptFormula::setText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    m_fieldRefs.clear();
    parseFieldRefs();
}

void CScriptFormula::parseFieldRefs() {
    static const QRegularExpression reference(QStringLiteral("(\\[(.+)\\])"));
    if (m_text.isEmpty())
        return;
    // Every "[" with a "]" somewhere after it starts a candidate, also inside a longer match.
    for (qsizetype from = 0;;) {
        const QRegularExpressionMatch match = reference.match(m_text, from);
        if (!match.hasMatch())
            break;
        const qsizetype start = match.capturedStart();
        const qsizetype close = m_text.indexOf(QLatin1Char(']'), start);
        const QString text = m_text.mid(start, close - start + 1);
        const int field = fieldIdFromReference(text);
        if (field != 0)
            m_fieldRefs.append({text, field, int(start)});
        from = start + 1;
    }
}

QString CScriptFormula::scriptLiteral(int field, const QString &value) {
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?([eE][-+]?\\d+)?$"));
    if (isBooleanField(field)) {
        const QString flag = value.trimmed().toLower();
        return flag == QLatin1String("true") || flag == QLatin1String("1") || flag == QLatin1String("yes")
                   ? QStringLiteral("true")
                   : QStringLiteral("false");
    }
    if (!isTextField(field) && !isDateField(field) && (value.isEmpty() || number.match(value).hasMatch())) {
        // Strict code refuses a number with leading zeros ("08"); the value is decimal.
        static const QRegularExpression leadingZeros(QStringLiteral("^(-?)0+(?=\\d)"));
        return QString(value).replace(leadingZeros, QStringLiteral("\\1"));
    }
    QString literal = QStringLiteral("\"");
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '"': literal += QLatin1String("\\\""); break;
        case '\\': literal += QLatin1String("\\\\"); break;
        case '\n': literal += QLatin1String("\\n"); break;
        case '\r': literal += QLatin1String("\\r"); break;
        case 0x2028: literal += QLatin1String("\\u2028"); break;
        case 0x2029: literal += QLatin1String("\\u2029"); break;
        default: literal += c;
        }
    }
    return literal + QLatin1Char('"');
}

QString CScriptFormula::programText(IKvtScriptFieldsDecoderIf *decoder) const {
    if (m_text.isEmpty() || m_fieldRefs.isEmpty() || !decoder)
        return m_text;
    QString program = m_text;
    qsizetype shift = 0;
    for (const FormulaFieldRef &ref : m_fieldRefs) {
        const QString value = scriptLiteral(ref.field, decoder->decode(ref.field));
        program.replace(ref.position + shift, ref.text.size(), value);
        shift += value.size() - ref.text.size();
    }
    return program;
}

QJSValue CScriptFormula::evaluate(IKvtScriptFieldsDecoderIf *decoder) const {
    IConfig *config = decoder ? decoder->getConfig() : nullptr;
    return CKvtScripter::instance().evaluateProgram(programText(decoder), config);
}

ScriptEngine::CScriptSyntaxCheckResult CScriptFormula::checkSyntax(const IFieldDocument *document) const {
    CKvtScripter &engine = CKvtScripter::instance();
    if (m_fieldRefs.isEmpty())
        return engine.checkSyntax(m_text);
    CFakeDecoder decoder(document);
    return engine.checkSyntax(programText(&decoder));
}
