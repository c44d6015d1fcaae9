#include "views/network/RelationshipPrintable.h"

#include "views/network/RelationShipView.h"
#include "views/network/RelationshipScene.h"

#include "storage/MessageError.h"

#include <QCoreApplication>
#include <QPainter>

int CRelationshipPrintable::pageCount() { return m_view->scene()->entryCount() == 0 ? 0 : m_view->printPageCount(m_pageRect); }

QString CRelationshipPrintable::title() { return m_view->printTitle(); }

QSize CRelationshipPrintable::contentSize() { return m_view->printContentSize(); }

void CRelationshipPrintable::printPage(int page, QPaintDevice *device) {
    QPainter painter(device);
    paintPage(page, &painter);
}

void CRelationshipPrintable::paintPage(int page, QPainter *painter) { m_view->paintPrintPage(page, painter, m_pageRect); }

bool CRelationshipPrintable::checkPrintable() {
    if (m_view->scene()->entryCount() == 0)
        throw CMessageError(QCoreApplication::translate("CRelationshipPrintable", "There is no data for you to print"));
    return true;
}
