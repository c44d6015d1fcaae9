#pragma once
// CCalendarDelegat: paints a day cell of the calendar: the day's background by its kind (selected,
// today, day off, exception, work week), the date strip, and a bar band per listed task at
// top + 20 x level + 23 to + 37, with end lines on the start and finish days, a fill on working
// days (split gaps stay outlines) and the task's name and duration centred over its extent in the
// week row, clipped to the cell. While painting it records each bar's x extents on its start and
// finish days in the model for the hit test.

#include "model/DBOID.h"
#include "views/framework/BaseRenderInfo.h"

#include <QDate>
#include <QItemDelegate>

#include <functional>
#include <memory>

class IDocument;
class IProject;
class ITask;
class CCalendarModel;
struct CCalendarDelegatData;

class CCalendarDelegat : public QItemDelegate {
    Q_OBJECT

public:
    // The bar styles: normal (kind 0), critical (1) and milestone (2).
    class CCalendarRenderInfo : public CBaseRenderInfo {
    public:
        explicit CCalendarRenderInfo(int kind);
        void setDefaults() override;
        // The base copy, plus the kind when other is a calendar render info too.
        void copyFrom(const CBaseBrushRenderInfo *other) override;
        CBaseBrushRenderInfo *clone() const override;
        // The kind's pen and brush colours.
        void applyKindColours();
        int kind() const { return m_kind; }

    private:
        int m_kind;
    };

    // Which part of a bar a day shows.
    enum ESegment { SegmentStart, SegmentThrough, SegmentEnd, SegmentWhole };
    // What paint() paints of a cell. A printed page paints its cells without the bars' texts, then
    // the texts over them: a text wider than its bar then runs on into the free days of its lane to
    // its right, where the later cells no longer paint over it.
    enum EPaintPass { PaintAll, PaintWithoutLabels, PaintLabelsOnly };

    CCalendarDelegat(IDocument *document, QObject *parent);
    ~CCalendarDelegat() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    int width() const { return m_width; }
    void setPaintPass(EPaintPass pass) { m_pass = pass; }
    CCalendarRenderInfo *milestoneInfo() const { return m_milestone.get(); }
    CCalendarRenderInfo *criticalInfo() const { return m_critical.get(); }
    CCalendarRenderInfo *normalInfo() const { return m_normal.get(); }

    // The text rectangle of a bar in a cell: centred over the task's extent in the week row.
    static QRect taskTextRect(const QDate &date, const QDate &start, const QDate &finish, float startFraction,
                              float finishFraction, int column, int left, int right, int top, int bottom);
    // Today by the program's clock (the engine's wall clock when there is one).
    QDate today() const;

private:
    void paintDayBackground(QPainter *painter, const QRect &cell, const CCalendarDelegatData &value) const;
    void paintDayHeader(QPainter *painter, const QRect &cell, const QDate &date) const;
    void paintTasks(QPainter *painter, const QRect &cell, const CCalendarDelegatData &value, int column,
                    CCalendarModel *model) const;
    void paintTaskBar(QPainter *painter, const QRect &cell, ITask *task, ESegment segment, int level, bool selected,
                      const QDate &date, int column, CCalendarModel *model) const;

    // The texts of the bars that start in the cell's week row on its day (or run into the row's
    // first day), from their start to their bar's end or on through the free days of their lane.
    void paintLabels(QPainter *painter, const QRect &cell, const CCalendarDelegatData &value, int column,
                     CCalendarModel *model) const;
    // The bar's text: its name (or "Task ID: n") and its duration.
    static QString barText(ITask *task);
    // The task of a listed entry; null when it went away meanwhile (the next rebuild repaints).
    static ITask *entryTask(IProject *project, const DBOID &id);

    IDocument *m_document;       // not owned
    EPaintPass m_pass = PaintAll;
    mutable int m_width = 150;   // width of the last cell painted
    std::unique_ptr<CCalendarRenderInfo> m_milestone;
    std::unique_ptr<CCalendarRenderInfo> m_normal;
    std::unique_ptr<CCalendarRenderInfo> m_critical;
};
