/*
 * Answers the date and conversion functions that formulas call by name. A script closure hands
 * over the name and its arguments object; the values are read as whole numbers or dates by the
 * engine's shared helpers and the answer goes back as a script value. Unsuitable arguments give
 * undefined, or false for CDate, instead of an exception. Date formats come from the engine's
 * currentConfig, so that has to be set before the formula runs.
 */
#include "fields/ScriptEngineNatives.h"

#include "fields/DurationParser.h"
#include "fields/ScriptEngine.h"

#include <QJSEngine>

#include <array>

namespace ScriptEngine {
namespace {

// Patterns of the date format codes 1..19 of ProjDateConv.
const std::array<const char *, 20> kDatePatterns = {
    "",           "MM.dd.yy hh:mm AP", "MM.dd.yy",         "MM.dd.yyyy",   "MMMM dd,yyyy hh:mm AP",
    "MMMM dd,yyyy", "MMM dd hh:mm AP", "MMM dd, yyyy hh:mm AP", "MMMM dd", "MMM dd",
    "ddd MM.dd.yy hh:mm AP", "ddd MM.dd.yy", "ddd MMM dd, yyyy", "ddd hh:mm AP", "MM.dd",
    "dd",         "hh:mm AP",          "ddd MMM dd",       "ddd MM.dd",    "ddd dd"};

QJSValue undefinedValue() { return QJSValue(QJSValue::UndefinedValue); }

// Text of a duration in whole seconds; a null unitValue means that the script gave no unit. Codes
// 1 to 14 select a unit, 201 to 214 the same units marked as estimated, and other codes leave unit
// 0.
QJSValue durationText(const QJSValue &seconds, const QJSValue *unitValue) {
    int value = 0;
    if (!scriptValueToInt(seconds, value))
        return undefinedValue();
    int unit = 0;
    bool estimated = false;
    int code = 0;
    if (unitValue && scriptValueToInt(*unitValue, code)) {
        if (code >= 1 && code <= 14)
            unit = code;
        else if (code >= 201 && code <= 214) {
            // Code 203 gives unit 3, estimated.
            unit = code - 200;
            estimated = true;
        }
    }
    CBaseDurationParser parser(Duration(value), DurationType(static_cast<EDurationType>(unit)), true);
    parser.setEstimated(estimated);
    return QJSValue(parser.toString());
}

}  // namespace

// The two functions with an optional second argument come first; the others share the checks for
// exactly one argument and, after Hex and CDate, for a readable date.
QJSValue CKvtScriptNatives::call(const QString &name, const QJSValue &arguments) {
    const int count = arguments.property(QStringLiteral("length")).toInt();
    const QJSValue first = arguments.property(0);
    const QJSValue second = arguments.property(1);
    if (name == QLatin1String("ProjDurConv")) {
        if (count < 1 || count > 2)
            return undefinedValue();
        return durationText(first, count == 2 ? &second : nullptr);
    }
    if (name == QLatin1String("ProjDateConv")) {
        // Without a configuration even an explicit format code gives undefined.
        if (count < 1 || count > 2 || !m_engine.currentConfig)
            return undefinedValue();
        QDateTime date;
        if (!scriptValueToDateTime(first, m_engine, date))
            return undefinedValue();
        int code = 0;
        // An unreadable code counts as 0, the configuration's format, whereas a number out of
        // range is refused below.
        if (count == 2 && !scriptValueToInt(second, code))
            code = 0;
        // Keeps the index inside the 20 patterns.
        if (code < 0 || code > 19)
            return undefinedValue();
        // Code 3 selects "MM.dd.yyyy", so 5 March 2024 becomes 03.05.2024. The empty pattern in
        // slot 0 is not used, as code 0 takes the other branch.
        const QString pattern =
            code == 0 ? configDateTimeFormat(m_engine.currentConfig) : QString::fromLatin1(kDatePatterns[code]);
        return pattern.isEmpty() ? undefinedValue() : QJSValue(date.toString(pattern));
    }
    if (count != 1)
        return name == QLatin1String("CDate") ? QJSValue(false) : undefinedValue();
    if (name == QLatin1String("Hex")) {
        int value = 0;
        return scriptValueToInt(first, value) ? QJSValue(QString::number(value, 16)) : undefinedValue();
    }
    QDateTime date;
    if (name == QLatin1String("CDate")) {
        // CDate turns its argument into text before reading it; the functions below pass the value
        // itself.
        if (!scriptValueToDateTime(QJSValue(first.toString()), m_engine, date))
            return QJSValue(false);
        return m_engine.jsEngine().toScriptValue(date);
    }
    if (!scriptValueToDateTime(first, m_engine, date))
        return undefinedValue();
    if (name == QLatin1String("DateValue")) {
        const QString pattern =
            m_engine.currentConfig ? configDateTimeFormat(m_engine.currentConfig) : QString();
        return QJSValue(pattern.isEmpty() ? date.toString(Qt::TextDate) : date.toString(pattern));
    }
    if (name == QLatin1String("Day"))
        return QJSValue(date.date().day());
    if (name == QLatin1String("Hour"))
        return QJSValue(date.time().hour());
    if (name == QLatin1String("Minute"))
        return QJSValue(date.time().minute());
    if (name == QLatin1String("Second"))
        return QJSValue(date.time().second());
    if (name == QLatin1String("Month"))
        return QJSValue(date.date().month());
    // Qt counts from 1 for Monday to 7 for Sunday, unlike the script getDay(), where Sunday is 0.
    if (name == QLatin1String("Weekday"))
        return QJSValue(date.date().dayOfWeek());
    if (name == QLatin1String("Year"))
        return QJSValue(date.date().year());
    return undefinedValue();
}

}  // namespace ScriptEngine
