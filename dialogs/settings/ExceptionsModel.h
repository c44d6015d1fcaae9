#pragma once
// The exceptions of one calendar of a project as a table (name, start, finish), followed by a
// reserve of blank rows. The calendar is read live through the project. Typing into the first
// blank row creates a nonworking single-date exception on the day picked (its editor left empty
// creates none); every edit is stored
// at once through the calendar's setters (one undo step each). A refused edit stores nothing and
// shows the calendar's text.
//
// The Finish of an exception made here follows its Start (a single date wherever the Start is
// typed) until its Finish is typed. Dates typed that would make an exception last longer than a
// year are asked about first, once the edit is over; nothing is stored unless the user agrees.

#include "model/DBOID.h"
#include "model/CalendarTypes.h"

#include "dialogs/settings/CalendarTableModel.h"

#include <QDate>
#include <QSet>

class ICalendar;

class CExceptionsModel : public CCalendarTableModel {
    Q_OBJECT

public:
    static constexpr int kBlankRows = 30;

    explicit CExceptionsModel(QObject *parent = nullptr);

    // The day a new exception starts and ends on: the day the user picked in the dialog's month
    // view. Without one, the day after the last exception's finish (today without exceptions).
    void setNewRecordDate(QDate date) { m_newRecordDate = date; }

    // The row of the exception with this one's id, or -1.
    int rowOf(const CalendarException &exception) const;
    // The id of the exception of a row; null for blank and negative rows.
    DBOID idAt(int row) const;
    // Whether the Finish of this exception still follows its Start; stopFollowing ends it (its
    // Finish was set by the user elsewhere).
    bool finishFollowsStart(const DBOID &id) const { return m_finishFollows.contains(id.value()); }
    void stopFollowing(const DBOID &id) { m_finishFollows.remove(id.value()); }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    int exceptionCount() const;
    // Stores the record edited in a cell (a new one added); true when the calendar took it.
    bool store(const CalendarException &record, bool isNew, int column, const QModelIndex &index);

    QDate m_newRecordDate;        // null: the day after the last exception
    QSet<int> m_finishFollows;    // ids of exceptions made here whose Finish follows their Start
};
