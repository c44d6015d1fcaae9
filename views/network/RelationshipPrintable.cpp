/*
 * Turns the view's page count into a one-column grid and hands each grid row to the view as a page
 * number; beginPrinting and endPrinting bracket a job to save and restore the shown task.
 */
#include "views/network/RelationshipPrintable.h"

#include <QCoreApplication>

CRelationshipPrintable::CRelationshipPrintable() = default;

CRelationshipPrintable::~CRelationshipPrintable() = default;

bool CRelationshipPrintable::checkPrintable() {
    if (printEntryCount() > 0)
        return true;
    // Throws a QString by value, so a handler for std::exception does not catch it.
    throw QCoreApplication::translate("", "There is no data for you to print");
}

void CRelationshipPrintable::computePageGrid(const QSize &pageSize, const CPageScaling &, QList<QSize> &pages,
                                             int &columns) {
    columns = 0;
    if (printEntryCount() == 0 || pageSize.width() <= 0 || pageSize.height() <= 0)
        return;
    const int count = printPageCount(QRect(QPoint(0, 0), pageSize));
    for (int i = 0; i < count; ++i)
        pages.append(pageSize);
    columns = 1;
}

void CRelationshipPrintable::paintGridPage(int row, int, QPainter *painter, const QRect &pageRect) {
    paintPrintPage(row, painter, pageRect);
}

void CRelationshipPrintable::beginPrinting() { m_shownBeforePrinting = shownEntry(); }

void CRelationshipPrintable::endPrinting() {
    if (m_shownBeforePrinting >= 0)
        showEntry(m_shownBeforePrinting);
    // With -1 here, an endPrinting that had no beginPrinting leaves the diagram alone.
    m_shownBeforePrinting = -1;
}
