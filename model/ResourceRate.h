#pragma once
// CResourceRate: one cost rate of a rate group (a row of Resource_Rates). A rate whose two dates
// are both null is its group's default rate; any other rate is a dated rate. The group a rate
// belongs to is the group that holds the record.

#include "model/DBOID.h"

#include <QDateTime>

#include <cstdint>

class CResourceRate {
public:
    // Rate units (Period).
    enum : std::int32_t { PerMinute = 1, PerHour = 2, PerDay = 3, PerWeek = 4, PerMonth = 5, PerYear = 6 };

    CResourceRate() = default;
    CResourceRate(DBOID id, std::int32_t currency, double standardRate, double overtimeRate, double costPerUse,
                  std::int32_t period, const QDateTime &startDate, const QDateTime &finishDate)
        : ID(id), Currency(currency), StandardRate(standardRate), OvertimeRate(overtimeRate),
          CostPerUse(costPerUse), Period(period), StartDate(startDate), FinishDate(finishDate) {}

    // True for a default rate: neither date is set.
    bool isDefaultRate() const { return StartDate.isNull() && FinishDate.isNull(); }

    friend bool operator==(const CResourceRate &, const CResourceRate &) = default;

    DBOID ID;                       // Resource_Rates.ID
    std::int32_t Currency = 1;      // Currency, carried through unchanged
    double StandardRate = 0.0;      // Standard_Rate
    double OvertimeRate = 0.0;      // Overtime_Rate
    double CostPerUse = 0.0;        // Cost_Per_Use
    std::int32_t Period = PerHour;  // Period: the rate unit
    QDateTime StartDate;            // Start_Date: effective from; null when open
    QDateTime FinishDate;           // Finish_Date: effective to; null when open
};
