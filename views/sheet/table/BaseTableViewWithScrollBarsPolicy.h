#pragma once
// CBaseTableViewWithScrollBarsPolicy: shows or hides both scroll bars of every sheet by the global
// setting "@show_scroll_bars" (followed while the view lives), makes the scroll bars report their
// value only when the slider is released, and offers the row tool tip shown while the vertical
// slider is dragged.

#include "views/sheet/table/BaseTableViewPrintable.h"

class CBaseTableViewWithScrollBarsPolicy : public CBaseTableViewPrintable {
    Q_OBJECT

public:
    explicit CBaseTableViewWithScrollBarsPolicy(QWidget *parent = nullptr);

    // As needed when show is true, else always off.
    virtual void showHorizontalScrollBar(bool show);
    virtual void showVerticalScrollBar(bool show);
    // Called while the vertical slider is dragged to value; sheets show the row tool tip.
    virtual void showScrollTip(int) {}

    // Reads "@show_scroll_bars" (default true) and applies it to both scroll bars.
    void applyScrollBarSetting();
    // The row tool tip at the viewport's right edge at the cursor's height: "ID: %1" (empty for
    // an id of -1) and "Name: %1".
    void showRowToolTip(int id, const QString &name);
    // Its text.
    static QString rowToolTipText(int id, const QString &name);

private slots:
    void onShowHideScrollBars(const QVariant &value);

protected slots:
    void onVerticalScrollBarSliderMoved(int value);
};
