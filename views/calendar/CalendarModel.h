#pragma once
// CCalendarModel: four week rows of seven days (Monday first) from startDate, over the project's
// tasks. A rebuild lists every task (not summaries; the project summary task only when
// "show_summary_task" is on) on each day from its start date to its finish date and stacks the
// tasks in levels: in start order, each takes the lowest level whose last task finished strictly
// before it starts, so a task keeps its level in every week it crosses. The delegate records each
// bar's x extents on its start and finish days while painting, and taskAt hit-tests against them.

#include "model/DBOID.h"
#include "views/calendar/CalendarDelegatData.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <vector>

class IDocument;

class CCalendarModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct TaskLevel {
        int level = 0;
        bool selected = false;
    };
    struct BarExtent {
        int startDayLeft = 0;
        int startDayRight = 0;
        int finishDayLeft = 0;
        int finishDayRight = 0;
    };

    // The Monday on or before date.
    static QDate mondayOnOrBefore(const QDate &date);

    CCalendarModel(const QDate &startDate, QObject *parent, IDocument *document);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QDate &startDate() const { return m_startDate; }
    // Moves the first week to the Monday on or before date; announces nothing.
    void setStartDate(const QDate &date);
    // The date of a cell.
    QDate dateAt(int row, int column) const { return m_startDate.addDays(qint64(row) * m_columns + column); }

    void setTaskSelected(DBOID id, bool selected);
    // Appends the selected ids in ascending order.
    void selectedTasks(QList<DBOID> &ids) const;
    // The highest selected id; invalid when none.
    DBOID currentTask() const;
    void clearTaskSelection();
    // Selects only this task and shows the week of its start; its level (0 for the invalid id).
    int showTask(DBOID id);
    // The task whose bar covers x on the level in that cell; invalid when none.
    DBOID taskAt(int row, int column, int x, int level) const;
    // finishDayRight of the task's recorded extents; 0 when none is recorded.
    int finishDayBarEnd(DBOID id) const;

    // The level of a listed task; -1 when it is not listed.
    int taskLevel(DBOID id) const;
    // Whether the task is listed.
    bool isListed(DBOID id) const { return m_taskLevels.count(id) != 0; }
    // The tasks listed on a day, in listing order.
    const std::vector<DBOID> &tasksOn(const QDate &date) const;
    // The highest level of the tasks listed on a day; -1 for a day without tasks.
    int highestLevelOn(const QDate &date) const;
    // Records a bar's extents (the delegate, while painting).
    BarExtent &barExtent(DBOID id) { return m_barExtents[id]; }
    const std::map<DBOID, BarExtent> &barExtents() const { return m_barExtents; }
    IDocument *document() const { return m_document; }

    QDate selectedDay;  // the day last pressed; null at first

public slots:
    // Rebuilds the lists and levels and announces the new layout (the argument is ignored).
    void OnShowSummaryTask(const QVariant &value = QVariant());

private:
    void rebuild();
    QString weekLabel(int section) const;

    std::map<QDate, std::vector<DBOID>> m_dayTasks;
    std::map<DBOID, TaskLevel> m_taskLevels;
    IDocument *m_document = nullptr;  // not owned
    QDate m_startDate;
    int m_columns = 7;
    int m_rows = 4;
    std::map<int, QString> m_dayNames;
    std::map<DBOID, BarExtent> m_barExtents;
    bool m_built = false;  // a rebuild ran
};
