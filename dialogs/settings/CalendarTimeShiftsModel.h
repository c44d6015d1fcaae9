#pragma once
// The shifts of one day as a two-column table (start, end), followed by a fixed reserve of blank
// rows; only the shift rows and the first blank row can be edited. The model never changes a day
// in place: the editing subclasses build a changed copy and store it in the record they edit.

#include "model/CalendarTypes.h"

#include <QAbstractTableModel>

class CCalendarTimeShiftsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kBlankRows = 20;

    explicit CCalendarTimeShiftsModel(DayCalendarPtr dayCalendar, QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    // The day shown; may be empty (no shifts).
    virtual DayCalendarPtr dayCalendar() const { return m_dayCalendar; }
    // The number of rows that hold a shift; the first blank row follows them.
    virtual int shiftRows() const;

private:
    DayCalendarPtr m_dayCalendar;
};
