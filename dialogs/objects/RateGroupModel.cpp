/*
 * Maps table rows to the rates of one group and turns cell edits into additions, changes and
 * deletions inside undo macros. Reading, editing and deleting all ask findRate which rate a row
 * stands for; it combines the group's order with two pin maps that must stay mirror images of each
 * other. The row count is cached and, once constructed, changes only in fitRowCount, which
 * announces the difference to the views. removeRows does not adjust it, so refreshRows has to
 * follow a deletion.
 */
#include "dialogs/objects/RateGroupModel.h"

#include "commands/ShownRate.h"
#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "storage/Currency.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QDateTime>

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

QString rateTr(const char *text) { return QCoreApplication::translate("CRateGroupModel", text); }

// A number typed or given as a number; false for anything else ("abc", an empty text).
bool readNumber(const QVariant &value, double &number) {
    if (!value.isValid() || value.isNull())
        return false;
    bool ok = false;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        // The default locale goes first and plain C notation is the fallback. Under a German
        // locale "12,5" reads as 12.5, but "1.234" reads as 1234, because the dot is a valid group
        // separator there.
        number = QLocale().toDouble(text, &ok);
        if (!ok)
            number = text.toDouble(&ok);
    } else {
        number = value.toDouble(&ok);
    }
    // Texts such as "inf" and "nan" convert successfully, so finiteness is checked separately.
    return ok && std::isfinite(number);
}

// A date or date-time; an empty value clears the date. False for anything unreadable.
bool readDate(const QVariant &value, QDateTime &date) {
    if (!value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())) {
        date = QDateTime();
        return true;
    }
    if (value.typeId() == QMetaType::QDate) {
        // A bare date becomes the first moment of that day, because the rate stores date-times.
        date = value.toDate().startOfDay();
        return date.isValid();
    }
    if (value.typeId() == QMetaType::QDateTime) {
        date = value.toDateTime();
        return date.isValid();
    }
    if (value.typeId() == QMetaType::QString) {
        const QDate day = QLocale().toDate(value.toString().trimmed(), QLocale::ShortFormat);
        // The locale's short format is tried first and gives the start of the day. The ISO
        // fallback may carry a time, so "2026-12-14T08:00:00" keeps its 08:00.
        date = day.isValid() ? day.startOfDay() : QDateTime::fromString(value.toString().trimmed(), Qt::ISODate);
        return date.isValid();
    }
    return false;
}

// A typed text that reads as no number or date is refused in the field's words (the sheet's words
// for the same fields); other values that do not read say nothing.
bool refusedText(const QVariant &value, const char *message) {
    // The answer is false in either case, so setData can return this call directly and leave
    // before anything is written.
    if (value.typeId() == QMetaType::QString && !value.toString().trimmed().isEmpty())
        showWarningMessage(QCoreApplication::translate("", message));
    return false;
}

}  // namespace

CRateGroupModel::CRateGroupModel(QObject *parent, IDocument *document, IRateGroup *group)
    : QAbstractTableModel(parent), m_document(document), m_group(group),
      m_columns{StartColumnType, FinishColumnType, StandardRateColumnType, OvertimeRateColumnType, CostPerUseColumnType} {
    m_rowCount = wantedRowCount();
}

int CRateGroupModel::wantedRowCount() const {
    int rows = MinimumRows;
    // The 2 stands for the default rate's row and one blank row: 18 dated rates still fit the
    // minimum of 20, and 19 need 21 rows.
    if (m_group)
        rows = std::max(rows, int(m_group->GetRates().DatedRates.size()) + 2);
    // A pinned rate may sit far below the group's own count. The map is ordered by row, so its
    // last key is the lowest pinned row on screen; a pin in row 19 asks for 21 rows, which leaves
    // row 20 blank.
    if (!m_rowToRate.empty())
        rows = std::max(rows, m_rowToRate.rbegin()->first + 2);
    return rows;
}

void CRateGroupModel::fitRowCount() {
    const int wanted = wantedRowCount();
    if (wanted > m_rowCount) {
        // Qt takes the first and last row inclusively: growing from 20 to 21 announces rows 20 to
        // 20. The cached count changes between the begin and end calls, as the model contract
        // requires.
        beginInsertRows(QModelIndex(), m_rowCount, wanted - 1);
        m_rowCount = wanted;
        endInsertRows();
    } else if (wanted < m_rowCount) {
        beginRemoveRows(QModelIndex(), wanted, m_rowCount - 1);
        m_rowCount = wanted;
        endRemoveRows();
    }
}

void CRateGroupModel::refreshRows() {
    // Fitted first, so that the range reported below covers rows that exist.
    fitRowCount();
    if (m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1));
}

int CRateGroupModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rowCount; }

int CRateGroupModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

e_ColumnType CRateGroupModel::columnTypeAt(int column) const {
    // The 0 for a column outside the table matches none of the five column types, so the switches
    // fall to their default.
    return column >= 0 && column < m_columns.size() ? m_columns.at(column) : 0;
}

bool CRateGroupModel::isMaterial() const {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    IResource *resource = project && m_group ? project->GetResource(m_group->GetResourceID()) : nullptr;
    return resource && resource->GetType() == EResourceType::Material;
}

double CRateGroupModel::typedRate(double typed, double kept, int period) const {
    IConfig *config = m_document ? m_document->GetConfig() : nullptr;
    // The unit is found from the old amount, because that is what decided the unit on screen.
    // Callers must therefore pass the field's value from before the edit, not the typed number.
    return keptRate(config, typed, shownRate(config, kept, period).period, period);
}

bool CRateGroupModel::findRate(int row, CResourceRate &rate) const {
    if (!m_group || row < 0)
        return false;
    // Pins win over the group's order. With two dated rates in rows 1 and 2, a rate typed into row
    // 5 comes third in the group, yet row 5 shows it.
    if (auto pinned = m_rowToRate.find(row); pinned != m_rowToRate.end()) {
        rate = m_group->GetRate(pinned->second);
        return true;
    }
    const RateGroupRates &rates = m_group->GetRates();
    if (row > int(rates.DatedRates.size()))
        return false;
    // Row 0 is the default rate, and row n shows the dated rate at index n - 1.
    const CResourceRate &candidate = row == 0 ? rates.DefaultRate : rates.DatedRates.at(row - 1);
    // The natural row of a rate pinned elsewhere stays blank, or the rate would appear twice. In
    // the example above that is row 3, which can still take a new rate; that one is then pinned to
    // row 3 itself.
    if (auto pinned = m_rateToRow.find(candidate.ID); pinned != m_rateToRow.end() && pinned->second != row)
        return false;
    rate = candidate;
    return true;
}

QVariant CRateGroupModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    CResourceRate rate;
    // Only display stops at a blank row. An editor goes on with a default-constructed rate, so it
    // opens with that rate's values.
    if (!findRate(index.row(), rate) && role == Qt::DisplayRole)
        return {};
    // Shown with the currency and the unit the rate is held in; edited as the number.
    IConfig *config = m_document ? m_document->GetConfig() : nullptr;
    const bool shown = role == Qt::DisplayRole && config;
    switch (columnTypeAt(index.column())) {
    case StandardRateColumnType: {
        // A material's rate is shown and edited in the number and period it is stored with,
        // without the unit conversion used below.
        if (isMaterial())
            return shown ? QVariant(FormatRateValue(config, rate.StandardRate, true, rate.Period))
                         : QVariant(rate.StandardRate);
        // In the unit its number reads as kept in; edited in that unit.
        const ShownRate standard = shownRate(config, rate.StandardRate, rate.Period);
        if (shown)
            return FormatRateValue(config, standard.value, false, standard.period);
        return standard.value;
    }
    case CostPerUseColumnType:
        if (shown)
            return FormatCurrencyValue(config, rate.CostPerUse);
        return rate.CostPerUse;
    case OvertimeRateColumnType: {
        if (isMaterial())
            return {};
        const ShownRate overtime = shownRate(config, rate.OvertimeRate, rate.Period);
        if (shown)
            return FormatRateValue(config, overtime.value, false, overtime.period);
        return overtime.value;
    }
    case StartColumnType:
    case FinishColumnType: {
        if (index.row() == 0)
            return QStringLiteral("--");
        const QDateTime date = columnTypeAt(index.column()) == StartColumnType ? rate.StartDate : rate.FinishDate;
        if (date.isNull())
            return role == Qt::EditRole ? QVariant(QDateTime::currentDateTime().date()) : QVariant(QDate());
        return date.date();
    }
    default:
        return {};
    }
}

bool CRateGroupModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !m_group || isUpdatesLocked())
        return false;
    const int row = index.row();
    const e_ColumnType type = columnTypeAt(index.column());
    if (row == 0 && (type == StartColumnType || type == FinishColumnType))
        return false;  // the default rate has no dates
    CResourceRate rate;
    // Whether the row already has a rate decides between SetRate and AddRate below, and also the
    // name of the undo step.
    const bool isNew = !findRate(row, rate);
    if (isNew)
        rate = CResourceRate();
    QString text;
    double number = 0;
    QDateTime date;
    switch (type) {
    case StartColumnType:
        if (!readDate(value, date))
            return refusedText(value, QT_TRANSLATE_NOOP("", "You have entered invalid date"));
        text = rateTr("Set resource rate start date");
        rate.StartDate = date;
        break;
    case FinishColumnType:
        if (!readDate(value, date))
            return refusedText(value, QT_TRANSLATE_NOOP("", "You have entered invalid date"));
        text = rateTr("Set resource rate finish date");
        rate.FinishDate = date;
        break;
    case StandardRateColumnType:
        if (!readNumber(value, number))
            return refusedText(value, QT_TRANSLATE_NOOP("", "You have entered invalid rate value"));
        text = rateTr("Set resource standard rate");
        // The right side is evaluated before the assignment, so typedRate still sees the old
        // amount.
        rate.StandardRate = isMaterial() ? number : typedRate(number, rate.StandardRate, rate.Period);
        // A rate begun by typing an amount has no start date yet, so it takes effect from now.
        if (isNew)
            rate.StartDate = QDateTime::currentDateTime();
        break;
    case OvertimeRateColumnType:
        if (isMaterial())
            return true;  // a material has no overtime
        if (!readNumber(value, number))
            return refusedText(value, QT_TRANSLATE_NOOP("", "You have entered invalid rate value"));
        text = rateTr("Set resource overtime rate");
        rate.OvertimeRate = typedRate(number, rate.OvertimeRate, rate.Period);
        if (isNew)
            rate.StartDate = QDateTime::currentDateTime();
        break;
    case CostPerUseColumnType:
        if (!readNumber(value, number))
            return refusedText(value, QT_TRANSLATE_NOOP("", "You have entered invalid cost per use value"));
        text = rateTr("Set resource per use cost");
        rate.CostPerUse = number;
        if (isNew)
            rate.StartDate = QDateTime::currentDateTime();
        break;
    default:
        return false;
    }
    if (isNew)
        text = rateTr("Add resource rate");
    {
        CUndoStackMacroGuard macro(m_document ? m_document->GetUndoStack() : nullptr, text);
        if (isNew) {
            const CResourceRate added = m_group->AddRate(rate);
            // The pins use the ID of the rate AddRate returned, and are recorded only after it
            // succeeded. If it throws, both maps stay as they were and the row remains blank.
            m_rowToRate[row] = added.ID;
            m_rateToRow[added.ID] = row;
        } else {
            m_group->SetRate(rate.ID, rate);
        }
    }
    emit dataChanged(index, index);
    // Typing into the last blank row adds another one: a new rate in row 19 of 20 brings the table
    // to 21 rows.
    fitRowCount();
    return true;
}

QVariant CRateGroupModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QStringLiteral("   ");
    return getColumnName(columnTypeAt(section), true);
}

bool CRateGroupModel::removeRows(int row, int count, const QModelIndex &parent) {
    if (parent.isValid() || !m_group || isUpdatesLocked())
        return false;
    CUndoStackMacroGuard macro(m_document ? m_document->GetUndoStack() : nullptr, rateTr("Delete resource rate(s)"));
    // Starting at 1 at the earliest keeps the default rate from being deleted, even when row 0 is
    // in the range.
    for (int current = std::max(row, 1); current < row + count; ++current) {
        CResourceRate rate;
        // Blank rows are passed over, and the call still answers true.
        if (!findRate(current, rate))
            continue;
        m_group->DeleteRate(rate.ID);
        if (auto pinned = m_rateToRow.find(rate.ID); pinned != m_rateToRow.end()) {
            // The row entry goes first, because its key is read through the iterator that the next
            // line invalidates. A leftover pin would make findRate ask the group for a deleted
            // rate.
            m_rowToRate.erase(pinned->second);
            m_rateToRow.erase(pinned);
        }
    }
    return true;
}

Qt::ItemFlags CRateGroupModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!isUpdatesLocked())
        flags |= Qt::ItemIsEditable;
    const e_ColumnType type = columnTypeAt(index.column());
    if (index.row() == 0 && (type == StartColumnType || type == FinishColumnType))
        flags &= ~Qt::ItemIsEnabled;
    return flags;
}

QString CRateGroupModel::getColumnName(e_ColumnType type, bool longForm) const {
    if (type == StartColumnType)
        return longForm ? rateTr("Effective Start Date") : rateTr("Eff. Start");
    if (type == FinishColumnType)
        return longForm ? rateTr("Effective Finish Date") : rateTr("Eff. Finish");
    // Only the two date columns have names of their own here; the rest come from the shared column
    // names.
    return CModelColumnsTextData::getColumnName(type, longForm);
}
