#include "views/sheet/table/BaseTableViewWithExtVHdr.h"

#include "views/sheet/table/BaseViewVerticalHeader.h"

CBaseTableViewWithExtVHdr::CBaseTableViewWithExtVHdr(QWidget *parent) : CBaseTableViewWithScrollBarsPolicy(parent) {}

QHeaderView *CBaseTableViewWithExtVHdr::createVerticalHeader() { return new CObjectsViewVerticalHeader(this, this); }

void CBaseTableViewWithExtVHdr::installExtendedVerticalHeader(IMainFrame *frame, IDocument *document) {
    applyScrollBarSetting();
    if (qobject_cast<CBaseViewVerticalHeader *>(verticalHeader()) || !frame)
        return;
    QHeaderView *header = createVerticalHeader();
    if (!header)
        return;
    setVerticalHeader(header);
    header->setSectionsMovable(false);
    header->setMinimumSectionSize(defaultRowHeight());
    header->setDefaultSectionSize(defaultRowHeight());
    if (auto *rows = qobject_cast<CBaseViewVerticalHeader *>(header)) {
        rows->setMaxRowHeight(maxRowHeight());
        rows->attachToDocument(frame, document);
    }
    m_extendedHeader = true;
}

int CBaseTableViewWithExtVHdr::logicalRow(int visual) const {
    if (!m_extendedHeader)
        return CBaseTableViewWithScrollBarsPolicy::logicalRow(visual);
    auto *rows = qobject_cast<CBaseViewVerticalHeader *>(verticalHeader());
    return rows ? rows->rowPositions().rowAt(visual) : -1;
}

int CBaseTableViewWithExtVHdr::visualRow(int logical) const {
    if (!m_extendedHeader)
        return CBaseTableViewWithScrollBarsPolicy::visualRow(logical);
    auto *rows = qobject_cast<CBaseViewVerticalHeader *>(verticalHeader());
    return rows ? rows->rowPositions().positionOf(logical) : -1;
}
