#include "dialogs/settings/ConflictModel.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

namespace {
enum ConflictColumn { FromColumn, ToColumn, TaskColumn, StartSlackColumn, FinishSlackColumn, UnitsColumn, TotalColumn };
constexpr int kConflictColumns = 7;
}  // namespace

CConflictModel::CConflictModel(QObject *parent) : QAbstractTableModel(parent) { m_rowsBefore.push_back(0); }

void CConflictModel::setResource(const ResourceLoad &load, double maxUnits) {
    // The row count changes with the resource: views start over.
    beginResetModel();
    m_periods = load.periods;
    std::stable_sort(m_periods.begin(), m_periods.end(),
                     [](const LoadPeriod &a, const LoadPeriod &b) { return a.start < b.start; });
    m_dateTexts.assign(2 * m_periods.size(), QString());
    m_peakUnits = load.peakUnits;
    m_maxUnits = maxUnits;
    m_shown.clear();
    m_rowsBefore.assign(1, 0);
    for (std::size_t i = 0; i < m_periods.size(); ++i) {
        if (m_periods[i].units > m_maxUnits) {
            m_shown.push_back(i);
            m_rowsBefore.push_back(m_rowsBefore.back() + int(m_periods[i].tasks.size()));
        }
    }
    endResetModel();
}

bool CConflictModel::locate(int row, std::size_t *period, std::size_t *task) const {
    if (row < 0 || row >= m_rowsBefore.back())
        return false;
    // The first shown period whose running count passes the row holds it.
    const auto after = std::upper_bound(m_rowsBefore.begin(), m_rowsBefore.end(), row);
    const std::size_t shown = std::size_t(after - m_rowsBefore.begin()) - 1;
    *period = m_shown[shown];
    *task = std::size_t(row - m_rowsBefore[shown]);
    return true;
}

int CConflictModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rowsBefore.back(); }

int CConflictModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kConflictColumns; }

QString CConflictModel::dateText(const QDateTime &date) {
    if (!date.isValid())
        return QString();
    return date.toString(QStringLiteral("ddd MMM d hh:mm:ss yyyy"));
}

const QString &CConflictModel::periodDate(std::size_t period, bool finish) const {
    QString &text = m_dateTexts[2 * period + (finish ? 1 : 0)];
    if (text.isNull()) {
        const QDateTime &date = finish ? m_periods[period].finish : m_periods[period].start;
        text = dateText(date);
        if (text.isNull())
            text = QLatin1String("");
    }
    return text;
}

QVariant CConflictModel::data(const QModelIndex &index, int role) const {
    std::size_t periodIndex = 0;
    std::size_t taskIndex = 0;
    if (!index.isValid() || !locate(index.row(), &periodIndex, &taskIndex))
        return QVariant();
    const LoadPeriod &period = m_periods[periodIndex];
    const LoadedTask &task = period.tasks[taskIndex];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case FromColumn: return periodDate(periodIndex, false);
        case ToColumn: return periodDate(periodIndex, true);
        case TaskColumn: return task.name;
        case StartSlackColumn: return QString::number(task.startSlack / 3600) + QLatin1String(" h");
        case FinishSlackColumn: return QString::number(task.finishSlack / 3600) + QLatin1String(" h");
        case UnitsColumn: return task.units;
        case TotalColumn: return period.units;
        default: return QVariant();
        }
    case Qt::ForegroundRole: {
        static const QVariant movable = QBrush(Qt::black);
        static const QVariant fixed = QBrush(Qt::red);
        return task.movable ? movable : fixed;
    }
    case Qt::BackgroundRole: {
        static const QVariant even = QBrush(Qt::white);
        static const QVariant odd = QBrush(Qt::darkGray);
        return periodIndex % 2 == 0 ? even : odd;
    }
    default:
        return QVariant();
    }
}

QVariant CConflictModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case FromColumn: return tr("From");
    case ToColumn: return tr("To");
    case TaskColumn: return tr("Task");
    case StartSlackColumn: return tr("Start Slack");
    case FinishSlackColumn: return tr("Finish Slack");
    case UnitsColumn: return tr("Units");
    case TotalColumn: return tr("Total Units");
    default: return QVariant();
    }
}

Qt::ItemFlags CConflictModel::flags(const QModelIndex &index) const {
    // No cell is enabled or selectable.
    return index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags;
}
