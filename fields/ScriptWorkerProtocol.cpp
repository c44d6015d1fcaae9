#include "fields/ScriptWorkerProtocol.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>

namespace ScriptEngine {
namespace {

constexpr QDataStream::Version kVersion = QDataStream::Qt_6_0;

// A stream writing into bytes.
struct Writer : QDataStream {
    explicit Writer(QByteArray &bytes) : QDataStream(&bytes, QIODevice::WriteOnly) { setVersion(kVersion); }
};

}  // namespace

CScriptResult CScriptResult::overBudget() {
    return {OverBudget, QCoreApplication::translate("CKvtScriptEngine", "#Error")};
}

QByteArray framed(const QByteArray &payload) {
    QByteArray frame;
    frame.reserve(payload.size() + 4);
    const quint32 size = quint32(payload.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.append(char((size >> shift) & 0xFF));
    return frame + payload;
}

quint32 frameLength(const unsigned char (&header)[4]) {
    return quint32(header[0]) << 24 | quint32(header[1]) << 16 | quint32(header[2]) << 8 | header[3];
}

QByteArray encodeSyntaxRequest(const QString &text) {
    QByteArray bytes;
    Writer stream(bytes);
    stream << quint8(ScriptRequestKind::CheckSyntax) << text;
    return bytes;
}

QByteArray encodeEvaluateRequest(const CScriptEvaluateRequest &request, std::size_t first, std::size_t count) {
    QByteArray bytes;
    Writer stream(bytes);
    stream << quint8(ScriptRequestKind::Evaluate) << request.text << qint32(request.references.size());
    for (const CScriptArgumentRef &ref : request.references)
        stream << qint32(ref.position) << qint32(ref.length) << qint32(ref.argument);
    stream << qint32(request.argumentCount) << request.hasConfig << request.dateTimeFormat << quint32(count);
    for (std::size_t row = first; row < first + count; ++row)
        stream << request.rows[row];
    return bytes;
}

QByteArray encodeSyntaxResult(const CScriptSyntaxCheckResult &result) {
    QByteArray bytes;
    Writer stream(bytes);
    stream << qint32(result.state) << qint32(result.errorLineNumber) << qint32(result.errorColumnNumber)
           << result.errorMessage;
    return bytes;
}

QByteArray encodeResults(const std::vector<CScriptResult> &results) {
    QByteArray bytes;
    Writer stream(bytes);
    stream << quint32(results.size());
    for (const CScriptResult &result : results)
        stream << quint8(result.kind) << result.text;
    return bytes;
}

bool decodeRequestKind(const QByteArray &frame, ScriptRequestKind &kind) {
    if (frame.isEmpty())
        return false;
    const auto code = quint8(frame.at(0));
    if (code != quint8(ScriptRequestKind::CheckSyntax) && code != quint8(ScriptRequestKind::Evaluate))
        return false;
    kind = ScriptRequestKind(code);
    return true;
}

bool decodeSyntaxRequest(const QByteArray &frame, QString &text) {
    QDataStream stream(frame);
    stream.setVersion(kVersion);
    quint8 kind = 0;
    stream >> kind >> text;
    return stream.status() == QDataStream::Ok;
}

bool decodeEvaluateRequest(const QByteArray &frame, CScriptEvaluateRequest &request) {
    QDataStream stream(frame);
    stream.setVersion(kVersion);
    quint8 kind = 0;
    qint32 refCount = 0;
    stream >> kind >> request.text >> refCount;
    if (stream.status() != QDataStream::Ok || refCount < 0 || refCount > request.text.size())
        return false;
    request.references.clear();
    for (qint32 i = 0; i < refCount; ++i) {
        qint32 position = 0, length = 0, argument = 0;
        stream >> position >> length >> argument;
        request.references.append({position, length, argument});
    }
    quint32 rowCount = 0;
    qint32 argumentCount = 0;
    stream >> argumentCount >> request.hasConfig >> request.dateTimeFormat >> rowCount;
    if (stream.status() != QDataStream::Ok || argumentCount < 0 || argumentCount > refCount)
        return false;
    request.argumentCount = argumentCount;
    request.rows.clear();
    for (quint32 row = 0; row < rowCount && stream.status() == QDataStream::Ok; ++row) {
        QVariantList values;
        stream >> values;
        if (values.size() != argumentCount)
            return false;
        request.rows.push_back(std::move(values));
    }
    return stream.status() == QDataStream::Ok;
}

bool decodeSyntaxResult(const QByteArray &frame, CScriptSyntaxCheckResult &result) {
    QDataStream stream(frame);
    stream.setVersion(kVersion);
    qint32 state = 0, line = 0, column = 0;
    stream >> state >> line >> column >> result.errorMessage;
    if (stream.status() != QDataStream::Ok || state < CScriptSyntaxCheckResult::Error ||
        state > CScriptSyntaxCheckResult::Valid)
        return false;
    result.state = CScriptSyntaxCheckResult::State(state);
    result.errorLineNumber = line;
    result.errorColumnNumber = column;
    return true;
}

bool decodeResults(const QByteArray &frame, std::vector<CScriptResult> &results) {
    QDataStream stream(frame);
    stream.setVersion(kVersion);
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        quint8 kind = 0;
        QString text;
        stream >> kind >> text;
        if (kind > CScriptResult::OverBudget)
            return false;
        results.push_back({CScriptResult::Kind(kind), text});
    }
    return stream.status() == QDataStream::Ok;
}

}  // namespace ScriptEngine
