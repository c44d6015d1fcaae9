#pragma once
// CRelationshipPrintable: the relationship diagram's print operations as an IPrintable: one page
// per task, or every task side by side on one page when the page holds them all. A diagram
// without tasks has nothing to print.

#include "print/IPrintable.h"

class CRelationShipView;

class CRelationshipPrintable : public IPrintable {
public:
    explicit CRelationshipPrintable(CRelationShipView *view) : m_view(view) {}

    void setScaling(const CPageScaling &scaling) override { m_scaling = scaling; }
    const CPageScaling &scaling() const override { return m_scaling; }
    bool isTallerThanWide() override { return false; }
    void setPageRect(const QRect &rect) override { m_pageRect = rect; }
    const QRect &pageRect() const override { return m_pageRect; }
    int pageCount() override;
    QString title() override;
    QSize contentSize() override;
    void printPage(int page, QPaintDevice *device) override;
    void paintPage(int page, QPainter *painter) override;
    void createPrintCache(IProgress *) override {}
    void releasePrintCache() override {}
    bool isPrintCacheEmpty() override { return false; }
    // Throws "There is no data for you to print" without tasks.
    bool checkPrintable() override;
    bool canFitToPages() override { return false; }
    bool canScale() override { return false; }
    void beginPrinting() override {}
    void endPrinting() override {}

private:
    CRelationShipView *m_view;  // not owned; owns this object
    CPageScaling m_scaling;
    QRect m_pageRect;
};
