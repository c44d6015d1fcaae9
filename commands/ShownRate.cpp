/*
 * Finds a unit in which a rate survives the configured decimals, and brings typed numbers back to
 * the unit they are kept in. shownRate formats each candidate and parses it again; keptRate must
 * be given the period shownRate returned, or the typed number is scaled from the wrong unit.
 * Conversions go through seconds per unit, read from the settings at each call.
 */
#include "commands/ShownRate.h"

#include "model/ResourceRate.h"
#include "model/ResourceRateUnit.h"
#include "storage/Currency.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

double converted(double value, int from, int to, const WorkingTimeSettings &settings) {
    const double fromSeconds = secondsPerRateUnit(from, settings);
    const double toSeconds = secondsPerRateUnit(to, settings);
    // A unit without length would divide by zero or turn the rate into zero, so the value passes
    // through. With 3600 and 60 seconds, 25 an hour becomes 25 * 60 / 3600 = 0.41667 a minute.
    if (from == to || fromSeconds <= 0.0 || toSeconds <= 0.0)
        return value;
    return value * toSeconds / fromSeconds;
}

// The number as the configured decimals show it equals the number, but for the last bits.
bool readsAsKept(IConfig *config, double value) {
    bool ok = false;
    const double shown = FormatNumber(config, value).toDouble(&ok);
    // The tolerance is absolute up to 1 and relative above. At two decimals 0.41667 shows as 0.42,
    // is off by 0.0033 and fails.
    return ok && std::abs(shown - value) <= 1e-9 * std::max(1.0, std::abs(value));
}

}  // namespace

ShownRate shownRate(IConfig *config, double value, int period) {
    if (!config || !std::isfinite(value) || readsAsKept(config, value))
        return {value, period};
    const WorkingTimeSettings settings = WorkingTimeSettings::read(config);
    if (secondsPerRateUnit(period, settings) <= 0.0)
        return {value, period};
    for (const int unit : {CResourceRate::PerHour, CResourceRate::PerMinute, CResourceRate::PerDay,
                           CResourceRate::PerWeek, CResourceRate::PerMonth, CResourceRate::PerYear}) {
        if (unit == period || secondsPerRateUnit(unit, settings) <= 0.0)
            continue;
        const double inUnit = converted(value, period, unit, settings);
        if (readsAsKept(config, inUnit))
            return {inUnit, unit};
    }
    return {value, period};
}

double keptRate(IConfig *config, double typed, int shownPeriod, int keptPeriod) {
    return converted(typed, shownPeriod, keptPeriod, WorkingTimeSettings::read(config));
}

double hourlyRate(IConfig *config, double value, int period) {
    return converted(value, period, CResourceRate::PerHour, WorkingTimeSettings::read(config));
}
