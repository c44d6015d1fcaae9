#pragma once
// CTabWidget: a tab widget that reports a right click on a tab with the tab's page (its tab bar
// is a CTabBar). A right click beside the tabs reports nothing.

#include <QTabBar>
#include <QTabWidget>

class CTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};

class CTabWidget : public QTabWidget {
    Q_OBJECT

public:
    explicit CTabWidget(QWidget *parent = nullptr);

signals:
    void onContextMenu(QWidget *page, const QPoint &globalPosition);
};
