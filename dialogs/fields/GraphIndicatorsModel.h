#pragma once
// CGraphIndicatorsModel: the grid of the graphical indicators dialog over its own copy of an
// indicator record: one row per condition (test, value, image), then blank rows up to 200. Cells
// are edited through combo-box editor data: the eight tests, the fields a formula of the sheet's
// kind may use (or a typed value), and the indicator images. Copy and paste of whole conditions
// go through the model's own buffer, not the clipboard.

#include "dialogs/fields/BlankRowsTableModel.h"
#include "fields/CustomFieldIndicators.h"
#include "fields/IDataTable.h"

#include <QList>

// The indicator images as a one-column items table (a pixmap per row, in store order).
IDataTablePtr createIndicatorImagesTable();

class CGraphIndicatorsModel : public CBlankRowsTableModel {
    Q_OBJECT

public:
    // Works on a copy of the record (empty conditions dropped). modelKind: the sheet's kind.
    CGraphIndicatorsModel(const CustomFieldIndicators &indicators, const QString &fieldTitle, int modelKind,
                          QObject *parent = nullptr);

    int itemCount() const override { return int(m_indicators.conditions.size()); }
    int columnCount(const QModelIndex &parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Edit role only: a test needs editor data with a current item, a value editor data or a
    // non-empty text, an image editor data or a number. A blank row first gets the conditions up
    // to it.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    bool moveRowUp(int row);
    bool moveRowDown(int row);
    // Gives the row the condition's test, value and image; a blank row first gets the conditions
    // up to it. False for a negative row.
    bool setRow(int row, const CustomFieldIndicatorCondition &condition);

    const CustomFieldIndicators &indicators() const { return m_indicators; }

    QList<CustomFieldIndicatorCondition> copyBuffer;  // filled by Copy, read by Paste

private:
    QVariant editData(const QModelIndex &index) const;
    // Appends empty conditions so that row is a condition.
    void extendTo(int row);

    CustomFieldIndicators m_indicators;  // the dialog's working copy
    QString m_fieldTitle;
    int m_modelKind;
};
