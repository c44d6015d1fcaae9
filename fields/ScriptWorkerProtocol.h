#pragma once
// What the program and its formula worker process say to each other over the worker's standard
// input and output. Every message is a frame: a 32-bit length, then that many bytes (a
// QDataStream for syntax checks; plain values for evaluations, see the encoders). A request asks for a syntax check of one text or for one formula evaluated over
// rows of field values; the worker answers an evaluation in one or more frames of results, in row
// order, so that the program keeps what it received when the worker dies half-way. The answer
// ends early with the first row over budget.

#include "fields/ScriptEngine.h"
#include "fields/ScriptResult.h"
#include "fields/ScriptRowValues.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

namespace ScriptEngine {

// A field reference of a formula as the worker needs it: where it stands in the text and which
// argument holds its value.
struct CScriptArgumentRef {
    int position = 0;
    int length = 0;
    int argument = 0;
};

struct CScriptEvaluateRequest {
    QString text;                         // the formula as typed
    QList<CScriptArgumentRef> references; // in ascending position
    bool hasConfig = false;               // the natives that need a document see one
    QString dateTimeFormat;               // its "date_time_format"
    CScriptRowValues values;              // a row of arguments a row to evaluate

    int argumentCount() const { return values.width(); }
    std::size_t rows() const { return values.rows(); }
};

enum class ScriptRequestKind : quint8 { CheckSyntax = 1, Evaluate = 2 };

QByteArray encodeSyntaxRequest(const QString &text);
QByteArray encodeEvaluateRequest(const CScriptEvaluateRequest &request, std::size_t first, std::size_t count);
QByteArray encodeSyntaxResult(const CScriptSyntaxCheckResult &result);
QByteArray encodeResults(const std::vector<CScriptResult> &results);

// Decoding answers false for a malformed frame.
bool decodeRequestKind(const QByteArray &frame, ScriptRequestKind &kind);
bool decodeSyntaxRequest(const QByteArray &frame, QString &text);
bool decodeEvaluateRequest(const QByteArray &frame, CScriptEvaluateRequest &request);
bool decodeSyntaxResult(const QByteArray &frame, CScriptSyntaxCheckResult &result);
bool decodeResults(const QByteArray &frame, std::vector<CScriptResult> &results);

// A frame's bytes with its length in front, and that length alone.
QByteArray framed(const QByteArray &payload);
QByteArray frameHeader(qsizetype payloadSize);
// The length a frame's first four bytes give.
quint32 frameLength(const unsigned char (&header)[4]);

}  // namespace ScriptEngine
