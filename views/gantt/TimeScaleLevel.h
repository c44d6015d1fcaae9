#pragma once
// The zoom levels of the time-scaled charts: each level has an upper (major) and a lower (minor)
// tier and a width in pixels per minor unit. A span of s seconds is s x minorUnitWidth /
// minor.unitSeconds pixels long.

#include "ui/TimeScale.h"

#include <QString>

#include <vector>

struct TimeScaleTier {
    int unitSeconds = 0;          // step code of one cell (ui/TimeScale.h)
    QString format;               // QDateTime::toString format of a cell's start
    bool firstLetterOnly = false; // show only the first character of the text
};

struct TimeScaleLevel {
    TimeScaleTier major;          // upper tier
    TimeScaleTier minor;          // lower tier
    double minorUnitWidth = 24.0; // pixels per minor unit
};

// Level 0: days over hours; 1: weeks over day initials; 2: months over weeks; 24 px per unit.
inline std::vector<TimeScaleLevel> defaultTimeScaleLevels() {
    std::vector<TimeScaleLevel> levels(3);
    levels[0] = {{TimeScaleStep::Day, QStringLiteral("dd"), false}, {TimeScaleStep::Hour, QStringLiteral("hh"), false}, 24.0};
    levels[1] = {{TimeScaleStep::Week, QStringLiteral("d, MMM, yy"), false},
                 {TimeScaleStep::Day, QStringLiteral("dddd"), true},
                 24.0};
    levels[2] = {{TimeScaleStep::Month, QStringLiteral("MMM, yy"), false},
                 {TimeScaleStep::Week, QStringLiteral("d"), false},
                 24.0};
    return levels;
}

// What a Gantt scene reads of its chart view.
class IGanttChartViewInfo {
public:
    virtual ~IGanttChartViewInfo() = default;
    // The level at the view's zoom index.
    virtual const TimeScaleLevel &currentTimeScaleLevel() const = 0;
    // Height of the time-scale header band.
    virtual int timeScaleHeight() const = 0;
    // The link pen of the view's chart style.
    virtual const class QPen &chartLinkPen() const = 0;
};
