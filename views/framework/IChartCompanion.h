#pragma once
// IChartCompanion: the chart half of a Gantt-type view group (Gantt, roll-up and date roll-up
// charts) as its sheet half calls it. The sheet finds it with a dynamic_cast on the companion
// widget it is given (IView::setCompanionView). The chart's selection request reaches the sheet
// as the chart widget's signal "tryToTaskSelection(int)" (a task number), connected queued.

#include "print/IPrintable.h"
#include "storage/SqlTypes.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QRect>
#include <QVariant>

class QPainter;

class IChartCompanion {
public:
    virtual ~IChartCompanion() = default;
    // Scrolls the time axis so that the date at 00:00 is at the left edge.
    virtual void goToDate(const QDate &date) = 0;
    // The chart's handling of a project change; the sheet passes its own changes on.
    virtual void onProjectTablesModified(const ChangedTablesMap &changes) = 0;
    // Computes the printed part of the scene from 00:00 of from to 23:59 of to, with labels.
    virtual void setPrintDateRange(const QDate &from, const QDate &to) = 0;
    // The printed part of the last setPrintDateRange in the chart scene's coordinates (whole pixels).
    virtual QRect printExtent() = 0;
    // The horizontal extents [left, right] of the bar labels shown in that printed part, in the
    // chart scene's x (whole pixels), every row's labels made.
    virtual QList<QPair<int, int>> printLabelExtents() = 0;
    // Paints the legend of the chart's bar styles into the rectangle.
    virtual void paintLegend(QPainter *painter, const QRect &rect) = 0;
    // Renders the scene rectangle source (time-scale header and rows) into target at print scale.
    virtual void renderChartPart(QPainter *painter, const QRectF &target, const QRect &source) = 0;
    // The view state to restore after printing (scroll position, zoom).
    virtual QVariant printViewState() = 0;
    // Restores a state noted with printViewState.
    virtual void restorePrintViewState(const QVariant &state) = 0;
    // Asks every item of the chart's scene to update itself.
    virtual void refreshScene() = 0;
    // Opens the chart format dialog on its working-time page.
    virtual void formatWorkingTime() = 0;
    // Opens the chart format dialog on its non-working-time page.
    virtual void formatNonWorkingTime() = 0;
    // Opens the chart format dialog on its time-scale page.
    virtual void formatTimeScale() = 0;
    // Opens the chart format dialog on its grid-and-links page.
    virtual void formatGridAndLinks() = 0;
    // The chart's printing, which the sheet drives together with its own.
    virtual IPrintableView *printable() = 0;
};
