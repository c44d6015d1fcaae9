#pragma once
// IETool::ExchangeImpl: the common base of the project XML writer and reader. It holds what one
// run needs (engine, progress delegate, source kind, file flag) and the value encodings shared by
// every element: date-times, times, durations, numbers, booleans and text escaping.
//
// A writer or reader lives for one run; nothing is kept between runs. Not thread-safe: runs on
// the thread that owns the engine.

#include "model/Duration.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

class IRateGroup;
class IResource;
class IScheduleEngine;
namespace plugin {
class IProgressDelegate;
}

namespace IETool {

// Where the XML comes from or goes to: the program's own (or a plug-in's) XML, the spreadsheet
// bridge, or the foreign project file plug-in.
enum ESourceKind : int { SourceXml = 0, SourceSpreadsheet = 1, SourceForeignProject = 2 };

class ExchangeImpl {
public:
    ExchangeImpl(IScheduleEngine *engine, plugin::IProgressDelegate *progress, int sourceKind, bool fromFile);
    virtual ~ExchangeImpl() = default;
    ExchangeImpl(const ExchangeImpl &) = delete;
    ExchangeImpl &operator=(const ExchangeImpl &) = delete;

    // Target or source: a file path when the file flag is set, otherwise the XML text.
    virtual void run(QString &target) = 0;

    // --- value encodings ------------------------------------------------------------------
    // "yyyy-MM-ddThh:mm:ss"; a null or invalid date-time gives the empty text.
    static QByteArray formatDateTime(const QDateTime &value);
    // Exactly "yyyy-MM-ddThh:mm:ss" (Qt::UTC spec, never converted); anything else is null.
    static QDateTime parseDateTime(const QString &text);
    static QByteArray formatTime(const QTime &value);
    static QTime parseTime(const QString &text);
    // "PT%1H%2M%3S" of whole seconds, each part truncated toward zero.
    static QByteArray formatDuration(Duration seconds);
    static Duration parseDuration(const QString &text);
    // The form the writers use, "PT<h>H<m>M<s>S" with unsigned whole numbers (at most 15 digits of
    // hours and of minutes, 11 of seconds), read as parseDuration reads it; null for any other text.
    static std::optional<Duration> parsePlainDuration(QStringView text);
    // Fixed-point with precision decimals, trailing zeros cut; exactly 0 gives "0", and so does a
    // value that is not finite.
    static QByteArray formatNumber(double value, int precision);
    static QByteArray formatBool(bool value) { return value ? QByteArrayLiteral("1") : QByteArrayLiteral("0"); }
    static bool parseBool(const QString &text);
    // "&", quotes, "<" and ">" as the five predefined entities (the ampersand first).
    static QByteArray escapeText(const QString &text);
    // The five predefined entities and decimal or hexadecimal character references replaced by
    // their characters. A reference that names no character is kept as it stands; ok (when
    // given) becomes false then.
    static QString unescapeText(const QString &text, bool *ok = nullptr);

    // The factor that turns a resource rate of that rate format code into a rate per hour:
    // 0 -> 1, 1 -> 0.0167, 2 -> 1, 3 -> 24, 4 -> 168, 5 -> 672, 6 -> 1, 7 -> 8760; other codes 1.
    static double rateFactor(int format);
    // The first rate group of the resource with exactly that name, or null.
    static IRateGroup *findRateGroup(const IResource *resource, const QString &name);

protected:
    // Progress: nothing without a delegate; otherwise the value (truncated) is shown and a cancel
    // request ends the run with "Process is canceled.".
    void reportProgress(double value);
    void reportProgressText(const QString &text);

    IScheduleEngine *m_engine;                // not owned; may be null
    plugin::IProgressDelegate *m_progress;    // not owned; may be null
    int m_sourceKind;
    bool m_fromFile;
};

}  // namespace IETool
