#include "widgets/TabWidget.h"

#include <QContextMenuEvent>

void CTabBar::contextMenuEvent(QContextMenuEvent *event) {
    QTabBar::contextMenuEvent(event);
    const int tab = tabAt(event->pos());
    auto *tabWidget = qobject_cast<CTabWidget *>(parentWidget());
    if (tab < 0 || !tabWidget)
        return;
    QMetaObject::invokeMethod(tabWidget, "onContextMenu", Qt::DirectConnection,
                              Q_ARG(QWidget *, tabWidget->widget(tab)),
                              Q_ARG(QPoint, event->globalPos()));
}

CTabWidget::CTabWidget(QWidget *parent) : QTabWidget(parent) {
    setTabBar(new CTabBar(this));
}
