/*
 * Turns requests and results into byte payloads and back, for both ends of the worker's socket.
 * Syntax checks go through QDataStream, evaluations through plain byte copies; both kinds of
 * request open with one kind byte, by which decodeRequestKind() tells them apart. A decoder must
 * read the fields in exactly the order in which its encoder wrote them. Decoding fails on a frame
 * that is too short, and evaluation data must also end exactly at the frame's end. Output may be
 * partly filled when a decoder returns false.
 */
#include "fields/ScriptWorkerProtocol.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstring>

namespace ScriptEngine {
namespace {

// Pinned, so that the stream format does not depend on the default of the Qt in use.
constexpr QDataStream::Version kVersion = QDataStream::Qt_6_0;
// Such rows take up no bytes, so a frame's size cannot limit their number; this does, at 4194304.
constexpr quint32 kMaxEmptyRows = 1u << 22;  // rows of a formula without references

// A stream writing into bytes.
struct Writer : QDataStream {
    explicit Writer(QByteArray &bytes) : QDataStream(&bytes, QIODevice::WriteOnly) { setVersion(kVersion); }
};

// Evaluation requests and results carry many small values: they are written as plain bytes in
// the machine's order (both ends are the same program), a text as its length and UTF-16 units.
class CValueWriter {
public:
    explicit CValueWriter(QByteArray &bytes) : m_bytes(bytes) {}
    void byte(quint8 value) { m_bytes.append(char(value)); }
    void number(quint32 value) { raw(&value, sizeof value); }
    void number(double value) { raw(&value, sizeof value); }
    void text(const QString &value) { text(QStringView(value)); }
    void text(QStringView value) {
        number(quint32(value.size()));
        raw(value.data(), std::size_t(value.size()) * sizeof(QChar));
    }
    void bytes(QByteArrayView value) {
        number(quint32(value.size()));
        raw(value.constData(), std::size_t(value.size()));
    }

private:
    void raw(const void *data, std::size_t size) { m_bytes.append(static_cast<const char *>(data), qsizetype(size)); }

    QByteArray &m_bytes;
};

// Reads what CValueWriter wrote; every read fails once the bytes run short.
class CValueReader {
public:
    // Keeps pointers into bytes, which must outlive the reader and stay unchanged.
    explicit CValueReader(const QByteArray &bytes) : m_next(bytes.constData()), m_end(m_next + bytes.size()) {}
    bool byte(quint8 &value) { return raw(&value, sizeof value); }
    bool number(quint32 &value) { return raw(&value, sizeof value); }
    bool number(qint32 &value) { return raw(&value, sizeof value); }
    bool number(double &value) { return raw(&value, sizeof value); }
    bool text(QString &value) {
        quint32 size = 0;
        // The length is checked before resize(), so that a wrong one claims no memory. Dividing
        // the bytes left avoids an overflowing product: 7 bytes hold 3 units, and a size of 4 is
        // refused.
        if (!number(size) || std::size_t(m_end - m_next) / sizeof(QChar) < size)
            return false;
        value.resize(qsizetype(size));
        return raw(value.data(), std::size_t(size) * sizeof(QChar));
    }
    bool bytes(QByteArray &value) {
        quint32 size = 0;
        if (!number(size) || std::size_t(m_end - m_next) < size)
            return false;
        // Makes a copy of the bytes, so that value does not depend on the frame.
        value = QByteArray(m_next, qsizetype(size));
        m_next += size;
        return true;
    }
    bool atEnd() const { return m_next == m_end; }

private:
    bool raw(void *data, std::size_t size) {
        if (std::size_t(m_end - m_next) < size)
            return false;
        // Values follow one another without padding, so a double may lie at an unaligned address;
        // memcpy() can read it there.
        std::memcpy(data, m_next, size);
        m_next += size;
        return true;
    }

    const char *m_next;
    const char *m_end;
};

}  // namespace

CScriptResult CScriptResult::overBudget() {
    return {OverBudget, QCoreApplication::translate("CKvtScriptEngine", "#Error")};
}

QByteArray frameHeader(qsizetype payloadSize) {
    QByteArray header(4, Qt::Uninitialized);
    const auto size = quint32(payloadSize);
    // The most significant byte goes first: a payload of 300 bytes gets the header 0, 0, 1, 44.
    for (int i = 0; i < 4; ++i)
        header[i] = char((size >> (24 - 8 * i)) & 0xFF);
    return header;
}

QByteArray framed(const QByteArray &payload) { return frameHeader(payload.size()) + payload; }

// The bytes are unsigned because a negative char would be widened with set bits and spoil the
// higher ones. 0, 0, 1, 44 gives 1 << 8 | 44, which is 300.
quint32 frameLength(const unsigned char (&header)[4]) {
    return quint32(header[0]) << 24 | quint32(header[1]) << 16 | quint32(header[2]) << 8 | header[3];
}

QByteArray encodeSyntaxRequest(const QString &text) {
    QByteArray bytes;
    Writer stream(bytes);
    // QDataStream writes a quint8 as one plain byte, so the kind is at index 0 here as in an
    // evaluation request.
    stream << quint8(ScriptRequestKind::CheckSyntax) << text;
    return bytes;
}

QByteArray encodeEvaluateRequest(const CScriptEvaluateRequest &request, std::size_t first, std::size_t count) {
    const CScriptRowValues &values = request.values;
    const QByteArrayView tags = values.tags(first, count);
    const QByteArrayView numbers = values.numbers(first, count);
    // Counted from zero because only the texts of these rows are sent, and assign() insists on a
    // first start of 0.
    const QByteArray starts = values.textStarts(first, count, true);  // the texts go as one piece
    const QStringView texts = values.texts(first, count);
    QByteArray bytes;
    // Room for the whole payload at once: two bytes per UTF-16 unit, twelve per reference for its
    // three numbers, and 64 for the kind, flag, counts and lengths, which come to 38.
    bytes.reserve(64 + (request.text.size() + request.dateTimeFormat.size() + texts.size()) * 2 +
                  request.references.size() * 12 + tags.size() + numbers.size() + starts.size());
    CValueWriter writer(bytes);
    writer.byte(quint8(ScriptRequestKind::Evaluate));
    writer.text(request.text);
    writer.number(quint32(request.references.size()));
    for (const CScriptArgumentRef &ref : request.references) {
        // Written as quint32 and read back as qint32: the same four bytes, so the sign survives.
        writer.number(quint32(ref.position));
        writer.number(quint32(ref.length));
        writer.number(quint32(ref.argument));
    }
    writer.number(quint32(values.width()));
    writer.byte(request.hasConfig ? 1 : 0);
    writer.text(request.dateTimeFormat);
    writer.number(quint32(count));
    writer.bytes(tags);
    writer.bytes(numbers);
    writer.bytes(starts);
    writer.text(texts);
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
    CValueWriter writer(bytes);
    // Counts this frame's results only; runRows() adds up the frames of a batch.
    writer.number(quint32(results.size()));
    for (const CScriptResult &result : results) {
        writer.byte(quint8(result.kind));
        writer.text(result.text);
    }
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
    // A read past the end sets the status and it stays set, so one check after the last field
    // covers them all.
    return stream.status() == QDataStream::Ok;
}

bool decodeEvaluateRequest(const QByteArray &frame, CScriptEvaluateRequest &request) {
    CValueReader reader(frame);
    quint8 kind = 0;
    qint32 refCount = 0;
    if (!reader.byte(kind) || kind != quint8(ScriptRequestKind::Evaluate) || !reader.text(request.text) ||
        !reader.number(refCount) || refCount < 0 || refCount > request.text.size())
        return false;
    // The count was held to the text's length above, which bounds this loop: a formula cannot have
    // more references than characters.
    request.references.clear();
    for (qint32 i = 0; i < refCount; ++i) {
        CScriptArgumentRef ref;
        if (!reader.number(ref.position) || !reader.number(ref.length) || !reader.number(ref.argument))
            return false;
        request.references.append(ref);
    }
    quint32 rowCount = 0;
    qint32 argumentCount = 0;
    quint8 hasConfig = 0;
    QByteArray tags, numbers, starts;
    QString texts;
    // Several references may share an argument, never the reverse: "[A]+[B]+[A]" has three
    // references and two arguments. Bytes left over after the texts also fail the frame.
    if (!reader.number(argumentCount) || argumentCount < 0 || argumentCount > refCount || !reader.byte(hasConfig) ||
        !reader.text(request.dateTimeFormat) || !reader.number(rowCount) || !reader.bytes(tags) ||
        !reader.bytes(numbers) || !reader.bytes(starts) || !reader.text(texts) || !reader.atEnd())
        return false;
    // Rows of values hold a byte each; rows without values are few.
    if (rowCount > (argumentCount > 0 ? quint32(tags.size()) / quint32(argumentCount) : kMaxEmptyRows))
        return false;
    request.hasConfig = hasConfig != 0;
    // The row limit above keeps rows times width within the tags received, and assign() then asks
    // for exact sizes: with 6 tags and 2 arguments, up to 3 rows pass the limit, but only 3 fit.
    return request.values.assign(argumentCount, rowCount, tags, numbers, starts, texts);
}

bool decodeSyntaxResult(const QByteArray &frame, CScriptSyntaxCheckResult &result) {
    QDataStream stream(frame);
    stream.setVersion(kVersion);
    qint32 state = 0, line = 0, column = 0;
    stream >> state >> line >> column >> result.errorMessage;
    // The state is checked as a number, before the cast makes it a State.
    if (stream.status() != QDataStream::Ok || state < CScriptSyntaxCheckResult::Error ||
        state > CScriptSyntaxCheckResult::Valid)
        return false;
    result.state = CScriptSyntaxCheckResult::State(state);
    result.errorLineNumber = line;
    result.errorColumnNumber = column;
    return true;
}

// Appends to results, so that runRows() can gather several frames in one list. Entries read before
// a failure stay there.
bool decodeResults(const QByteArray &frame, std::vector<CScriptResult> &results) {
    CValueReader reader(frame);
    quint32 count = 0;
    if (!reader.number(count))
        return false;
    // A column often repeats its texts: one that equals a recent one shares its characters.
    std::array<QString, 4> recent;
    // The slots are reused in turn: the fifth new text replaces the first.
    std::size_t next = 0;
    for (quint32 i = 0; i < count; ++i) {
        quint8 kind = 0;
        QString text;
        if (!reader.byte(kind) || kind > CScriptResult::OverBudget || !reader.text(text))
            return false;
        const auto same = std::find(recent.begin(), recent.end(), text);
        // Assigning a QString shares its buffer, and the one just read is released.
        if (same != recent.end())
            text = *same;
        else
            recent[next++ % recent.size()] = text;
        results.push_back({CScriptResult::Kind(kind), std::move(text)});
    }
    return reader.atEnd();
}

}  // namespace ScriptEngine
