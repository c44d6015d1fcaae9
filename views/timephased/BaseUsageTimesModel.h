#pragma once
// CBaseUsageTimesModel: the model of a usage view's time-phased grid. Each sheet row of the usage
// sheet beside it takes one grid row per shown detail kind (ModelSection, in ascending kind);
// each column is one period of the time unit (a step code of ui/TimeScale.h) counted from the
// first column start. Like the project's dates, column starts are wall-clock values held as UTC
// date-times, so that periods do not move with the process's time zone. The model gives the header texts, the cell colours and flags and the three
// grid edits of an assignment row (work, actual work, actual overtime in a period); the values
// come from the concrete models through detailData.
//
// Values are read through a cache: per sheet row object and block of columns, the concrete model
// fills the values of every shown kind at once, so a repaint asks the project model once per row
// and block instead of once per cell. The cache is dropped whenever the layout, the time unit,
// the columns or the project change.

#include "model/DBOID.h"
#include "model/Duration.h"
#include "views/timephased/IUsageModelInterface.h"
#include "views/timephased/ModelSection.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QString>

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class IAssignment;
class ICalendar;
class IDocument;
class IProject;
class ITableView;

class CBaseUsageTimesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    CBaseUsageTimesModel(QObject *parent, IDocument *document, const QDate &firstDate, int columnCount);
    ~CBaseUsageTimesModel() override;

    // The value of one cell; the concrete models read it through cachedValue.
    virtual QVariant detailData(const QModelIndex &index) const = 0;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The detail kinds offered, with their shown flags, ordered by kind.
    const std::map<int, bool> &detailSections() const { return m_detailSections; }
    void addDetailSection(int kind, bool shown);
    int visibleDetailCount() const;
    // The shown kind of a grid row; 0 when none is found.
    int detailKindOfRow(int row) const;
    // The sheet row of a grid row.
    int sheetRowOfRow(int row) const;
    // The UsageRowKind of a grid row's sheet row (UsagePastEndRow when no sheet is bound).
    int rowKindOfRow(int row) const;
    DBOID rowObjectIdOfRow(int row) const;

    void setSheetTableView(std::shared_ptr<ITableView> sheet);
    void setUsageInterface(std::shared_ptr<IUsageModelInterface> rows);

    int timeUnit() const { return m_timeUnit; }
    void setTimeUnit(int code);
    const QDateTime &firstColumnStart() const { return m_firstColumnStart; }
    void setFirstColumnStart(const QDateTime &start);
    // Columns only grow.
    void setColumnCount(int count);
    // The start of column c, also for c = -1 and c = the column count; null for an unknown unit.
    QDateTime columnStart(int column) const;
    QString columnLabel(int column) const;
    // The column whose period holds the wall-clock moment t (negative before the first column);
    // 0 for an unknown unit or an invalid t.
    int columnOfDate(const QDateTime &t) const;
    void moveStartOnePeriodBack();

    QVariant cellBackground(const QModelIndex &index) const;
    QVariant cellForeground(const QModelIndex &index) const;

    // The grid edits of an assignment in the period [p0, p1). Texts are hours ("8" or "8h");
    // an unreadable, negative or non-finite text is refused (false, nothing written). A refused
    // work edit leaves its reason for the view to say (takeRefusal).
    bool setWorkInPeriod(const QVariant &value, IAssignment *assignment, const QDateTime &p0, const QDateTime &p1);
    bool setActualWorkInPeriod(const QVariant &value, IAssignment *assignment, const QDateTime &p0,
                               const QDateTime &p1);
    bool setActualOvertimeInPeriod(const QVariant &value, IAssignment *assignment, const QDateTime &p0,
                                   const QDateTime &p1);

    static QVariant hoursText(double seconds);
    static QVariant numberText(double value);
    // Seconds of work of the assignment's phases (gaps left out) up to t, on its calendar; for a
    // material resource the quantity done by then.
    static double cumulativeWorkUntil(const IAssignment *assignment, const QDateTime &t);
    // The hours read from a cell text: a trailing "h" is removed; false when unreadable, negative
    // or not finite.
    static bool readHours(const QVariant &value, double &hours);

    IDocument *document() const { return m_document; }
    // Why the last edit wrote nothing, once; empty when it was not refused (or nothing changed).
    QString takeRefusal() { return std::exchange(m_refusal, QString()); }

public slots:
    void OnHideShowSection(int kind, bool shown);
    void modelUpdated();

protected:
    // The values of one sheet row for the columns [first, first + count): values[kind][i] for
    // every shown kind. The concrete models compute them from the project.
    using RowValues = std::vector<std::vector<QVariant>>;
    virtual void computeRowValues(int rowKind, const DBOID &id, int first, int count, RowValues &values) const = 0;
    // The value of a cell from the cache, computing its row block when missing.
    QVariant cachedValue(const QModelIndex &index) const;
    IProject *project() const;
    // The period starts of the columns [first, first + count], count + 1 values.
    std::vector<QDateTime> columnStarts(int first, int count) const;
    std::vector<int> shownKinds() const;

private slots:
    void dropCache();

private:
    static constexpr int BlockColumns = 32;
    struct BlockKey {
        int rowKind;
        int id;
        int block;
        bool operator==(const BlockKey &) const = default;
    };
    struct BlockKeyHash {
        std::size_t operator()(const BlockKey &key) const noexcept {
            return std::size_t(key.id) * 1000003u ^ std::size_t(key.block) * 31u ^ std::size_t(key.rowKind);
        }
    };
    // Whether the calendar has working time in the column's period (cached per calendar).
    bool hasWorkTime(const ICalendar *calendar, int column) const;

    std::map<int, bool> m_detailSections;
    int m_timeUnit = 86400;
    IDocument *m_document;
    std::shared_ptr<ITableView> m_sheetTable;
    std::shared_ptr<IUsageModelInterface> m_sheetRows;
    QDateTime m_firstColumnStart;
    int m_columnCount;
    QString m_refusal;  // the reason of the last refused edit, until the view takes it
    mutable std::unordered_map<BlockKey, RowValues, BlockKeyHash> m_cache;
    mutable std::unordered_map<const ICalendar *, std::vector<signed char>> m_workTimeCache;
};
