// Feeds arbitrary text to the duration parser. Reading must never throw; a text it accepts must
// format to a text that reads back to the same unit and (within the shown precision) the same
// value, and that value must survive a second round unchanged.

#include "fields/DurationParser.h"
#include "fields/DurationUnits.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2)
        return 0;
    static const EDurationType units[] = {EDurationType::Second, EDurationType::Minute, EDurationType::Hour,
                                          EDurationType::Day,    EDurationType::Week,   EDurationType::Month,
                                          EDurationType::Year};
    const DurationType defaultUnit(units[data[0] % 7]);
    const bool allowNegative = data[1] & 1;
    QLocale::setDefault((data[1] & 2) ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), static_cast<qsizetype>(size - 2));

    const CBaseDurationParser parsed(text, allowNegative, defaultUnit);
    if (!parsed.isValid())
        return 0;
    const std::int64_t limit = 9000LL * secondsPerWorkingDay();
    if (parsed.getValue().value() > limit || parsed.getValue().value() < -limit)
        std::abort();
    if (!allowNegative && parsed.getValue().value() < 0)
        std::abort();

    const QString shown = parsed.toString();
    const CBaseDurationParser back(shown, true, DurationType(EDurationType::None));
    if (!back.isValid() || back.getUnit() != parsed.getUnit() || back.isEstimated() != parsed.isEstimated())
        std::abort();
    // The text keeps durationPrecision() decimals of the unit: the value may move by half a step.
    const double step = secondsPerUnit(parsed.getUnit()) * 0.5 * std::pow(10.0, -durationPrecision());
    const double moved = double(back.getValue().value()) - double(parsed.getValue().value());
    if (moved > step + 1.0 || moved < -(step + 1.0))
        std::abort();
    // After one round the value is stable: its text reads back to exactly the same value. (The
    // first text may differ from the second: a tiny value shows as "0.00", zero as "0".)
    const CBaseDurationParser again(back.toString(), true, DurationType(EDurationType::None));
    if (!again.isValid() || again.getValue() != back.getValue() || again.getUnit() != back.getUnit())
        std::abort();
    return 0;
}
