// The value encodings of project XML and the progress reports of a run.

#include "pluginhost/ExchangeImpl.h"

#include "pluginhost/IProgressDelegate.h"

#include "model/IRateGroup.h"
#include "model/IResource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace IETool {

ExchangeImpl::ExchangeImpl(IScheduleEngine *engine, plugin::IProgressDelegate *progress, int sourceKind, bool fromFile)
    : m_engine(engine), m_progress(progress), m_sourceKind(sourceKind), m_fromFile(fromFile) {}

// No zone or offset is written and milliseconds are dropped; the date and time go out as the value
// itself shows them.
QByteArray ExchangeImpl::formatDateTime(const QDateTime &value) {
    if (!value.isValid())
        return {};
    return value.date().toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + 'T' +
           value.time().toString(QStringLiteral("hh:mm:ss")).toLatin1();
}

QDateTime ExchangeImpl::parseDateTime(const QString &text) {
    // Date and time are read apart, so no local-time rule (a daylight-saving gap) can move them.
    if (text.size() != 19 || text.at(10) != QLatin1Char('T'))
        return {};
    // The usual form, plain digits in place, is read without the format parser (an import reads
    // two dates a task); anything else takes the parser's way.
    const auto digits = [&text](int at, int count) {
        // Reads count ASCII digits from at; -1 marks any other character and cannot be mistaken
        // for a value, since a run of digits is never negative.
        int value = 0;
        for (int i = at; i < at + count; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + int(c - u'0');
        }
        return value;
    };
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    const int hour = digits(11, 2), minute = digits(14, 2), second = digits(17, 2);
    // Year 0 and any stray character fall through to the format parser. A month or day of 0 passes
    // here and is refused by the validity check below.
    if (year > 0 && month >= 0 && day >= 0 && hour >= 0 && minute >= 0 && second >= 0 && text.at(4) == QLatin1Char('-') &&
        text.at(7) == QLatin1Char('-') && text.at(13) == QLatin1Char(':') && text.at(16) == QLatin1Char(':')) {
        const QDate date(year, month, day);
        const QTime time(hour, minute, second);
        // Well-formed digits that name no real date or time, such as month 13 or hour 25, end here
        // as null without trying the parser.
        if (!date.isValid() || !time.isValid())
            return {};
        return QDateTime(date, time, Qt::UTC);
    }
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = parseTime(text.mid(11));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

QByteArray ExchangeImpl::formatTime(const QTime &value) {
    return value.isValid() ? value.toString(QStringLiteral("hh:mm:ss")).toLatin1() : QByteArray();
}

// The shape is checked here and the ranges by Qt: "24:00:00" passes the digit test but still comes
// back as an invalid time.
QTime ExchangeImpl::parseTime(const QString &text) {
    // Qt's "hh" accepts a sign or a single digit; the format is two digits each.
    if (text.size() != 8 || text.at(2) != QLatin1Char(':') || text.at(5) != QLatin1Char(':'))
        return {};
    for (int i : {0, 1, 3, 4, 6, 7}) {
        // isDigit also accepts digits of other scripts, so the second test narrows it to ASCII.
        if (!text.at(i).isDigit() || text.at(i).unicode() > '9')
            return {};
    }
    return QTime::fromString(text, QStringLiteral("hh:mm:ss"));
}

// Hours are not folded into days: 90061 seconds give "PT25H1M1S". A negative duration carries the
// sign in each non-zero part, so -90 gives "PT0H-1M-30S", which parseDuration adds back up to -90.
QByteArray ExchangeImpl::formatDuration(Duration seconds) {
    const std::int64_t s = seconds.value();
    return "PT" + QByteArray::number(qlonglong(s / 3600)) + 'H' + QByteArray::number(qlonglong((s % 3600) / 60)) +
           'M' + QByteArray::number(qlonglong(s % 60)) + 'S';
}

namespace {

// Text that is not wholly a number, is empty or exceeds 64 bits counts as 0, so one bad part does
// not spoil the others.
std::int64_t partValue(const QString &text) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    return ok ? value : 0;
}

// Parts of a hostile file cannot overflow: they are held well inside 64 bits.
std::int64_t clampedPart(std::int64_t v) {
    // The bound of 2^40 hours is about 4e15 seconds, far below the 64-bit limit of about 9.2e18,
    // so the products and sums in the callers stay in range.
    return std::clamp<std::int64_t>(v, -(std::int64_t(1) << 40), std::int64_t(1) << 40);
}

}  // namespace

std::optional<Duration> ExchangeImpl::parsePlainDuration(QStringView text) {
    const char16_t *at = text.utf16();
    const char16_t *const end = at + text.size();
    // Eight characters is the shortest full form, "PT0H0M0S".
    if (end - at < 8 || at[0] != u'P' || at[1] != u'T')
        return std::nullopt;
    at += 2;
    // Digits up to the unit letter, at least one and at most limit of them.
    const auto part = [&at, end](char16_t unit, int limit) -> std::optional<std::int64_t> {
        std::int64_t value = 0;
        int digits = 0;
        for (; at != end && *at >= u'0' && *at <= u'9'; ++at, ++digits) {
            // The limit is tested before the digit is added, so value stays below 10^15 and cannot
            // overflow.
            if (digits == limit)
                return std::nullopt;
            value = value * 10 + (*at - u'0');
        }
        if (digits == 0 || at == end || *at != unit)
            return std::nullopt;
        ++at;
        return value;
    };
    // The three calls share the cursor at, so their order matters; each part is read only if the
    // one before it succeeded, and text left after the "S" refuses the whole.
    const std::optional<std::int64_t> hours = part(u'H', 15);
    const std::optional<std::int64_t> minutes = hours ? part(u'M', 15) : std::nullopt;
    const std::optional<std::int64_t> seconds = minutes ? part(u'S', 11) : std::nullopt;
    if (!seconds || at != end)
        return std::nullopt;
    // Seconds need no clamp: 11 digits stay below 2^40, so the result equals what parseDuration
    // would compute.
    return Duration(clampedPart(*hours) * 3600 + clampedPart(*minutes) * 60 + *seconds);
}

// Tries the strict form first, then a tolerant search for the unit letters, which takes signs,
// fractions of seconds and some absent parts.
Duration ExchangeImpl::parseDuration(const QString &text) {
    if (const std::optional<Duration> plain = parsePlainDuration(text))
        return *plain;
    QString rest = text;
    const int pt = rest.indexOf(QLatin1String("PT"));
    if (pt >= 0)
        rest.remove(pt, 2);
    // An absent letter gives -1, which the arithmetic below relies on: "PT90M" becomes "90M" with
    // h = -1 and m = 2, so minutes are the two characters from 0, "90", and the result is 5400
    // seconds.
    const int h = rest.indexOf(QLatin1Char('H'));
    const int m = rest.indexOf(QLatin1Char('M'));
    const int s = rest.indexOf(QLatin1Char('S'));
    const std::int64_t hours = h >= 0 ? partValue(rest.left(h)) : 0;
    const std::int64_t minutes = m > h ? partValue(rest.mid(h + 1, m - h - 1)) : 0;
    std::int64_t seconds = 0;
    if (s > m) {
        // Seconds may carry a fraction ("0.5S"); whole seconds are kept.
        bool ok = false;
        const double value = rest.mid(m + 1, s - m - 1).toDouble(&ok);
        // Casting a double outside the integer range is undefined, so infinities, NaN and sizes
        // from 1e12 up become 0 before the cast. The cast drops the fraction: "1.5" gives 1.
        seconds = ok && std::isfinite(value) && std::fabs(value) < 1e12 ? std::int64_t(value) : 0;
    }
    return Duration(clampedPart(hours) * 3600 + clampedPart(minutes) * 60 + clampedPart(seconds));
}

QByteArray ExchangeImpl::formatNumber(double value, int precision) {
    // No number is written that the reader refuses: a value without a finite size ("inf", "nan",
    // which a damaged document may hold) is written as 0.
    if (value == 0 || !std::isfinite(value))
        return QByteArrayLiteral("0");
    QByteArray text = QByteArray::number(value, 'f', precision);
    // Without decimals there is no point to stop at, and cutting zeros would turn "100" into "1".
    if (precision <= 0)
        return text;
    const int point = text.indexOf('.');
    if (point < 0)
        return text;
    // With precision 2, 12.5 is first "12.50" and ends as "12.5". The loop never passes the point,
    // so zeros of the whole part stay.
    int end = text.size();
    while (end > point + 1 && text.at(end - 1) == '0')
        --end;
    if (end == point + 1) {
        // Every decimal is zero: cut before the point, unless nothing non-zero is left at all.
        bool anyDigit = false;
        for (int i = 0; i < point; ++i)
            anyDigit |= text.at(i) >= '1' && text.at(i) <= '9';
        // 12 at precision 2 goes from "12.00" to "12", but 0.001 rounds to "0.00" and is returned
        // uncut.
        return anyDigit ? text.left(point) : text;
    }
    return text.left(end);
}

bool ExchangeImpl::parseBool(const QString &text) {
    if (text.isEmpty())
        return false;
    // A leading ASCII digit means the whole text must be a number: "2" is true, "0" and "1x" are
    // false. Otherwise only the exact lower-case word counts, so "True" is false.
    if (text.at(0).isDigit() && text.at(0).unicode() <= '9') {
        bool ok = false;
        const qulonglong value = text.toULongLong(&ok, 10);
        return ok && value != 0;
    }
    return text == QLatin1String("true");
}

QByteArray ExchangeImpl::escapeText(const QString &text) {
    // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so comparing single bytes cannot
    // hit the middle of a character.
    QByteArray bytes = text.toUtf8();
    if (!bytes.contains('&') && !bytes.contains('"') && !bytes.contains('\'') && !bytes.contains('<') &&
        !bytes.contains('>'))
        return bytes;
    QByteArray out;
    out.reserve(bytes.size() + 16);
    // One pass over the source means the "&" of an entity just written is not escaped again.
    for (char c : bytes) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// Works in one pass and does not scan its output again, so "&amp;lt;" becomes "&lt;" and not "<".
QString ExchangeImpl::unescapeText(const QString &text, bool *ok) {
    if (ok)
        *ok = true;
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // The text up to the next "&" goes over in one piece.
        const qsizetype amp = text.indexOf(QLatin1Char('&'), i);
        const qsizetype runEnd = amp < 0 ? text.size() : amp;
        out += QStringView(text).mid(i, runEnd - i);
        i = runEnd;
        if (i >= text.size())
            break;
        const QChar c = text.at(i);
        // A reference is at most 12 characters long: the search for its ";" stops there, so
        // a text of many "&" costs no more than its length.
        const qsizetype semi = QStringView(text).mid(i + 1, 12).indexOf(QLatin1Char(';'));
        const qsizetype semiAt = semi < 0 ? -1 : i + 1 + semi;
        // No ";" within reach: only the "&" is copied, and reading resumes right after it, so a
        // real reference that follows closely is still found.
        if (semiAt < 0) {
            if (ok)
                *ok = false;
            out += c;
            ++i;
            continue;
        }
        const QStringView name = QStringView(text).mid(i + 1, semiAt - i - 1);
        // 0 stands for "no character" until a name or number is recognised, which is why a
        // reference to character 0 is refused as well.
        char32_t code = 0;
        if (name == u"amp") code = '&';
        else if (name == u"lt") code = '<';
        else if (name == u"gt") code = '>';
        else if (name == u"quot") code = '"';
        else if (name == u"apos") code = '\'';
        else if (name.startsWith(u'#') && name.size() > 1) {
            // Decimal and hexadecimal forms meet here: "&#65;" and "&#x41;" both give "A".
            bool valid = false;
            const uint value = (name.at(1) == u'x' || name.at(1) == u'X') ? name.mid(2).toUInt(&valid, 16)
                                                                            : name.mid(1).toUInt(&valid, 10);
            // Surrogate values are no characters by themselves, and 0x10FFFF is the last Unicode
            // code point.
            const bool character = valid && value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
            code = character ? char32_t(value) : 0;
        }
        if (code == 0) {
            if (ok)
                *ok = false;
            out += c;
            ++i;
            continue;
        }
        // Characters above 0xFFFF take two UTF-16 units: 0x1F600 becomes 0xD83D and 0xDE00.
        if (QChar::requiresSurrogates(code)) {
            out += QChar(QChar::highSurrogate(code));
            out += QChar(QChar::lowSurrogate(code));
        } else {
            out += QChar(char16_t(code));
        }
        i = semiAt + 1;
    }
    return out;
}

// The cancel request is polled after the value is set and leaves by exception, so a caller must be
// ready to be unwound at each report. Without a delegate a run cannot be cancelled here.
void ExchangeImpl::reportProgress(double value) {
    if (!m_progress)
        return;
    m_progress->setValue(static_cast<int>(value));
    if (m_progress->wasCanceled())
        throw std::runtime_error("Process is canceled.");
}

// Unlike reportProgress, this does not look for a cancel request and does not throw for one.
void ExchangeImpl::reportProgressText(const QString &text) {
    if (m_progress)
        m_progress->setText(CPluginString(text.toUtf8().constData()));
}

double ExchangeImpl::rateFactor(int format) {
    static const double factors[] = {1, 0.0167, 1, 24, 168, 672, 1, 8760};
    // The bound 7 is the last index of the table, so the two must change together.
    return format >= 0 && format <= 7 ? factors[format] : 1;
}

// Names are compared with case, and the first match wins where names repeat. The resource must not
// be null.
IRateGroup *ExchangeImpl::findRateGroup(const IResource *resource, const QString &name) {
    for (IRateGroup *group : resource->GetRateGroups())
        if (group->GetName() == name)
            return group;
    return nullptr;
}

}  // namespace IETool
