#include "views/sheet/table/BaseTableViewWithScrollBarsPolicy.h"

#include "print/HtmlTableGenerator.h"
#include "storage/ConfigPropertyFilters.h"
#include "storage/GlobalConfig.h"

#include <QCursor>
#include <QScrollBar>
#include <QToolTip>

namespace {
const QString kShowScrollBars = QStringLiteral("@show_scroll_bars");
}

CBaseTableViewWithScrollBarsPolicy::CBaseTableViewWithScrollBarsPolicy(QWidget *parent)
    : CBaseTableViewPrintable(parent) {
    ConnectGlobalConfigProperties(this, SLOT(onShowHideScrollBars(QVariant)))->AddProperty(kShowScrollBars);
    horizontalScrollBar()->setTracking(false);
    verticalScrollBar()->setTracking(false);
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this,
            &CBaseTableViewWithScrollBarsPolicy::onVerticalScrollBarSliderMoved);
}

void CBaseTableViewWithScrollBarsPolicy::showHorizontalScrollBar(bool show) {
    setHorizontalScrollBarPolicy(show ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void CBaseTableViewWithScrollBarsPolicy::showVerticalScrollBar(bool show) {
    setVerticalScrollBarPolicy(show ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void CBaseTableViewWithScrollBarsPolicy::applyScrollBarSetting() {
    const bool show = CGlobalConfig::instance().GetProperty(kShowScrollBars, true).toBool();
    showHorizontalScrollBar(show);
    showVerticalScrollBar(show);
}

void CBaseTableViewWithScrollBarsPolicy::onShowHideScrollBars(const QVariant &value) {
    showHorizontalScrollBar(value.toBool());
    showVerticalScrollBar(value.toBool());
}

void CBaseTableViewWithScrollBarsPolicy::onVerticalScrollBarSliderMoved(int value) { showScrollTip(value); }

QString CBaseTableViewWithScrollBarsPolicy::rowToolTipText(int id, const QString &name) {
    CHtmlTableGenerator table(2, 1);
    table.setCellText(0, 0, tr("ID: %1").arg(id == -1 ? QString() : QString::number(id)));
    // The name is the user's text: shown as typed, never read as markup.
    table.setCellText(1, 0, tr("Name: %1").arg(name.toHtmlEscaped()));
    return table.html();
}

void CBaseTableViewWithScrollBarsPolicy::showRowToolTip(int id, const QString &name) {
    const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
    const QPoint at = viewport()->mapToGlobal(QPoint(viewport()->width(), cursor.y()));
    QToolTip::showText(at, rowToolTipText(id, name), viewport());
}
