/*
 * Turns a cost rate given per time unit into a cost per second of work. read supplies the
 * working-time settings, secondsPerRateUnit measures the unit with them, and ratePerSecond divides
 * the chosen rate by that length.
 */
#include "model/ResourceRateUnit.h"

#include "storage/IConfig.h"

WorkingTimeSettings WorkingTimeSettings::read(IConfig *config) {
    WorkingTimeSettings settings;
    if (!config)
        return settings;
    // The struct's own default is the fallback for each absent property. Text that is no number
    // becomes 0 in toInt, and units built on it then have no length.
    settings.hoursPerDay = config->GetProperty(QStringLiteral("@hours_per_day"), settings.hoursPerDay).toInt();
    settings.hoursPerWeek = config->GetProperty(QStringLiteral("@hours_per_week"), settings.hoursPerWeek).toInt();
    settings.daysPerMonth = config->GetProperty(QStringLiteral("@days_per_month"), settings.daysPerMonth).toInt();
    return settings;
}

double secondsPerRateUnit(int period, const WorkingTimeSettings &settings) {
    switch (period) {
    case CResourceRate::PerMinute:
        return 60.0;
    case CResourceRate::PerHour:
        return 3600.0;
    case CResourceRate::PerDay:
        return settings.hoursPerDay * 3600.0;
    case CResourceRate::PerWeek:
        return settings.hoursPerWeek * 3600.0;
    case CResourceRate::PerMonth:
        return double(settings.daysPerMonth) * settings.hoursPerDay * 3600.0;
    case CResourceRate::PerYear:
        // 43200 is 12 months times 3600 seconds, so the defaults give 20 * 8 * 43200 = 6912000.
        return double(settings.daysPerMonth) * settings.hoursPerDay * 43200.0;
    default:
        return 0.0;
    }
}

double ratePerSecond(bool overtime, const CResourceRate &rate, const WorkingTimeSettings &settings) {
    const double seconds = secondsPerRateUnit(rate.Period, settings);
    // Keeps the division from a zero or negative length.
    if (seconds <= 0.0)
        return 0.0;
    return (overtime ? rate.OvertimeRate : rate.StandardRate) / seconds;
}
