/*
 * Turns a formula text with field references in brackets into requests for the script worker.
 * setText() finds the references and gives each distinct field one argument slot; evaluation then
 * decodes those fields for every object, converts the texts to script values and sends them as
 * rows of one request. For syntax checks and programText() the values are written into the text as
 * literals instead. The slot order in m_argumentFields is what ties references and values
 * together.
 */
#include "fields/ScriptFormula.h"

#include "fields/FieldKinds.h"
#include "fields/FieldNames.h"
#include "fields/ScriptColumnEvaluator.h"
#include "fields/ScriptFieldsDecoder.h"
#include "fields/ScriptWorkerClient.h"

#include <charconv>

using ScriptEngine::CScriptResult;
using ScriptEngine::CScriptWorkerClient;

// An unchanged text keeps its parsed references. Otherwise the lists have to be emptied first,
// because parseFieldRefs() only appends.
void CScriptFormula::setText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    m_fieldRefs.clear();
    m_argumentFields.clear();
    m_argumentRefs.clear();
    parseFieldRefs();
}

void CScriptFormula::parseFieldRefs() {
    // Every "[" with a "]" somewhere after it starts a candidate running through the first "]"
    // after it, also inside a longer candidate. One pass from the end finds each "["'s "]";
    // candidates longer than any field name are not looked up.
    const qsizetype longest = longestFieldNameLength() + 2;
    // Holds for each position the next "]" at or after it, or -1: "[a] [b" gives 2, 2, 2, -1, -1,
    // -1.
    std::vector<qsizetype> closeAfter(std::size_t(m_text.size()), -1);
    for (qsizetype i = m_text.size() - 1, close = -1; i >= 0; --i) {
        if (m_text.at(i) == QLatin1Char(']'))
            close = i;
        closeAfter[std::size_t(i)] = close;
    }
    for (qsizetype start = 0; start < m_text.size(); ++start) {
        const qsizetype close = closeAfter[std::size_t(start)];
        if (m_text.at(start) != QLatin1Char('[') || close < 0 || close - start + 1 > longest)
            continue;
        const QString text = m_text.mid(start, close - start + 1);
        const int field = fieldIdFromReference(text);
        if (field == 0)
            continue;
        // m_fieldRefs keeps overlapping references as well; only m_argumentRefs is thinned out
        // below.
        m_fieldRefs.append({text, field, int(start)});
        // A repeated field shares its slot and is decoded once per object: "[A]+[B]+[A]" gives the
        // slots 0, 1, 0.
        qsizetype argument = m_argumentFields.indexOf(field);
        if (argument < 0) {
            argument = m_argumentFields.size();
            m_argumentFields.append(field);
        }
        m_argumentRefs.append({int(start), int(text.size()), int(argument)});
    }
    // A reference inside another one ("[[Name]]" holds only "[Name]") is replaced with the outer
    // text; overlapping ones keep the first.
    qsizetype end = 0;
    // Relies on ascending positions, which the scan from the left provides. A reference at 0 of
    // length 6 sets end to 6, so one starting at 3 is dropped and one starting at 6 stays.
    m_argumentRefs.removeIf([&end](const ScriptEngine::CScriptArgumentRef &ref) {
        if (ref.position < end)
            return true;
        end = ref.position + ref.length;
        return false;
    });
}

namespace {

// Whether the text is a number as a field shows one: an optional "-", digits, an optional
// fraction and an optional exponent, in ASCII (a final line break is let through, as it always
// was).
bool isNumberText(QStringView text) {
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i > from;
    };
    if (i < text.size() && text[i] == u'-')
        ++i;
    if (!digits())
        return false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
            ++i;
        if (!digits())
            return false;
    }
    return i == text.size() || (i + 1 == text.size() && text[i] == u'\n');
}

// The value of a number text (see isNumberText).
double numberOf(const QString &text) {
    char ascii[64];
    if (text.size() < qsizetype(sizeof ascii)) {
        for (qsizetype i = 0; i < text.size(); ++i)
            ascii[i] = char(text[i].unicode());
        double value = 0;
        if (std::from_chars(ascii, ascii + text.size(), value).ec == std::errc())
            return value;
    }
    return text.toDouble();  // very long, or out of range
}

}  // namespace

// Gives the value the type a formula expects. Boolean fields become true for "true", "1" or "yes"
// in upper or lower case and false for the rest, an empty text included. Text and date fields stay
// text, so "12" in a text field is not a number.
QVariant CScriptFormula::scriptValue(int field, const QString &text) {
    if (isBooleanField(field)) {
        const QString flag = text.trimmed().toLower();
        return flag == QLatin1String("true") || flag == QLatin1String("1") || flag == QLatin1String("yes");
    }
    if (!isTextField(field) && !isDateField(field)) {
        // An empty value becomes an invalid QVariant, distinct from 0 and from an empty text.
        if (text.isEmpty())
            return {};
        if (isNumberText(text))
            return numberOf(text);
    }
    return text;
}

QVariantList CScriptFormula::values(IKvtScriptFieldsDecoderIf *decoder) const {
    QVariantList result;
    result.reserve(m_argumentFields.size());
    for (const int field : m_argumentFields)
        result.append(decoder ? scriptValue(field, decoder->decode(field)) : QVariant());
    return result;
}

// Prepares a request with the text, the references and the date format, but with no rows yet; the
// caller adds them, one value per argument slot.
ScriptEngine::CScriptEvaluateRequest CScriptFormula::request(IKvtScriptFieldsDecoderIf *decoder) const {
    ScriptEngine::CScriptEvaluateRequest request;
    request.text = m_text;
    request.references = m_argumentRefs;
    request.values = ScriptEngine::CScriptRowValues(int(m_argumentFields.size()));
    IConfig *config = decoder ? decoder->getConfig() : nullptr;
    request.hasConfig = config != nullptr;
    if (config)
        request.dateTimeFormat = ScriptEngine::configDateTimeFormat(config);
    return request;
}

// The formula with its references replaced by literals; without a decoder the references stay as
// written.
QString CScriptFormula::programText(IKvtScriptFieldsDecoderIf *decoder) const {
    if (m_text.isEmpty() || m_fieldRefs.isEmpty() || !decoder)
        return m_text;
    const QVariantList row = values(decoder);
    return ScriptEngine::CScriptColumnEvaluator::substituted(m_text, m_argumentRefs, [&row](int argument) {
        return ScriptEngine::CScriptColumnEvaluator::literal(row.value(argument));
    });
}

// Relies on evaluateAll() giving one result per object.
CScriptResult CScriptFormula::evaluate(IKvtScriptFieldsDecoderIf *decoder) const {
    return evaluateAll({decoder}).front();
}

// Sends the objects as rows of a single request. The configuration and date format are taken from
// the first object only, so the objects should share them. A blank formula gives default results
// without calling the worker.
std::vector<CScriptResult> CScriptFormula::evaluateAll(const std::vector<IKvtScriptFieldsDecoderIf *> &objects) const {
    if (m_text.trimmed().isEmpty() || objects.empty())
        return std::vector<CScriptResult>(objects.size());
    ScriptEngine::CScriptEvaluateRequest all = request(objects.front());
    all.values.reserve(objects.size());
    for (IKvtScriptFieldsDecoderIf *object : objects) {
        // A formula without references still needs one empty row per object, or the row count
        // would not match the objects.
        if (m_argumentFields.isEmpty())
            all.values.appendRow({});
        // Values are appended in slot order, and a null object still fills its slots, which keeps
        // the later rows aligned.
        for (const int field : m_argumentFields)
            all.values.appendValue(object ? scriptValue(field, object->decode(field)) : QVariant());
    }
    return CScriptWorkerClient::instance().evaluate(all);
}

// A bracketed name with a space in it is not valid script, so sample values take the place of the
// references before the check.
ScriptEngine::CScriptSyntaxCheckResult CScriptFormula::checkSyntax(const IFieldDocument *document) const {
    if (m_fieldRefs.isEmpty())
        return CScriptWorkerClient::instance().checkSyntax(m_text);
    CFakeDecoder decoder(document);
    return CScriptWorkerClient::instance().checkSyntax(programText(&decoder));
}
