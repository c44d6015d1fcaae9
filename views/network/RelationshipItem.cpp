/*
 * Draws a task box from what the project holds at paint time: the item keeps only the task's ID,
 * so a renamed task shows its new name at the next repaint and a deleted one draws nothing.
 */
#include "views/network/RelationshipItem.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"

#include <QLinearGradient>
#include <QPainter>

#include <exception>

CRelationshipItem::CRelationshipItem(IDocument *document, const DBOID &taskId)
    : m_document(document), m_brush(gradientBrush(false)), m_taskId(taskId),
      m_pen(QBrush(Qt::black, Qt::SolidPattern), 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin) {}

QBrush CRelationshipItem::gradientBrush(bool selected) {
    // The gradient runs over y 0 to 40 but the box covers only 5 to 35, so neither end colour is
    // fully reached.
    QLinearGradient gradient(0, 0, 0, 40);
    gradient.setColorAt(0, QColor(249, 252, 254));
    gradient.setColorAt(1, selected ? QColor(246, 226, 227) : QColor(201, 226, 248));
    return QBrush(gradient);
}

QRectF CRelationshipItem::boundingRect() const { return QRectF(100, 5, 150, 30); }

QString CRelationshipItem::text() const {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project)
        return QString();
    try {
        const ITask *task = project->GetTask(m_taskId);
        return task ? QString::number(task->GetNumber()) + QLatin1String(": ") + task->GetName() : QString();
    } catch (const std::exception &) {
        return QString();  // deleted before the diagram was rebuilt
    }
}

void CRelationshipItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    const QString label = text();
    if (label.isNull())
        return;
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    painter->drawRect(QRectF(100, 5, 150, 30));
    // Drawn over the first rectangle; its right and bottom edges run 4 units inside the outer
    // ones, which gives the box a double border there.
    painter->drawRect(QRectF(100, 5, 146, 26));
    painter->drawText(QRectF(QPointF(105, 10), QPointF(244, 39)), Qt::AlignLeft, label);
}

void CRelationshipItem::setItemSelected(bool selected) {
    m_brush = gradientBrush(selected);
    CSelectedGraphicsItem::setItemSelected(selected);
}
