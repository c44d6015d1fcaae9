#pragma once
// CBaseDurationParser: a duration value with its display unit, read from and written to text.
//
// A text reads as a number followed by an optional unit word ("1.5 days", "5d", "3 Hr(s)?"), a
// trailing or embedded "?" marking the value estimated; an empty text is the cleared duration
// (0 days, estimated). Reading never throws: a refused text leaves isValid() false, and the first
// checkValid(), toString() or applyTo() on it throws "Incorrect duration format". Values are
// rounded to whole seconds (halves upward) and held within 9000 working days either way.
//
// A plain copyable value; it owns nothing and keeps no state outside itself.

#include "model/Duration.h"

#include <QString>

class ITask;

class CBaseDurationParser {
public:
    // The task's duration, display unit and estimated mark.
    CBaseDurationParser(const ITask *task, bool allowNegative);
    // A value in a unit; unit 0 picks a unit from the magnitude (no weeks).
    CBaseDurationParser(Duration value, DurationType unit, bool allowNegative);
    // Reads text; a text without a unit word takes defaultUnit.
    CBaseDurationParser(const QString &text, bool allowNegative, DurationType defaultUnit);

    // Reads text into this object and answers isValid(). After a unit word the default unit
    // follows that word.
    bool parse(const QString &text);

    bool isValid() const { return m_valid; }
    Duration getValue() const { return m_value; }
    DurationType getUnit() const { return m_unit; }
    bool isEstimated() const { return m_estimated; }
    void setEstimated(bool estimated) { m_estimated = estimated; }
    bool isCleared() const { return m_cleared; }
    DurationType getDefaultUnit() const { return m_defaultUnit; }

    // Throws std::logic_error "Incorrect duration format" after a refused text.
    void checkValid() const;
    // '3 Day(s)', '2.5 Hr(s)?', '10 EDay(s)'; with numberOnly just the number ("3").
    QString toString(bool numberOnly = false) const;
    // Writes the duration (unless the task is a summary), the display unit and the estimated mark
    // through the task's setters; a cleared duration also drops the milestone mark and every
    // resource assignment. Passes on the setters' refusals.
    void applyTo(ITask *task) const;

private:
    DurationType m_unit{EDurationType::Day};  // unit the value is shown in
    Duration m_value{0};                      // seconds
    bool m_allowNegative = false;             // a negative number in a text is accepted
    bool m_valid = true;                      // false only after a refused text
    bool m_estimated = false;                 // shown as a trailing "?"
    bool m_cleared = false;                   // the text read was empty
    DurationType m_defaultUnit{EDurationType::None};  // unit of a text without a unit word
};
