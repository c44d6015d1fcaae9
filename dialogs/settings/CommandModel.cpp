#include "dialogs/settings/CommandModel.h"

#include "fields/EditorData.h"
#include "fields/EditorDataBuilders.h"
#include "dialogs/settings/ConflictModel.h"

#include <cmath>
#include <limits>

namespace {
enum CommandColumn { TaskNameColumn, KindColumn, DurationColumn, SplitDateColumn };
constexpr int kCommandColumns = 4;
constexpr double kSecondsPerHour = 3600.0;
}  // namespace

CCommandModel::CCommandModel(QObject *parent, Clock clock) : QAbstractTableModel(parent), m_clock(std::move(clock)) {
    m_kinds.insert(LevelingCommand::Split, tr("Split"));
    m_kinds.insert(LevelingCommand::MoveRight, tr("Move to the right"));
}

void CCommandModel::setCommands(CResourceLeveler::Commands *commands, int resourceId) {
    // The row count changes with the resource: views start over.
    beginResetModel();
    m_commands = commands;
    m_resourceId = resourceId;
    endResetModel();
}

QDateTime CCommandModel::now() const {
    if (m_clock)
        return m_clock();
    // Model dates are wall-clock values kept with the UTC spec.
    const QDateTime local = QDateTime::currentDateTime();
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

int CCommandModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    return hasCommands() ? int(m_commands->size()) : 1;
}

int CCommandModel::columnCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    return hasCommands() ? kCommandColumns : 1;
}

QVariant CCommandModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    if (!hasCommands())
        return role == Qt::DisplayRole ? QVariant(tr("There are no leveling commands for this resource")) : QVariant();
    const LevelingCommand &command = (*m_commands)[std::size_t(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case TaskNameColumn: return command.taskName;
        case KindColumn: return m_kinds.value(command.kind);
        case DurationColumn: return QString::number(command.amount / kSecondsPerHour, 'g', 6) + tr(" h");
        case SplitDateColumn:
            return command.kind == LevelingCommand::Split ? CConflictModel::dateText(command.splitDate) : QString();
        default: return QVariant();
        }
    }
    if (role == Qt::EditRole) {
        switch (index.column()) {
        case KindColumn:
            return makeCellComboBoxEditorData(m_kinds, command.kind, const_cast<CCommandModel *>(this), index, false,
                                              false, 0, QString());
        case DurationColumn: return double(command.amount / 3600);
        case SplitDateColumn: return command.splitDate.isValid() ? command.splitDate : now();
        default: return QVariant();
        }
    }
    return QVariant();
}

bool CCommandModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !hasCommands() || !index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return false;
    LevelingCommand &command = (*m_commands)[std::size_t(index.row())];
    if (command.resourceId != m_resourceId)
        return false;
    switch (index.column()) {
    case KindColumn: {
        const QVariant kind = value.canConvert<CComboBoxEditorData>()
                                  ? value.value<CComboBoxEditorData>().currentValue(1)
                                  : QVariant();
        if (!kind.isValid() || !m_kinds.contains(kind.toInt()))
            return false;
        command.kind = kind.toInt();
        if (command.kind == LevelingCommand::Split && !command.splitDate.isValid())
            command.splitDate = now();
        return true;
    }
    case DurationColumn: {
        bool ok = false;
        const double seconds = value.toDouble(&ok) * kSecondsPerHour;
        // A length must be a whole number of seconds that an int holds, and not negative.
        if (!ok || !std::isfinite(seconds) || seconds < 0.0 || seconds > double(std::numeric_limits<int>::max()))
            return false;
        command.amount = int(seconds);
        return true;
    }
    case SplitDateColumn: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid())
            return false;
        command.splitDate = QDateTime(date.date(), date.time(), Qt::UTC);
        return true;
    }
    default:
        return false;
    }
}

QVariant CCommandModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!hasCommands())
        return QVariant();
    switch (section) {
    case TaskNameColumn: return tr("Task");
    case KindColumn: return tr("Type");
    case DurationColumn: return tr("Duration");
    case SplitDateColumn: return tr("Split date");
    default: return QVariant();
    }
}

Qt::ItemFlags CCommandModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled;
    if (!hasCommands() || index.row() >= rowCount())
        return result;
    const LevelingCommand &command = (*m_commands)[std::size_t(index.row())];
    if (command.resourceId != m_resourceId)
        return result;
    const bool editable = index.column() == KindColumn || index.column() == DurationColumn ||
                          (index.column() == SplitDateColumn && command.kind == LevelingCommand::Split);
    if (editable)
        result |= Qt::ItemIsSelectable | Qt::ItemIsEditable;
    return result;
}
