/*
 * Draws the caption strip beside a pane's view. The active state is not stored here but asked of
 * the docker at each paint, so whoever changes the active pane must also call update, as
 * CMdiChildViewDocker::activate does.
 */
#include "views/framework/document/ViewPortHeader.h"

#include "views/framework/document/MdiChildViewDocker.h"

#include <QPainter>
#include <QStyleOptionTitleBar>

CViewPortHeader::CViewPortHeader(CMdiChildViewDocker *docker, bool collapsed)
    : QFrame(docker), m_collapsed(collapsed), m_docker(docker) {
    setObjectName(QStringLiteral("viewPortHeader"));
    applyWidth();
}

void CViewPortHeader::setCollapsed(bool collapsed) {
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    applyWidth();
    update();
}

void CViewPortHeader::applyWidth() {
    const int width = m_collapsed ? CollapsedWidth : ExpandedWidth;
    setFixedWidth(width);
    setMinimumWidth(width);
}

void CViewPortHeader::paintEvent(QPaintEvent *) {
    const bool active = m_docker && m_docker->isActive();
    QPainter painter(this);
    QStyleOptionTitleBar option;
    option.initFrom(this);
    option.titleBarFlags |= Qt::Tool;
    option.state |= QStyle::State_Enabled;
    if (active)
        option.state |= QStyle::State_Active;
    option.rect = rect();
    style()->drawComplexControl(QStyle::CC_TitleBar, &option, &painter, this);
    if (m_collapsed)
        return;
    // The caption runs from bottom to top along the strip.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Moves the origin to the bottom left corner and turns the axes, so the text rectangle's x
    // runs upwards. For a strip 21 wide and 300 high, QRect(0, 2, 300, 19) covers the full height
    // and the columns from 2 to 20.
    painter.translate(0, height());
    painter.rotate(-90);
    QFont font = painter.font();
    if (active) {
        font.setBold(true);
        painter.setFont(font);
    } else {
        painter.setPen(Qt::darkGray);
    }
    painter.drawText(QRect(0, 2, height(), width() - 2), Qt::AlignCenter, windowTitle());
}
