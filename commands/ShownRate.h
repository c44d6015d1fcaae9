#pragma once
// The unit a rate is shown in. A rate is kept in the unit of its cost rate row (CResourceRate's
// Period, one for both rates of the row); shown in that unit with the configured decimals, a rate
// kept from another unit may read rounded (25 an hour kept per minute reads 0.42, that is 25.20 an
// hour). Such a rate is shown in the unit in which its number reads as kept, and a number typed
// over it is read in the unit it was shown in.

class IConfig;

struct ShownRate {
    double value = 0.0;
    int period = 2;  // CResourceRate::Period of the unit shown
};

// The rate kept per the period as shown: in that period when its number reads as kept there with
// the configured decimals ("@duration_precision"); otherwise in the first unit of hour, minute,
// day, week, month and year in which it does; otherwise in the period.
ShownRate shownRate(IConfig *config, double value, int period);

// A number typed in the unit shownPeriod, kept per keptPeriod.
double keptRate(IConfig *config, double typed, int shownPeriod, int keptPeriod);

// A rate of the period per hour of work, for comparing rates kept in different units; the value
// itself for a unit without length.
double hourlyRate(IConfig *config, double value, int period);
