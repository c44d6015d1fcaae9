/*
 * Evaluates one formula for many rows, trying whole chunks of rows first. evaluate gets a function
 * from the cache or a fresh compilation, feeds it packed chunks through the engine's runRows, and
 * falls back to single rows when a chunk does not finish. A formula that yields no function is
 * rebuilt as program text for each row, with its values written in by literal. During a request
 * the engine's currentConfig points at a local object, so each way out of evaluate clears it.
 */
#include "fields/ScriptColumnEvaluator.h"

#include "fields/ScriptEngine.h"
#include "storage/IConfig.h"

#include <QJSEngine>

#include <optional>

namespace ScriptEngine {
namespace {

constexpr int kKeptFunctions = 64;
// Rows that share one time budget: 600 rows run as chunks of 256, 256 and 88.
constexpr std::size_t kChunkRows = 256;

// The one setting the native functions read from a document's configuration.
class CDateFormatConfig : public IConfig {
public:
    explicit CDateFormatConfig(QString format) : m_format(std::move(format)) {}
    QVariant GetProperty(const QString &name, const QVariant &defaultValue) override {
        return name == QLatin1String("date_time_format") ? QVariant(m_format) : defaultValue;
    }
    void SetProperty(const QString &, const QVariant &) override {}
    void EnsureProperty(const QString &, const QVariant &) override {}

private:
    QString m_format;
};

// Recognises the same three types as literal(), so a value means the same to a compiled function
// and to a program text; a variant of another type, an int included, becomes undefined.
QJSValue argumentValue(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Bool: return QJSValue(value.toBool());
    case QMetaType::Double: return QJSValue(value.toDouble());
    case QMetaType::QString: return QJSValue(value.toString());
    default: return QJSValue();
    }
}

// The positions belong in the key because one text can be bound in different ways: "A+B" with
// references at 0 and 2 adds "0,1,0;2,1,1;" after the NUL.
QString functionKey(const CScriptEvaluateRequest &request) {
    QString key = request.text;
    key += QChar(0);
    for (const CScriptArgumentRef &ref : request.references)
        key += QStringLiteral("%1,%2,%3;").arg(ref.position).arg(ref.length).arg(ref.argument);
    return key;
}

bool isIdentifierPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

}  // namespace

CScriptColumnEvaluator::CScriptColumnEvaluator(CKvtScriptEngine &engine) : m_engine(engine) {}

CScriptColumnEvaluator::~CScriptColumnEvaluator() = default;

QString CScriptColumnEvaluator::substituted(const QString &text, const QList<CScriptArgumentRef> &references,
                                            const std::function<QString(int)> &replacement) {
    QString result;
    result.reserve(text.size() + references.size() * 8);
    qsizetype from = 0;
    for (const CScriptArgumentRef &ref : references) {
        // Works for references in ascending order of position; one that overlaps its predecessor
        // or runs past the end is skipped and its text stays as written.
        if (ref.position < from || ref.position + ref.length > text.size())
            continue;
        result += QStringView(text).mid(from, ref.position - from);
        result += replacement(ref.argument);
        from = ref.position + ref.length;
    }
    result += QStringView(text).mid(from);
    return result;
}

QString CScriptColumnEvaluator::literal(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("(true)") : QStringLiteral("(false)");
    // 17 significant digits bring back the same double, and the parentheses keep a sign apart: 2-x
    // with x = -5 becomes 2-(-5), not 2--5.
    case QMetaType::Double: return QLatin1Char('(') + QString::number(value.toDouble(), 'g', 17) + QLatin1Char(')');
    case QMetaType::QString: break;
    default: return QStringLiteral("(void 0)");
    }
    QString result = QStringLiteral("(\"");
    for (const QChar c : value.toString()) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            result += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
            result += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            result += c;
    }
    return result + QStringLiteral("\")");
}

bool CScriptColumnEvaluator::startsLikeDeclaration(const QString &text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // A comment that is never closed takes i to the end, which counts as a text with nothing to
    // compute.
    while (i < n) {  // white space and comments
        if (text.at(i).isSpace())
            ++i;
        else if (text.mid(i, 2) == QLatin1String("//"))
            i = text.indexOf(QLatin1Char('\n'), i) < 0 ? n : text.indexOf(QLatin1Char('\n'), i);
        else if (text.mid(i, 2) == QLatin1String("/*"))
            i = text.indexOf(QLatin1String("*/"), i + 2) < 0 ? n : text.indexOf(QLatin1String("*/"), i + 2) + 2;
        else
            break;
    }
    if (i >= n)
        return true;  // nothing to compute: the statement form gives undefined
    if (text.at(i) == QLatin1Char('{'))
        return true;
    // The whole word is compared, so a name such as "letter" is not taken for let.
    qsizetype end = i;
    while (end < n && isIdentifierPart(text.at(end)))
        ++end;
    const QStringView word = QStringView(text).mid(i, end - i);
    return word == QLatin1String("function") || word == QLatin1String("class") || word == QLatin1String("async") ||
           word == QLatin1String("let");
}

QJSValue CScriptColumnEvaluator::compiled(const CScriptEvaluateRequest &request, bool &overBudget) {
    overBudget = false;
    const QString key = functionKey(request);
    const auto found = m_functions.constFind(key);
    if (found != m_functions.constEnd())
        return *found;
    const QString body = substituted(request.text, request.references,
                                     [](int argument) { return QStringLiteral("($%1)").arg(argument); });
    QJSValue function;
    if (!startsLikeDeclaration(body) && m_engine.checkSyntax(body).state == CScriptSyntaxCheckResult::Valid) {
        QStringList parameters;
        for (int i = 0; i < request.argumentCount(); ++i)
            parameters << QStringLiteral("$%1").arg(i);
        // For x+1 with one argument the source is a function of $0 that returns ($0)+1. The line
        // break after the body keeps a trailing // comment from swallowing the closing
        // parenthesis.
        function = m_engine.compileFunction(QStringLiteral("(function(%1) {\"use strict\"; return (\n%2\n);})")
                                                .arg(parameters.join(QLatin1Char(',')), body));
        // A statement list leaves the undefined value, which is cached too, so the next request
        // goes to the row form without compiling again.
        if (!function.isCallable() && !m_engine.overBudget())
            function = QJSValue();  // not one expression
    }
    overBudget = m_engine.overBudget();
    if (overBudget)
        return function;
    // The full cache is emptied as a whole; a dropped formula is compiled again when next asked
    // for.
    if (m_functions.size() >= kKeptFunctions)
        m_functions.clear();
    m_functions.insert(key, function);
    return function;
}

void CScriptColumnEvaluator::evaluate(const CScriptEvaluateRequest &request,
                                      const std::function<void(const CScriptResult &)> &sink) {
    CDateFormatConfig config(request.dateTimeFormat);
    m_engine.currentConfig = request.hasConfig ? &config : nullptr;
    bool overBudget = false;
    const QJSValue function = compiled(request, overBudget);
    if (overBudget) {
        sink(CScriptResult::overBudget());
        m_engine.currentConfig = nullptr;
        return;
    }
    // Rows of a compiled formula run in chunks within one budget each; a chunk over budget runs
    // again row by row, each row with its own budget.
    std::size_t next = 0;
    if (function.isCallable()) {
        while (next < request.rows()) {
            const std::size_t count = qMin(kChunkRows, request.rows() - next);
            std::vector<CScriptResult> results;
            // No result of a failed chunk has reached sink, and next still marks its first row. If
            // the second chunk of 600 rows fails, rows 256 to 599 run singly below.
            if (!m_engine.runRows(function, request.values, next, count, results))
                break;
            for (const CScriptResult &result : results)
                sink(result);
            next += count;
        }
    }
    // Values enter the statement form as parenthesised literals, so whether it compiles does not
    // depend on them: a text that does not compile fails alike in every row.
    std::optional<CScriptResult> same;
    for (; next < request.rows(); ++next) {
        const QVariantList row = request.values.row(next);
        const auto runRow = [&] {
            if (!function.isCallable()) {
                const QString program = substituted(request.text, request.references,
                                                    [&row](int argument) { return literal(row.value(argument)); });
                // The failing program is run to get its error text, and later rows reuse that
                // result.
                if (!same && m_engine.checkSyntax(program).state != CScriptSyntaxCheckResult::Valid)
                    same = m_engine.run(QJSValue(), {}, program);
                return same ? *same : m_engine.run(QJSValue(), {}, program);
            }
            QJSValueList arguments;
            arguments.reserve(row.size());
            for (const QVariant &value : row)
                arguments.append(argumentValue(value));
            return m_engine.run(function, arguments, QString());
        };
        CScriptResult result = runRow();
        // The engine collects garbage after a row over budget; a row that only met the collector
        // of earlier rows' garbage passes the second time.
        if (result.kind == CScriptResult::OverBudget) {
            // The kept result may be the over-budget one; without the reset the second try would
            // return it unrun.
            same.reset();
            result = runRow();
        }
        // Over budget twice ends the request, so the rows after this one get no result.
        const bool stop = result.kind == CScriptResult::OverBudget;
        sink(result);
        if (stop)
            break;
    }
    m_engine.currentConfig = nullptr;
}

}  // namespace ScriptEngine
