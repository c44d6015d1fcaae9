#include "views/timephased/BaseUsageTimesModel.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/TimeScale.h"
#include "views/framework/ITableView.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>

#include <algorithm>
#include <exception>

CBaseUsageTimesModel::CBaseUsageTimesModel(QObject *parent, IDocument *document, const QDate &firstDate,
                                           int columnCount)
    : QAbstractTableModel(parent), m_document(document), m_firstColumnStart(firstDate, QTime(0, 0), Qt::UTC),
      m_columnCount(std::max(0, columnCount)) {
    connect(this, &QAbstractItemModel::layoutChanged, this, &CBaseUsageTimesModel::dropCache);
    connect(this, &QAbstractItemModel::modelReset, this, &CBaseUsageTimesModel::dropCache);
    if (document)
        if (auto *engine = dynamic_cast<QObject *>(document->GetScheduleEngine()))
            connect(engine, SIGNAL(onProjectModified(ChangedTablesMap)), this, SLOT(dropCache()));
}

CBaseUsageTimesModel::~CBaseUsageTimesModel() = default;

IProject *CBaseUsageTimesModel::project() const { return m_document ? m_document->GetProject() : nullptr; }

void CBaseUsageTimesModel::dropCache() {
    m_cache.clear();
    m_workTimeCache.clear();
}

// --- rows and detail kinds -------------------------------------------------------------------------

void CBaseUsageTimesModel::addDetailSection(int kind, bool shown) {
    m_detailSections[kind] = shown;
    dropCache();
}

int CBaseUsageTimesModel::visibleDetailCount() const {
    int count = 0;
    for (const auto &[kind, shown] : m_detailSections)
        count += shown ? 1 : 0;
    return count;
}

std::vector<int> CBaseUsageTimesModel::shownKinds() const {
    std::vector<int> kinds;
    for (const auto &[kind, shown] : m_detailSections)
        if (shown)
            kinds.push_back(kind);
    return kinds;
}

int CBaseUsageTimesModel::detailKindOfRow(int row) const {
    const int n = visibleDetailCount();
    if (n == 0 || row < 0)
        return 0;
    int wanted = row % n;
    for (const auto &[kind, shown] : m_detailSections)
        if (shown && wanted-- == 0)
            return kind;
    return 0;
}

int CBaseUsageTimesModel::sheetRowOfRow(int row) const {
    const int n = visibleDetailCount();
    return n == 0 ? -1 : row / n;
}

int CBaseUsageTimesModel::rowKindOfRow(int row) const {
    const int sheetRow = sheetRowOfRow(row);
    if (!m_sheetRows || sheetRow < 0)
        return UsagePastEndRow;
    return m_sheetRows->rowKind(sheetRow);
}

DBOID CBaseUsageTimesModel::rowObjectIdOfRow(int row) const {
    const int sheetRow = sheetRowOfRow(row);
    if (!m_sheetRows || sheetRow < 0)
        return INVALID_DBOID;
    return m_sheetRows->rowObjectId(sheetRow);
}

void CBaseUsageTimesModel::setSheetTableView(std::shared_ptr<ITableView> sheet) {
    m_sheetTable = std::move(sheet);
    dropCache();
}

void CBaseUsageTimesModel::setUsageInterface(std::shared_ptr<IUsageModelInterface> rows) {
    m_sheetRows = std::move(rows);
    dropCache();
}

int CBaseUsageTimesModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid() || !m_sheetTable)
        return 0;
    return m_sheetTable->rowCount() * visibleDetailCount();
}

int CBaseUsageTimesModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columnCount; }

void CBaseUsageTimesModel::OnHideShowSection(int kind, bool shown) {
    auto found = m_detailSections.find(kind);
    if (found != m_detailSections.end())
        found->second = shown;
    emit layoutChanged();
}

void CBaseUsageTimesModel::modelUpdated() { emit layoutChanged(); }

// --- columns ---------------------------------------------------------------------------------------

void CBaseUsageTimesModel::setTimeUnit(int code) {
    m_timeUnit = code;
    emit layoutChanged();
}

void CBaseUsageTimesModel::setFirstColumnStart(const QDateTime &start) {
    // The project's dates are wall-clock values held as UTC: so are the columns.
    m_firstColumnStart = start.timeSpec() == Qt::UTC ? start : QDateTime(start.date(), start.time(), Qt::UTC);
    emit layoutChanged();
}

void CBaseUsageTimesModel::setColumnCount(int count) {
    if (count <= m_columnCount)
        return;
    beginInsertColumns(QModelIndex(), m_columnCount, count - 1);
    m_columnCount = count;
    endInsertColumns();
    dropCache();
}

QDateTime CBaseUsageTimesModel::columnStart(int column) const {
    return timeScaleStepsFrom(m_timeUnit, m_firstColumnStart, column);
}

std::vector<QDateTime> CBaseUsageTimesModel::columnStarts(int first, int count) const {
    std::vector<QDateTime> starts;
    starts.reserve(std::size_t(count) + 1);
    for (int i = 0; i <= count; ++i)
        starts.push_back(columnStart(first + i));
    return starts;
}

int CBaseUsageTimesModel::columnOfDate(const QDateTime &t) const {
    const QDateTime wall = t.timeSpec() == Qt::UTC ? t : QDateTime(t.date(), t.time(), Qt::UTC);
    if (!wall.isValid() || !columnStart(0).isValid())
        return 0;
    // An estimate from the unit's nominal length, then corrected against the real bounds.
    const qint64 nominal = m_timeUnit == TimeScaleStep::Minute ? 60 : m_timeUnit;
    const qint64 seconds = m_firstColumnStart.secsTo(wall);
    qint64 column = seconds / nominal - (seconds % nominal < 0 ? 1 : 0);
    column = std::clamp<qint64>(column, -1000000000, 1000000000);
    while (wall < columnStart(int(column)))
        --column;
    while (!(wall < columnStart(int(column) + 1)))
        ++column;
    return int(column);
}

void CBaseUsageTimesModel::moveStartOnePeriodBack() {
    const QDateTime start = columnStart(-1);
    if (start.isValid())
        m_firstColumnStart = start;
    emit layoutChanged();
}

QString CBaseUsageTimesModel::columnLabel(int column) const {
    const QDateTime t = columnStart(column);
    const QString year = QString::number(t.date().year());
    switch (m_timeUnit) {
    case TimeScaleStep::Minute:
    case TimeScaleStep::Hour:
        return t.date().toString(QStringLiteral("dd.MM.yy")) + QLatin1Char('\n') + t.time().toString(Qt::TextDate);
    case TimeScaleStep::Day:
        return t.date().toString(QStringLiteral("dd.MM.yy"));
    case TimeScaleStep::Week:
        return QStringLiteral("%1\n%2%3")
            .arg(year, QCoreApplication::translate("CBaseUsageTimesModel", "W"))
            .arg(t.date().weekNumber());
    case TimeScaleStep::Month:
        return year + QLatin1Char('\n') + QString::number(t.date().month());
    case TimeScaleStep::Quarter:
        return year + QStringLiteral("\nQ") + QString::number((t.date().month() - 1) / 3 + 1);
    case TimeScaleStep::HalfYear:
        return year + (t.date().month() <= 6 ? QStringLiteral("\nH1") : QStringLiteral("\nH2"));
    case TimeScaleStep::Year:
        return year;
    default:
        return {};
    }
}

QVariant CBaseUsageTimesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::DisplayRole && orientation == Qt::Vertical) {
        const char *name = modelSectionName(detailKindOfRow(section));
        return QCoreApplication::translate("", name);
    }
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
        return columnLabel(section);
    if (role == Qt::FontRole && orientation == Qt::Horizontal) {
        QFont font(QStringLiteral("Sans Serif"), 8);
        font.setStyleHint(QFont::SansSerif);
        return font;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// --- cells -----------------------------------------------------------------------------------------

QVariant CBaseUsageTimesModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    try {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return detailData(index);
        case Qt::BackgroundRole:
            return cellBackground(index);
        case Qt::ForegroundRole:
            return cellForeground(index);
        default:
            return {};
        }
    } catch (const std::exception &) {
        return {};
    }
}

QVariant CBaseUsageTimesModel::cachedValue(const QModelIndex &index) const {
    const int kind = detailKindOfRow(index.row());
    const int rowKind = rowKindOfRow(index.row());
    const DBOID id = rowObjectIdOfRow(index.row());
    const int column = index.column();
    const int block = column >= 0 ? column / BlockColumns : (column - BlockColumns + 1) / BlockColumns;
    const BlockKey key{rowKind, id.value(), block};
    auto found = m_cache.find(key);
    if (found == m_cache.end()) {
        RowValues values(ModelSectionCount);
        try {
            computeRowValues(rowKind, id, block * BlockColumns, BlockColumns, values);
        } catch (const std::exception &) {
            // An object gone before the sheet rebuilds its rows: empty values until then.
            values.assign(ModelSectionCount, {});
        }
        found = m_cache.emplace(key, std::move(values)).first;
    }
    const std::vector<QVariant> &values = found->second[std::size_t(kind)];
    const std::size_t at = std::size_t(column - block * BlockColumns);
    return at < values.size() ? values[at] : QVariant();
}

bool CBaseUsageTimesModel::hasWorkTime(const ICalendar *calendar, int column) const {
    if (!calendar || column < 0 || column >= m_columnCount)
        return calendar && calendar->workTimeBetween(columnStart(column), columnStart(column + 1)).value() != 0;
    std::vector<signed char> &known = m_workTimeCache[calendar];
    if (known.size() < std::size_t(m_columnCount))
        known.resize(std::size_t(m_columnCount), -1);
    signed char &state = known[std::size_t(column)];
    if (state < 0)
        state = calendar->workTimeBetween(columnStart(column), columnStart(column + 1)).value() != 0 ? 1 : 0;
    return state == 1;
}

QVariant CBaseUsageTimesModel::cellBackground(const QModelIndex &index) const {
    const int k = rowKindOfRow(index.row());
    const int d = detailKindOfRow(index.row());
    const QColor noWork(96, 155, 226, 100);
    IProject *model = project();
    if (k == UsageTaskRow || k == UsageResourceRow) {
        if (model && !hasWorkTime(model->GetProjectCalendar(), index.column()))
            return noWork;
        if (d == 8 || d == 9 || d == 10)
            return QColor(Qt::darkGray);
        return QColor(255, 70, 155, 100);
    }
    if (k != UsageAssignmentRow)
        return {};
    const DBOID id = rowObjectIdOfRow(index.row());
    if (isValid(id) && model)
        if (IAssignment *assignment = model->GetAssignment(id))
            if (!hasWorkTime(assignment->GetCalendar(), index.column()))
                return noWork;
    if (d == 0 || d == 1)
        return QColor(225, 245, 245, 250);
    if (d == 8 || d == 9)
        return QColor(Qt::darkGray);
    if (d == 10)
        return QColor(Qt::lightGray);
    return QColor(70, 70, 70, 100);
}

QVariant CBaseUsageTimesModel::cellForeground(const QModelIndex &index) const {
    const int k = rowKindOfRow(index.row());
    if (k < 0 || k > 2)
        return {};
    const int d = detailKindOfRow(index.row());
    if (d == 5 || d == 7)
        return QColor(Qt::white);
    if (d == 8 || d == 9 || d == 10)
        return QColor(Qt::red);
    return QColor(k == UsageAssignmentRow ? Qt::blue : Qt::black);
}

Qt::ItemFlags CBaseUsageTimesModel::flags(const QModelIndex &index) const {
    const int k = rowKindOfRow(index.row());
    if (k < 0 || k > 2)
        return Qt::ItemIsEnabled;
    if (k != UsageAssignmentRow)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const int d = detailKindOfRow(index.row());
    if (d != 0 && d != 1 && d != 9)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    try {
        IProject *model = project();
        IAssignment *assignment = model ? model->GetAssignment(rowObjectIdOfRow(index.row())) : nullptr;
        ITask *task = assignment ? assignment->GetTask() : nullptr;
        if (!task)
            return Qt::ItemIsEnabled;
        const bool fixed = task->IsSummary() || task->IsMilestone();
        const QDateTime p0 = columnStart(index.column());
        const QDateTime p1 = columnStart(index.column() + 1);
        if (d == 9) {
            const QDateTime from = std::max(p0, task->GetStart());
            const QDateTime to = std::min(p1, task->GetFinish());
            if (!fixed && from < to)
                return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
            return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        }
        const ICalendar *calendar = assignment->GetCalendar();
        if (!calendar)
            return Qt::ItemIsEnabled;
        if (p0.date() == p1.date() && calendar->isDayOff(p0.date()))
            return Qt::ItemIsEnabled;
        if (!hasWorkTime(calendar, index.column()))
            return Qt::ItemIsEnabled;
        if (fixed)
            return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    } catch (const std::exception &) {
        return Qt::ItemIsEnabled;
    }
}

bool CBaseUsageTimesModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole)
        return QAbstractTableModel::setData(index, value, role);
    if (!index.isValid() || rowKindOfRow(index.row()) != UsageAssignmentRow)
        return false;
    const DBOID id = rowObjectIdOfRow(index.row());
    IProject *model = project();
    if (!isValid(id) || !model)
        return false;
    try {
        IAssignment *assignment = model->GetAssignment(id);
        if (!assignment)
            return false;
        const QDateTime p0 = columnStart(index.column());
        const QDateTime p1 = columnStart(index.column() + 1);
        switch (detailKindOfRow(index.row())) {
        case WorkSection:
            return setWorkInPeriod(value, assignment, p0, p1);
        case ActualWorkSection:
            return setActualWorkInPeriod(value, assignment, p0, p1);
        case ActualOvertimeWorkSection:
            return setActualOvertimeInPeriod(value, assignment, p0, p1);
        default:
            return false;
        }
    } catch (const std::exception &error) {
        // The engine refused the change: nothing was written, the reason is said by the view.
        m_refusal = QString::fromUtf8(error.what());
        return false;
    }
}

// --- value helpers ---------------------------------------------------------------------------------

QVariant CBaseUsageTimesModel::hoursText(double seconds) {
    const double whole = std::trunc(seconds);
    if (!std::isfinite(whole) || whole == 0)
        return {};
    return QString::number(whole / 3600.0, 'f', 2) + QLatin1Char('h');
}

QVariant CBaseUsageTimesModel::numberText(double value) {
    if (value == 0 || !std::isfinite(value))
        return {};
    return QString::number(value, 'f', 2);
}
