#pragma once
// CConflictModel: the over-allocations of one resource as the levelling dialog lists them. The
// resource's periods are copied and ordered by start (the leveller keeps them in the order it
// made them); a period whose units exceed the resource's max units shows one row per task in it.
// Rows find their period through prefix counts of the shown periods. Read-only.

#include "engine/ResourceLeveler.h"

#include <QAbstractTableModel>

#include <vector>

class CConflictModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit CConflictModel(QObject *parent = nullptr);

    // Takes a copy of the resource's load and its max units.
    void setResource(const ResourceLoad &load, double maxUnits);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // A date as the levelling tables show it (weekday, month, day, time, year; no zone).
    static QString dateText(const QDateTime &date);

private:
    // The period (index into m_periods) and the task of a row; false beyond the rows.
    bool locate(int row, std::size_t *period, std::size_t *task) const;
    // The period's start (finish false) or finish (finish true) as shown.
    const QString &periodDate(std::size_t period, bool finish) const;

    std::vector<LoadPeriod> m_periods;  // the resource's periods by start
    double m_peakUnits = 0.0;           // kept with the copy, not shown
    double m_maxUnits = 0.0;
    std::vector<std::size_t> m_shown;   // indexes of the over-allocated periods, in order
    std::vector<int> m_rowsBefore;      // rows of the shown periods before each one; one extra at the end
    mutable std::vector<QString> m_dateTexts;  // start and finish text of each period, made on first use
};
