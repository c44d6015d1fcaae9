#pragma once
// The detail kinds of the time-phased grids and their display names (translated at display time
// with an empty context; kinds 8 and 10 carry the same text).

#include <QtGlobal>

enum ModelSection : int {
    WorkSection = 0,
    ActualWorkSection = 1,
    CumulativeWorkSection = 2,
    BaselineWorkSection = 3,
    CostSection = 4,
    ActualCostSection = 5,
    OverallocationSection = 6,
    RemainingAvailabilitySection = 7,
    OvertimeWorkSection = 8,
    ActualOvertimeWorkSection = 9,
    PlannedOvertimeShareSection = 10,
};

inline constexpr int ModelSectionCount = 11;

// The untranslated name of a kind; null outside 0..10.
inline const char *modelSectionName(int kind) {
    static const char *const names[ModelSectionCount] = {
        QT_TRANSLATE_NOOP("", "Work"),          QT_TRANSLATE_NOOP("", "Act. Work"),
        QT_TRANSLATE_NOOP("", "Cum. Work"),     QT_TRANSLATE_NOOP("", "Base. Work"),
        QT_TRANSLATE_NOOP("", "Cost"),          QT_TRANSLATE_NOOP("", "Act. Cost"),
        QT_TRANSLATE_NOOP("", "Overalloc."),    QT_TRANSLATE_NOOP("", "Rem. Avail."),
        QT_TRANSLATE_NOOP("", "Overtime Work"), QT_TRANSLATE_NOOP("", "Actual Over.Work"),
        QT_TRANSLATE_NOOP("", "Overtime Work"),
    };
    return kind >= 0 && kind < ModelSectionCount ? names[kind] : nullptr;
}
