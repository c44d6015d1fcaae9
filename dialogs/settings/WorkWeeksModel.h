#pragma once
// The work weeks of one calendar of a project as a table (name, start, finish): row 0 is the
// standard week ("Default", read-only), then the dated weeks, then a reserve of blank rows. The
// calendar is read live through the project. Typing into the first blank row creates a one-date
// week whose seven days take their times from the base calendar; every edit is stored at once
// through the calendar's setters (one undo step each). An empty name keeps the old one and a
// value that is not a valid date is ignored; a refused edit stores nothing and shows the
// calendar's text.

#include "model/DBOID.h"
#include "model/CalendarTypes.h"

#include "dialogs/settings/CalendarTableModel.h"

class ICalendar;

class CWorkWeeksModel : public CCalendarTableModel {
    Q_OBJECT

public:
    static constexpr int kBlankRows = 29;

    explicit CWorkWeeksModel(QObject *parent = nullptr);


    // 0 for the standard week, 1 + position for a dated week, -1 when the calendar has no week
    // with this one's id.
    int rowOf(const WorkWeek &week) const;
    // Row 0: the standard week's id; rows 1..m: the dated week's; otherwise null.
    DBOID idAt(int row) const;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    int weekCount() const;
};
