#pragma once
// CRateGroupModel: one rate group (cost rate table) of a resource as a table. Row 0 shows the
// group's default rate (its two date cells are disabled), the rows below the dated rates in the
// group's order, then blank rows into which new rates are typed. There are always 20 rows, and
// more when the group holds more dated rates, so every rate is reachable, with one blank row
// after the last. A rate typed into a blank row is added at the end of the group's list but
// stays in the row where it was typed (it is pinned there) for the life of the model.
//
// Every edit is one undo-stack macro of the document ("Add resource rate", "Set resource standard
// rate", ...); a value that is not a number or date is refused and nothing is written. Refusals
// of the engine are thrown on to the cell delegate, which shows them. While updates are locked the
// table is read-only.

#include "fields/ColumnCatalogue.h"
#include "model/DBOID.h"
#include "model/ResourceRate.h"

#include <QAbstractTableModel>
#include <QList>

#include <map>

class IDocument;
class IRateGroup;

class CRateGroupModel : public QAbstractTableModel, public CModelColumnsTextData {
    Q_OBJECT

public:
    static constexpr e_ColumnType StartColumnType = 22;
    static constexpr e_ColumnType FinishColumnType = 23;
    static constexpr e_ColumnType StandardRateColumnType = 0x200D;
    static constexpr e_ColumnType OvertimeRateColumnType = 0x200E;
    static constexpr e_ColumnType CostPerUseColumnType = 0x200F;
    static constexpr int MinimumRows = 20;

    CRateGroupModel(QObject *parent, IDocument *document, IRateGroup *group);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QString getColumnName(e_ColumnType type, bool longForm) const override;

    // The rate a row shows; false for a blank row.
    bool findRate(int row, CResourceRate &rate) const;
    e_ColumnType columnTypeAt(int column) const;
    IRateGroup *rateGroup() const { return m_group; }
    // Tells the views that every row may show another rate (after deletions) and fits the row
    // count to the rates.
    void refreshRows();

private:
    bool isMaterial() const;
    // A number typed over a rate of the row, in the unit that rate was shown in, as the row keeps it.
    double typedRate(double typed, double kept, int period) const;
    int wantedRowCount() const;
    void fitRowCount();

    IDocument *m_document;  // not owned
    IRateGroup *m_group;    // not owned
    QList<e_ColumnType> m_columns;
    std::map<int, DBOID> m_rowToRate;  // rates added here, pinned to their rows
    std::map<DBOID, int> m_rateToRow;
    int m_rowCount = MinimumRows;
};
