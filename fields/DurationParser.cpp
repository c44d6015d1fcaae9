/*
 * Reads a typed duration into whole seconds plus a display unit, and writes such a pair back as
 * text or into a task. Parsing cuts the text after its last digit, reads the left part as a
 * number, looks up the cleaned right part in the shared word table and scales by the seconds per
 * unit. A refusal is only recorded in a flag, which the output methods check before anything else.
 */
#include "fields/DurationParser.h"

#include "fields/DurationUnits.h"
#include "model/TaskErrors.h"
#include "model/ITask.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace {

// A number in the user's locale, else with "." as the decimal point. Group separators are
// refused, so "1.5" in a locale whose decimal point is "," reads as one and a half, not 15.
bool readNumber(const QString &text, double &number) {
    bool ok = false;
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    number = locale.toDouble(text, &ok);
    if (!ok) {
        QLocale c = QLocale::c();
        c.setNumberOptions(c.numberOptions() | QLocale::RejectGroupSeparator);
        number = c.toDouble(text, &ok);
    }
    return ok && std::isfinite(number);
}

}  // namespace

CBaseDurationParser::CBaseDurationParser(const ITask *task, bool allowNegative)
    : m_unit(task->GetDurationFormat()), m_value(task->GetDuration()), m_allowNegative(allowNegative),
      m_estimated(task->IsEstimated()) {
    durationUnitWords();
}

CBaseDurationParser::CBaseDurationParser(Duration value, DurationType unit, bool allowNegative)
    : m_unit(unit), m_value(value), m_allowNegative(allowNegative) {
    durationUnitWords();
    // Weeks are left out of this choice, so with the default settings 6 working days show as days.
    if (unit.value() == EDurationType::None)
        m_unit = chooseDurationUnit(value, false);
}

CBaseDurationParser::CBaseDurationParser(const QString &text, bool allowNegative, DurationType defaultUnit)
    : m_allowNegative(allowNegative), m_defaultUnit(defaultUnit) {
    durationUnitWords();
    parse(text);
}

bool CBaseDurationParser::parse(const QString &text) {
    // The default unit is not reset here, so an earlier unit word still applies to a later bare
    // number: after "5h", the text "3" reads as 3 hours.
    m_unit = DurationType(EDurationType::Day);
    m_value = Duration(0);
    // Blanks alone do not count as empty: they are removed below and the missing number is
    // refused.
    if (text.isEmpty()) {
        m_valid = true;
        m_estimated = true;
        m_cleared = true;
        return true;
    }
    m_valid = false;
    m_estimated = false;
    m_cleared = false;

    QString folded = text.toLower();
    folded.remove(QChar(0x0020));
    folded.remove(QChar(0x00A0));
    if (folded.contains(QLatin1Char('?')))
        m_estimated = true;

    // The number ends at the last digit: "1.5days" splits into "1.5" and "days". Without a digit
    // split reaches 0, and the empty number is refused.
    qsizetype split = folded.size();
    while (split > 0 && !(folded.at(split - 1) >= QLatin1Char('0') && folded.at(split - 1) <= QLatin1Char('9')))
        --split;

    double number = 0.0;
    if (!readNumber(folded.left(split), number))
        return false;
    if (number < 0.0 && !m_allowNegative)
        return false;

    // Punctuation is stripped, so "3hr(s)?" leaves "hrs", which is a listed word.
    QString word = folded.mid(split);
    word.remove(QLocale().decimalPoint());
    for (const QChar c : {QLatin1Char('.'), QLatin1Char(','), QLatin1Char('('), QLatin1Char(')'), QLatin1Char('?')})
        word.remove(c);
    if (word.isEmpty()) {
        m_unit = m_defaultUnit;
    } else {
        const auto &words = durationUnitWords();
        const auto found = words.constFind(word);
        if (found == words.constEnd())
            return false;
        m_unit = m_defaultUnit = found.value();
    }

    // Rounded and limited in floating point, so no product can overflow the conversion.
    const double limit = 9000.0 * double(secondsPerWorkingDay());
    // With an 8-hour day, 1.5 days give 43200 seconds, and 10000 days are held at 9000 * 28800 =
    // 259200000.
    double seconds = std::floor(number * double(secondsPerUnit(m_unit)) + 0.5);
    if (std::fabs(seconds) > limit)
        seconds = std::copysign(limit, number);
    m_value = Duration(static_cast<std::int64_t>(seconds));
    m_valid = true;
    return true;
}

void CBaseDurationParser::checkValid() const {
    throwLogicErrorIf(!m_valid, QCoreApplication::translate("CBaseDurationParser", "Incorrect duration format"));
}

QString CBaseDurationParser::toString(bool numberOnly) const {
    checkValid();
    QString text = formatDurationNumber(m_value, secondsPerUnit(m_unit));
    if (numberOnly)
        return text;
    text += durationUnitSuffix(m_unit);
    if (m_estimated)
        text += QLatin1Char('?');
    return text;
}

void CBaseDurationParser::applyTo(ITask *task) const {
    // Checked before the first setter, so a refused text leaves the task untouched.
    checkValid();
    if (!task->IsSummary())
        task->SetDuration(m_value, true);
    task->SetDurationFormat(m_unit);
    task->SetEstimated(m_estimated);
    if (m_cleared) {
        task->SetMilestone(false);
        task->UnassignAllResources();
    }
}
