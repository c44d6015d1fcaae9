/*
 * Serves the graph's cells on demand from two stores: a units profile, rebuilt as soon as another
 * resource is set, and a per-column cache, filled when a value row is first asked for. data()
 * answers the two label rows from the period's start alone; for the two value rows it goes through
 * values(), which runs computeValues() and then makes one record per column for the shown field.
 * The work and overallocation records also read the profile's scale and unit limit, so the profile
 * has to be built before them. Setters mark the cache stale before they announce the new layout,
 * so views that read again get fresh values.
 */
#include "views/timephased/graph/ResourceGraphTableModel.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "engine/TimePhase.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "ui/TimeScale.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>

namespace {

QDateTime utc(const QDate &date, const QTime &time) { return QDateTime(date, time, Qt::UTC); }

// Relabels the wall clock without converting it: 09:00 local time becomes 09:00 UTC, not the same
// instant. An invalid date-time comes back unchanged, so callers still have to test for it.
QDateTime asUtc(const QDateTime &t) {
    return !t.isValid() || t.timeSpec() == Qt::UTC ? t : QDateTime(t.date(), t.time(), Qt::UTC);
}

// Six significant digits hide the noise of float values, but a large number turns to exponent
// form: 1234567 gives 1.23457e+06. The suffix is appended as it is, including its trailing space.
QString valueText(double value, const char *suffix) {
    return QString::number(value, 'g', 6) + QLatin1String(suffix);
}

// The wall-clock moment as milliseconds, read as UTC like every model date.
qint64 msecsOf(const QDateTime &t) {
    return t.timeSpec() == Qt::UTC ? t.toMSecsSinceEpoch() : asUtc(t).toMSecsSinceEpoch();
}

bool isMaterialResource(const IResource *resource) { return resource->GetType() == EResourceType::Material; }

}  // namespace

// A null document is accepted: project() and resource() then give null and the value cells stay
// empty. A negative column count is taken as 0.
CResourceGraphTableModel::CResourceGraphTableModel(QObject *parent, IDocument *document, const QDate &start,
                                                   int columns)
    : QAbstractTableModel(parent), m_document(document), m_start(utc(start, QTime(0, 0))),
      m_columns(std::max(0, columns)) {
    DelegatData::registerType();
    // Any change of the project may change the values: they are computed again at the next paint.
    if (auto *engine = document ? dynamic_cast<QObject *>(document->GetScheduleEngine()) : nullptr)
        connect(engine, SIGNAL(onProjectModified(ChangedTablesMap)), this, SLOT(dropValuesSlot()));
}

// A table has no children, so a valid parent has to report 0 rows and columns; otherwise views
// would take each cell for the root of another table.
int CResourceGraphTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 4; }

int CResourceGraphTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columns; }

IProject *CResourceGraphTableModel::project() const { return m_document ? m_document->GetProject() : nullptr; }

// Looks the resource up by id on every call and keeps no pointer between calls, so a resource
// deleted in the meantime is not reached through an old address.
IResource *CResourceGraphTableModel::resource() const {
    IProject *owner = project();
    if (!owner || !isValid(m_resourceId))
        return nullptr;
    try {
        return owner->GetResource(m_resourceId);
    } catch (const std::exception &) {
        return nullptr;  // gone from the project: shown as none
    }
}

// --- state ---------------------------------------------------------------------------------------------

void CResourceGraphTableModel::relayout() {
    dropValues();
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

// Only clears the flag; the vectors keep their old contents and size until values() runs again. It
// can be const because the cache is mutable.
void CResourceGraphTableModel::dropValues() const { m_values.valid = false; }

void CResourceGraphTableModel::dropValuesSlot() { dropValues(); }

void CResourceGraphTableModel::SetResourceId(DBOID id) {
    if (id == m_resourceId)
        return;
    m_resourceId = id;
    dropValues();
    emit layoutAboutToBeChanged();
    // Needs the new id to be in place already, since the rebuild finds its resource through
    // m_resourceId. It runs between the two layout signals so that views read the new profile and
    // scale once the layout is announced.
    RebuildUnitsProfile();
    emit layoutChanged();
    emit RedrawResourceGraphResourceView();
}

// The cached records belong to one field, so a change of field drops them together with the column
// sums, and everything is computed again.
void CResourceGraphTableModel::SetDisplayField(e_ResourceGraphFieldType field) {
    m_field = field;
    relayout();
}

// Months count as 28 days so that each longer unit is a whole multiple of the week: a month is 4
// weeks, a quarter 12 and a year 48. These lengths only convert column counts and tell short units
// from long ones; real period bounds come from PeriodStart().
qint64 CResourceGraphTableModel::NominalLength(int unit) {
    switch (unit) {
    case TimeScaleStep::Minute:
        return 60;
    case TimeScaleStep::Hour:
        return 3600;
    case TimeScaleStep::Day:
        return 86400;
    case TimeScaleStep::Week:
        return 7 * 86400;
    case TimeScaleStep::Month:
        return 28 * 86400;
    case TimeScaleStep::Quarter:
        return 3 * 28 * 86400;
    case TimeScaleStep::HalfYear:
        return 6 * 28 * 86400;
    case TimeScaleStep::Year:
        return 12 * 28 * 86400;
    default:
        return 0;
    }
}

// Keeps about the same span of time on screen by converting the column count. From days to hours,
// 100 columns become 2400; from days to weeks, 700 columns become 100. The start date stays as it
// is.
void CResourceGraphTableModel::SetTimeUnit(int code) {
    const qint64 newLength = NominalLength(code);
    if (code == m_timeUnit || newLength == 0)
        return;
    const qint64 oldLength = NominalLength(m_timeUnit);
    m_timeUnit = code;
    qint64 count = m_columns;
    // The division rounds up when zooming in, so the new columns cover at least the old span, and
    // rounds down when zooming out. The product is formed in 64 bits because a large count times a
    // year's seconds does not fit an int.
    if (oldLength > 0 && newLength < oldLength)
        count = (count * oldLength + newLength - 1) / newLength;  // zooming in
    else if (oldLength > 0 && newLength > oldLength)
        count = count * oldLength / newLength;                     // zooming out
    // The limits apply after the conversion: 100 days would give 14 weeks, but the model keeps 50
    // columns. The upper limit also makes the later casts to int fit.
    count = std::clamp<qint64>(count, 50, 1000000);
    if (count != m_columns) {
        if (count > m_columns) {
            // Qt takes the first and last column of the change, both included, and the count has
            // to change between the begin and end calls. Growing from 100 to 120 announces columns
            // 100 to 119.
            beginInsertColumns(QModelIndex(), m_columns, int(count) - 1);
            m_columns = int(count);
            endInsertColumns();
        } else {
            beginRemoveColumns(QModelIndex(), int(count), m_columns - 1);
            m_columns = int(count);
            endRemoveColumns();
        }
        emit ColumnCountChanged(m_columns);
    }
    relayout();
}

void CResourceGraphTableModel::SetStartDate(const QDateTime &start) {
    // Converted before the comparison, so a local date-time with the same clock reading as the
    // current start counts as no change and sends no signals.
    const QDateTime taken = asUtc(start);
    if (!taken.isValid() || taken == m_start)
        return;
    m_start = taken;
    emit StartDateChanged(m_start);
    relayout();
}

void CResourceGraphTableModel::MoveStartDateBack() {
    // Column -1 is the period just before the first one, so the start moves back by one step of
    // the current unit. With an unknown unit the date is null and the start stays where it is.
    const QDateTime before = PeriodStart(-1);
    if (!before.isValid() || before == m_start)
        return;
    m_start = before;
    emit StartDateChanged(m_start);
    relayout();
}

void CResourceGraphTableModel::SetColumnCount(int count) {
    count = std::max(0, count);
    if (count == m_columns)
        return;
    if (count > m_columns) {
        beginInsertColumns(QModelIndex(), m_columns, count - 1);
        m_columns = count;
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), count, m_columns - 1);
        m_columns = count;
        endRemoveColumns();
    }
    relayout();
    emit ColumnCountChanged(m_columns);
}

QDateTime CResourceGraphTableModel::PeriodStart(int column) const {
    return timeScaleStepsFrom(m_timeUnit, m_start, column);
}

// --- units profile -------------------------------------------------------------------------------------

void CResourceGraphTableModel::RebuildUnitsProfile() {
    m_profile.clear();
    m_unitsScaleMax = 0;
    dropValues();
    IResource *shown = resource();
    if (!shown)
        return;
    // One sweep over the sorted phase ends: +units at a start, -units at a finish. Units are counted
    // in thousandths of a percent (assignment units are kept to thousandths), so the totals are exact.
    std::vector<std::pair<qint64, qint64>> steps;
    for (IAssignment *assignment : shown->GetAssignments()) {
        const ITask *task = assignment ? assignment->GetTask() : nullptr;
        if (!task || task->IsMilestone())
            continue;
        // Rounding to an integer makes the later subtraction cancel the addition exactly: 33.333 %
        // becomes 33333, and the total returns to 0 once every phase has ended. Sums of doubles
        // could leave a small remainder.
        const qint64 units = qint64(std::llround(assignment->GetUnits() * 1000.0));
        for (const TimePhasePtr &phase : assignment->GetTimePhases()) {
            if (!phase || phase->isOfType(ETimePhaseType::Gap) || !phase->start.isValid() || !phase->finish.isValid() ||
                phase->start == phase->finish)
                continue;
            steps.emplace_back(asUtc(phase->start).toMSecsSinceEpoch(), units);
            steps.emplace_back(asUtc(phase->finish).toMSecsSinceEpoch(), -units);
        }
    }
    // Sorting by moment alone is enough, because all steps of one moment are added up before a
    // total is stored. The order of starts and finishes within that moment has no effect.
    std::sort(steps.begin(), steps.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    qint64 total = 0;
    m_profile.reserve(steps.size());
    // For 100 % from 8:00 to 12:00 and 50 % from 10:00 to 14:00 the stored totals are 100 at 8:00,
    // 150 at 10:00, 50 at 12:00 and 0 at 14:00, with a maximum of 150. When one phase ends as
    // another begins, the two steps merge, so no false peak or gap appears between them.
    for (std::size_t i = 0; i < steps.size();) {
        const qint64 at = steps[i].first;
        for (; i < steps.size() && steps[i].first == at; ++i)
            total += steps[i].second;
        const float value = float(double(total) / 1000.0);
        m_profile.emplace_back(at, value);
        m_unitsScaleMax = std::max(m_unitsScaleMax, value);
    }
    // A material has its own peak as the limit. For other resources the scale is raised to at
    // least the resource's maximum units, so the limit still fits in the graph when little is
    // assigned.
    if (isMaterialResource(shown)) {
        m_maxUnits = m_unitsScaleMax;
    } else {
        m_maxUnits = float(shown->GetMaxUnits());
        m_unitsScaleMax = std::max(m_unitsScaleMax, m_maxUnits);
    }
}

// Null when the profile is empty, as it is with no resource or no usable phases.
QDateTime CResourceGraphTableModel::ProfileFirstDate() const {
    return m_profile.empty() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(m_profile.front().first, Qt::UTC);
}

// The last step is the latest phase finish, where the total is back at 0.
QDateTime CResourceGraphTableModel::ProfileLastDate() const {
    return m_profile.empty() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(m_profile.back().first, Qt::UTC);
}

std::vector<std::pair<QDateTime, float>> CResourceGraphTableModel::UnitsProfile() const {
    std::vector<std::pair<QDateTime, float>> steps;
    steps.reserve(m_profile.size());
    for (const auto &[at, value] : m_profile)
        steps.emplace_back(QDateTime::fromMSecsSinceEpoch(at, Qt::UTC), value);
    return steps;
}

float CResourceGraphTableModel::PeakUnitsInPeriod(const QDateTime &moment) const {
    if (m_profile.empty() || !moment.isValid())
        return 0;
    const QDateTime t = asUtc(moment);
    QDateTime from;
    QDateTime to;
    switch (m_timeUnit) {
    case TimeScaleStep::Minute:
        from = utc(t.date(), QTime(t.time().hour(), t.time().minute()));
        to = from.addSecs(59);
        break;
    case TimeScaleStep::Hour:
        from = utc(t.date(), QTime(t.time().hour(), 0));
        to = from.addSecs(3599);
        break;
    case TimeScaleStep::Day:
        from = utc(t.date(), QTime(0, 0));
        to = utc(t.date(), QTime(23, 59));
        break;
    case TimeScaleStep::Week: {
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back 1 - 3 = -2
        // days and a Monday stays.
        const QDate monday = t.date().addDays(1 - t.date().dayOfWeek());
        from = utc(monday, QTime(0, 0));
        to = utc(monday.addDays(6), QTime(23, 59));
        break;
    }
    default: {
        const int months = m_timeUnit == TimeScaleStep::Month      ? 1
                           : m_timeUnit == TimeScaleStep::Quarter  ? 3
                           : m_timeUnit == TimeScaleStep::HalfYear ? 6
                           : m_timeUnit == TimeScaleStep::Year     ? 12
                                                                   : 0;
        if (months == 0)
            return 0;
        const QDate first(t.date().year(), t.date().month(), 1);
        from = utc(first, QTime(0, 0));
        // Going to the first day of the following span and back one day gives the right month end
        // whatever its length: from 1 February, one month leads to 1 March and then to 28 or 29
        // February.
        to = utc(first.addMonths(months).addDays(-1), QTime(23, 59));
        break;
    }
    }
    // A phase can run across nights and days off, and its units stay in the profile there. For
    // short periods without working time the result is therefore 0, even though a step is in
    // force.
    if (m_timeUnit == TimeScaleStep::Minute || m_timeUnit == TimeScaleStep::Hour || m_timeUnit == TimeScaleStep::Day) {
        IResource *shown = resource();
        const ICalendar *calendar = shown ? shown->GetCalendar() : nullptr;
        if (m_timeUnit == TimeScaleStep::Day) {
            const IProject *owner = project();
            const ICalendar *projectCalendar = owner ? owner->GetProjectCalendar() : nullptr;
            if (projectCalendar && projectCalendar->isDayOff(from.date()))
                return 0;
        }
        if (calendar && calendar->workTimeBetween(from, to).value() == 0)
            return 0;
    }
    const qint64 a = from.toMSecsSinceEpoch();
    const qint64 b = to.toMSecsSinceEpoch();
    // Finds the first step at or after the period's start. With steps at 10:00 (150) and 12:00
    // (50) and the hour from 11:00, it lands on 12:00 and has to go back to 10:00, since that
    // total still holds at 11:00. Before the first step there is nothing to go back to, and the
    // peak starts from 0.
    auto it = std::lower_bound(m_profile.begin(), m_profile.end(), a,
                               [](const std::pair<qint64, float> &step, qint64 at) { return step.first < at; });
    if ((it == m_profile.end() || it->first != a) && it != m_profile.begin())
        --it;  // the step in force at the period's start
    float peak = 0;
    for (; it != m_profile.end() && it->first < b; ++it)
        peak = std::max(peak, it->second);
    return peak;
}

// --- column values -------------------------------------------------------------------------------------

const CResourceGraphTableModel::ColumnValues &CResourceGraphTableModel::values() const {
    if (!m_values.valid) {
        computeValues(m_values);
        // Set before the records are made; valueRecord() reads m_values directly and does not come
        // back through values(), so the passes below cannot start another computation.
        m_values.valid = true;
        m_values.records.clear();
        // The scale of the shown field covers every column from the first paint on: the first
        // pass raises the maxima, the second keeps the records made with them.
        for (int column = 0; column < m_columns; ++column)
            valueRecord(column);
        m_values.records.reserve(std::size_t(m_columns));
        for (int column = 0; column < m_columns; ++column)
            m_values.records.push_back(valueRecord(column));
    }
    return m_values;
}

// Sizes all three vectors to the column count before it can return early, so they can be indexed
// by column even when there is no resource to sum up.
void CResourceGraphTableModel::computeValues(ColumnValues &values) const {
    const std::size_t n = std::size_t(m_columns);
    values.work.assign(n, 0.0);
    values.available.assign(n, 0.0);
    values.cost.assign(n, 0.0);
    IResource *shown = resource();
    if (!shown || n == 0)
        return;
    // One bound more than there are columns: column c runs from bounds[c] to bounds[c + 1], and
    // the last column needs an end too.
    std::vector<QDateTime> bounds(n + 1);
    for (std::size_t c = 0; c <= n; ++c)
        bounds[c] = PeriodStart(int(c));
    if (!bounds.front().isValid())
        return;
    // The bounds as UTC milliseconds: the phases are compared with them as numbers.
    std::vector<qint64> boundMs(n + 1);
    for (std::size_t c = 0; c <= n; ++c)
        boundMs[c] = msecsOf(bounds[c]);
    const bool material = isMaterialResource(shown);
    const bool subDay = NominalLength(m_timeUnit) < 86400;
    std::vector<double> own(n, 0.0);  // one assignment's work per column
    // Working time per column of each calendar met: a phase that covers a whole column works the
    // column's working time, so only the columns where phases begin or end ask the calendar.
    std::unordered_map<const ICalendar *, std::vector<double>> columnWork;
    // Filled on first use, with an empty vector meaning not yet computed; that works because n is
    // above 0 here. The returned reference stays good while other calendars are added, since an
    // unordered_map does not move its elements when it grows.
    auto workOf = [&](const ICalendar *calendar) -> const std::vector<double> & {
        std::vector<double> &work = columnWork[calendar];
        if (work.empty()) {
            work.resize(n);
            for (std::size_t c = 0; c < n; ++c)
                work[c] = double(calendar->workTimeBetween(bounds[c], bounds[c + 1]).value());
        }
        return work;
    };
    // The rate in force at each column's date, per rate group met.
    std::unordered_map<const IRateGroup *, std::vector<const CResourceRate *>> columnRates;
    auto ratesOf = [&](const IRateGroup *group) -> const std::vector<const CResourceRate *> & {
        std::vector<const CResourceRate *> &rates = columnRates[group];
        if (rates.empty()) {
            rates.resize(n);
            for (std::size_t c = 0; c < n; ++c)
                rates[c] = &group->GetRateAt(bounds[c].date());
        }
        return rates;
    };
    try {
        if (const ICalendar *calendar = shown->GetCalendar())
            values.available = workOf(calendar);
        for (IAssignment *assignment : shown->GetAssignments()) {
            const ITask *task = assignment ? assignment->GetTask() : nullptr;
            if (!task)
                continue;
            // The range [low, high) holds the columns this assignment has touched. It starts out
            // empty with low above high, so without any work the loop over it does not run.
            std::size_t low = n;
            std::size_t high = 0;
            // Work: each phase adds its working time in the columns it overlaps.
            if (!task->IsMilestone()) {
                const ICalendar *calendar = assignment->GetCalendar();
                const std::vector<double> *whole = calendar ? &workOf(calendar) : nullptr;
                for (const TimePhasePtr &phase : assignment->GetTimePhases()) {
                    if (!calendar || !phase || phase->isOfType(ETimePhaseType::Gap))
                        continue;
                    const qint64 start = msecsOf(phase->start);
                    const qint64 finish = msecsOf(phase->finish);
                    if (!(start < finish))
                        continue;
                    // The last bound at or before the start gives the first column: with daily
                    // bounds, a start at 9:00 on the second day finds the third bound and steps
                    // back to column 1. A phase that began before the graph enters at column 0,
                    // and one that begins after the last bound gives n and adds nothing.
                    auto first = std::upper_bound(boundMs.begin(), boundMs.end(), start);
                    std::size_t c = first == boundMs.begin() ? 0 : std::size_t(first - boundMs.begin()) - 1;
                    for (; c < n && boundMs[c] < finish; ++c) {
                        double seconds = 0;
                        if (boundMs[c] >= start && finish >= boundMs[c + 1]) {
                            seconds = (*whole)[c];
                        } else {
                            // At the edges the phase is cut to the column before the calendar is
                            // asked. Work from 13:00 to 17:00 the next day in day columns adds
                            // only the working time after 13:00 to the first day and that up to
                            // 17:00 to the second.
                            const QDateTime &begin = std::max(bounds[c], phase->start);
                            const QDateTime &end = std::min(bounds[c + 1], phase->finish);
                            if (!(begin < end))
                                continue;
                            seconds = double(calendar->workTimeBetween(begin, end).value());
                        }
                        own[c] += seconds;
                        low = std::min(low, c);
                        high = std::max(high, c + 1);
                    }
                }
            }
            // Turns working seconds into work: at 50 % units, 28800 s count as 14400 s. For a
            // material the factor is also divided by the assignment's whole duration, so the
            // quantity spreads evenly: 500 % over 28800 s puts 2.5 into a column with 14400 s. A
            // duration of 0 gives no quantity instead of a division by zero.
            double factor = assignment->GetUnits() / 100.0;
            if (material) {
                const double total =
                    double((assignment->GetActualDuration() + assignment->GetRemainingDuration()).value());
                factor = total > 0 ? factor / total : 0.0;
            }
            // The cost per use falls on the column of the task's start day (for units shorter
            // than a day, on the column that holds the start).
            const QDateTime taskStart = task->GetStart();
            // The value n stands for no column; a task that starts before the first bound keeps
            // it.
            std::size_t useColumn = n;
            if (taskStart.isValid()) {
                auto at = std::upper_bound(bounds.begin(), bounds.end(), taskStart);
                if (at != bounds.begin()) {
                    const std::size_t c = std::size_t(at - bounds.begin()) - 1;
                    if (c < n && (subDay || bounds[c].date() == taskStart.date()))
                        useColumn = c;
                }
            }
            const IRateGroup *group = assignment->GetRateGroup();
            const std::vector<const CResourceRate *> *rates = group ? &ratesOf(group) : nullptr;
            const CResourceRate *lastRate = nullptr;
            double perSecond = 0;
            // Neighbouring columns mostly share a rate, so the price per second is worked out
            // again only when the rate object changes. The remembered rate is local to one
            // assignment because the price depends on the assignment too. For a material the
            // standard rate multiplies a quantity, not seconds.
            auto addCost = [&](std::size_t c, double work) {
                if (!rates)
                    return;
                const CResourceRate &rate = *(*rates)[c];
                if (&rate != lastRate) {
                    lastRate = &rate;
                    perSecond = material ? rate.StandardRate : assignment->GetRatePerSecond(false, rate);
                }
                values.cost[c] += perSecond * work;
                if (c == useColumn)
                    values.cost[c] += rate.CostPerUse;
            };
            for (std::size_t c = low; c < high; ++c) {
                const double work = own[c] * factor;
                // The buffer is shared by all assignments, so it is cleared here; leftover seconds
                // would be added to the next assignment's work.
                own[c] = 0;
                values.work[c] += work;
                if (work != 0 || c == useColumn)
                    addCost(c, work);
            }
            // Covers a start column that the loop did not visit, as with a milestone, which has no
            // work at all. A work of 0 adds just the cost per use, and the range test keeps it
            // from being added twice.
            if (useColumn < n && (useColumn < low || useColumn >= high))
                addCost(useColumn, 0.0);
        }
    } catch (const std::exception &) {
        // A project in the middle of a change: nothing is shown until the next layout.
        values.work.assign(n, 0.0);
        values.available.assign(n, 0.0);
        values.cost.assign(n, 0.0);
    }
}

// The negated comparison also turns away NaN, which would otherwise stick as the maximum. The flag
// joins all raises made before the event loop runs into one layout change, so a pass over many
// columns does not post one for each. Since the model is the context object, Qt discards the
// queued call if the model is destroyed first.
void CResourceGraphTableModel::raise(float &maximum, double value) const {
    if (!(value > maximum))
        return;
    maximum = float(value);
    if (m_layoutPosted)
        return;
    m_layoutPosted = true;
    auto *self = const_cast<CResourceGraphTableModel *>(this);
    QMetaObject::invokeMethod(
        self,
        [self]() {
            self->m_layoutPosted = false;
            emit self->layoutAboutToBeChanged();
            emit self->layoutChanged();
        },
        Qt::QueuedConnection);
}

// --- records -------------------------------------------------------------------------------------------

QVariant CResourceGraphTableModel::data(const QModelIndex &index, int role) const {
    // A rejected index or another role still gets a default record inside the variant, not an
    // empty variant.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 || index.row() >= 4 || index.column() < 0 ||
        index.column() >= m_columns)
        return DelegatData().toVariant();
    DelegatData record;
    try {
        if (index.row() < 2) {
            record.timeUnit = m_timeUnit;
            const QDateTime start = PeriodStart(index.column());
            record.text = index.row() == 0 ? UpperScaleLabel(m_timeUnit, start) : LowerScaleLabel(m_timeUnit, start);
        } else {
            const ColumnValues &computed = values();
            // While columns are being inserted the cache may still be shorter than the new column
            // count; valueRecord() then meets its own size check and returns an empty record.
            record = std::size_t(index.column()) < computed.records.size() ? computed.records[std::size_t(index.column())]
                                                                          : valueRecord(index.column());
        }
    } catch (const std::exception &) {
        record = DelegatData();
    }
    return record.toVariant();
}

DelegatData CResourceGraphTableModel::valueRecord(int column) const {
    DelegatData record;
    IResource *shown = resource();
    // The field test relies on the peak units and cost fields being the first and last of the
    // enum's values.
    if (!shown || m_field < RGF_PeakUnits || m_field > RGF_Cost || column < 0 ||
        std::size_t(column) >= m_values.work.size()) {
        record.timeUnit = m_timeUnit;
        return record;
    }
    switch (m_field) {
    case RGF_PeakUnits:
        return peakUnitsData(shown, column);
    case RGF_Work:
        // A material is measured as a quantity and not in hours, so its work takes the same record
        // as its peak units. It has no working capacity to exceed, so its overallocation record
        // stays empty.
        return isMaterialResource(shown) ? peakUnitsData(shown, column) : workData(shown, column);
    case RGF_Overallocation:
        return isMaterialResource(shown) ? DelegatData() : overallocationData(shown, column);
    case RGF_Cost:
        return costData(column);
    }
    return record;
}

DelegatData CResourceGraphTableModel::peakUnitsData(IResource *shown, int column) const {
    DelegatData record;
    if (isMaterialResource(shown)) {
        record.value = float(m_values.work[std::size_t(column)]);
        // Profile units are percentages while the bar shows a quantity, so 500 becomes 5.
        record.scaleMax = m_unitsScaleMax / 100;
        record.limit = record.scaleMax > 0 ? m_maxUnits / 100 : 0;
        record.text = valueText(record.value, "");
        return record;
    }
    record.value = PeakUnitsInPeriod(PeriodStart(column));
    record.scaleMax = m_unitsScaleMax;
    record.limit = record.scaleMax > 0 ? m_maxUnits : 0;
    record.text = valueText(record.value, "% ");
    return record;
}

DelegatData CResourceGraphTableModel::workData(IResource *, int column) const {
    const std::size_t c = std::size_t(column);
    // The top of the scale is the working time at the highest units total, in hours: 28800 s at
    // 150 % give 12 h. Dividing by 150 and multiplying by a maximum of 100 puts the limit line at
    // 8 h.
    const double capacity = m_values.available[c] * m_unitsScaleMax / 100.0 / 3600.0;
    raise(m_capacityMax, capacity);
    DelegatData record;
    record.limit = m_unitsScaleMax > 0 ? m_capacityMax / m_unitsScaleMax * m_maxUnits : 0;
    record.scaleMax = m_capacityMax;
    if (record.scaleMax <= 0)
        record.limit = 0;
    record.value = float(m_values.work[c] / 3600.0);
    record.text = valueText(record.value, "h ");
    return record;
}

DelegatData CResourceGraphTableModel::overallocationData(IResource *, int column) const {
    const std::size_t c = std::size_t(column);
    // Both steps cut to whole seconds, so rounding remainders do not show as overallocation. With
    // 28800 s available at 100 % and 43200 s of work the excess is 14400 s, shown as 4 h; spare
    // capacity makes the excess negative and gives 0.
    const double allowed = std::trunc(double(m_maxUnits) * m_values.available[c] / 100.0);
    const double excess = std::trunc(m_values.work[c] - allowed);
    const double value = excess < 1 ? 0.0 : excess / 3600.0;
    raise(m_overallocationMax, value);
    DelegatData record;
    record.limit = 0;
    record.scaleMax = m_overallocationMax;
    record.value = float(value);
    record.text = valueText(record.value, "h ");
    return record;
}

DelegatData CResourceGraphTableModel::costData(int column) const {
    const double cost = m_values.cost[std::size_t(column)];
    raise(m_costMax, cost);
    DelegatData record;
    record.limit = m_costMax;
    record.scaleMax = m_costMax;
    record.value = float(cost);
    record.text = valueText(record.value, "");
    return record;
}

// --- labels --------------------------------------------------------------------------------------------

QString CResourceGraphTableModel::UpperScaleLabel(int unit, const QDateTime &t) {
    if (!t.isValid())
        return QString();
    const QDate date = t.date();
    switch (unit) {
    case TimeScaleStep::Minute:
        return t.time().minute() == 0 ? t.toString(Qt::TextDate) : QString();
    case TimeScaleStep::Hour:
        return t.time().hour() == 0 ? date.toString(Qt::TextDate) : QString();
    case TimeScaleStep::Day:
        return date.dayOfWeek() == 1 ? date.toString(Qt::TextDate) : QString();
    case TimeScaleStep::Week:
        return date.weekNumber() % 10 == 0 ? QString::number(date.year()) : QString();
    case TimeScaleStep::Month:
        return date.month() == 1 ? QString::number(date.year()) : QString();
    case TimeScaleStep::Quarter:
        return date.month() <= 3 ? QString::number(date.year()) : QString();
    case TimeScaleStep::HalfYear:
        return date.month() <= 6 ? QString::number(date.year()) : QString();
    default:
        return QString();
    }
}

QString CResourceGraphTableModel::LowerScaleLabel(int unit, const QDateTime &t) {
    if (!t.isValid())
        return QString();
    const QDate date = t.date();
    switch (unit) {
    case TimeScaleStep::Minute:
        return QString::number(t.time().minute());
    case TimeScaleStep::Hour:
        return QString::number(t.time().hour());
    case TimeScaleStep::Day:
        return QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat);
    case TimeScaleStep::Week:
        return QString::number(date.weekNumber());
    case TimeScaleStep::Month:
        return QLocale().monthName(date.month(), QLocale::ShortFormat);
    case TimeScaleStep::Quarter: {
        const int month = date.month();
        // The fourth quarter is tested before the fallback, so the third is what remains: months 7
        // to 9.
        return month <= 3    ? QCoreApplication::translate("CResourceGraphTableModel", "Q1")
               : month <= 6  ? QCoreApplication::translate("CResourceGraphTableModel", "Q2")
               : month >= 10 ? QCoreApplication::translate("CResourceGraphTableModel", "Q4")
                             : QCoreApplication::translate("CResourceGraphTableModel", "Q3");
    }
    case TimeScaleStep::HalfYear:
        return date.month() <= 6 ? QCoreApplication::translate("CResourceGraphTableModel", "H1")
                                 : QCoreApplication::translate("CResourceGraphTableModel", "H2");
    case TimeScaleStep::Year:
        return QString::number(date.year());
    default:
        return QString();
    }
}
