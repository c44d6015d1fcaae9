#pragma once
// Converting a rate per minute, hour, day, week, month or year (CResourceRate::Period) into a rate
// per second of work, with the project's working-time settings.

#include "model/ResourceRate.h"

class IConfig;

struct WorkingTimeSettings {
    int hoursPerDay = 8;     // "@hours_per_day"
    int hoursPerWeek = 40;   // "@hours_per_week"
    int daysPerMonth = 20;   // "@days_per_month"; a year is 12 months

    // The settings as the configuration holds them; the defaults without a configuration.
    static WorkingTimeSettings read(IConfig *config);
};

// Seconds of work in one rate unit (60 for a rate per minute, 3600 per hour, ...); 0 for an
// unknown unit or a setting of 0.
double secondsPerRateUnit(int period, const WorkingTimeSettings &settings);

// The standard (overtime false) or overtime rate of the record per second of work; 0 when the
// unit has no length.
double ratePerSecond(bool overtime, const CResourceRate &rate, const WorkingTimeSettings &settings);
