#pragma once
// CResourceGraphTableModel: the values of the resource graph for one resource. Each column is one
// period of a time unit (a step code of ui/TimeScale.h) from the start date; the four rows are the
// upper and lower time-scale labels, the value as a bar and the value as text, each cell a
// DelegatData record for the bar delegate. The shown field is peak units, work, overallocated work
// or cost.
//
// Peak units come from the resource's units profile: ordered steps, each key starting the total of
// assignment units in force until the next key, built by one sweep over the sorted phase ends.
// Work, available time and cost of every column are computed in one pass over the assignments the
// first time a value cell is asked for after a layout change or a project change, and with them the
// records of the value rows. The cost, the
// overallocation and the capacity maxima only grow while the model lives, so a scale keeps the
// largest value seen; when a value raises one, the model posts one queued layout change (never
// inside data). Project dates are wall-clock values held as UTC date-times; so are the periods.

#include "model/DBOID.h"
#include "views/timephased/graph/DelegatData.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QDateTime>

#include <utility>
#include <vector>

class IDocument;
class IProject;
class IResource;

class CResourceGraphTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    CResourceGraphTableModel(QObject *parent, IDocument *document, const QDate &start, int columns);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    DBOID ResourceId() const { return m_resourceId; }
    void SetDisplayField(e_ResourceGraphFieldType field);
    e_ResourceGraphFieldType DisplayField() const { return m_field; }
    // Unknown codes are ignored.
    void SetTimeUnit(int code);
    int TimeUnit() const { return m_timeUnit; }
    void SetStartDate(const QDateTime &start);
    const QDateTime &StartDate() const { return m_start; }
    void MoveStartDateBack();
    void SetColumnCount(int count);
    // The start of column k (any k); null for an unknown unit.
    QDateTime PeriodStart(int column) const;
    void RebuildUnitsProfile();
    QDateTime ProfileFirstDate() const;
    QDateTime ProfileLastDate() const;

    // The labels of the period that starts at t.
    static QString UpperScaleLabel(int unit, const QDateTime &t);
    static QString LowerScaleLabel(int unit, const QDateTime &t);
    // The nominal length of a unit in seconds (zoom conversions); 0 for an unknown code.
    static qint64 NominalLength(int unit);
    // The highest units total in force in the period of the model's unit that holds t.
    float PeakUnitsInPeriod(const QDateTime &t) const;

    float UnitsScaleMax() const { return m_unitsScaleMax; }
    float MaxUnits() const { return m_maxUnits; }
    float CostMax() const { return m_costMax; }
    float OverallocationMax() const { return m_overallocationMax; }
    float CapacityMax() const { return m_capacityMax; }
    // The profile's steps: (moment, total units from it on).
    std::vector<std::pair<QDateTime, float>> UnitsProfile() const;

public slots:
    void SetResourceId(DBOID id);

signals:
    void RedrawResourceGraphResourceView();
    void StartDateChanged(QDateTime start);
    void ColumnCountChanged(int count);

private slots:
    void dropValuesSlot();

private:
    // Work (seconds; a material's quantity), available working time (seconds) and cost per column.
    struct ColumnValues {
        bool valid = false;
        std::vector<double> work;
        std::vector<double> available;
        std::vector<double> cost;
        std::vector<DelegatData> records;  // the value rows' records, made with the final maxima
    };

    IProject *project() const;
    // The shown resource, or null (also when the project no longer knows it).
    IResource *resource() const;
    void relayout();
    void dropValues() const;
    const ColumnValues &values() const;
    void computeValues(ColumnValues &values) const;
    // Raises a running maximum; a raise posts one queued layout change.
    void raise(float &maximum, double value) const;
    DelegatData valueRecord(int column) const;
    DelegatData peakUnitsData(IResource *resource, int column) const;
    DelegatData workData(IResource *resource, int column) const;
    DelegatData overallocationData(IResource *resource, int column) const;
    DelegatData costData(int column) const;

    e_ResourceGraphFieldType m_field = RGF_PeakUnits;
    float m_unitsScaleMax = 0;
    float m_maxUnits = 0;
    mutable float m_costMax = 0;
    mutable float m_overallocationMax = 0;
    mutable float m_capacityMax = 0;
    std::vector<std::pair<qint64, float>> m_profile;  // (UTC milliseconds, total units), ascending
    DBOID m_resourceId = INVALID_DBOID;
    int m_timeUnit = 86400;
    IDocument *m_document = nullptr;  // not owned
    QDateTime m_start;
    int m_columns = 0;
    mutable ColumnValues m_values;
    mutable bool m_layoutPosted = false;
};
