#pragma once
// CPrintable: the printing base of the time-scaled charts. A chart says how many page rows and
// columns it needs for a page rectangle (optionally for a date range) and paints a page by its
// grid position; this base applies the scaling to those counts and numbers the pages row by row.

#include "print/IPrintable.h"

class CPrintable : public IPrintableView {
public:
    // IPrintable
    void setScaling(const CPageScaling &scaling) override;
    const CPageScaling &scaling() const override { return m_scaling; }
    void setPageRect(const QRect &rect) override;
    const QRect &pageRect() const override { return m_pageRect; }
    int pageCount() override;
    QSize contentSize() override;
    void printPage(int page, QPaintDevice *device) override;
    void paintPage(int page, QPainter *painter) override;
    void createPrintCache(IProgress *) override {}
    void releasePrintCache() override {}
    bool isPrintCacheEmpty() override { return true; }
    bool checkPrintable() override { return true; }
    bool canFitToPages() override { return true; }
    bool canScale() override { return true; }
    void beginPrinting() override {}
    void endPrinting() override {}

    // IPrintableView
    void paintPageAt(int row, int column, QPainter *painter) override;
    void printPageAt(int row, int column, QPaintDevice *device) override;
    // ceil(scale factor * rows) once the rows are known; -1 before.
    int verticalPageCount() override;
    int horizontalPageCount() override;
    bool hasLegend() override { return false; }
    void setPrintLegend(bool) override {}
    bool printLegend() override { return false; }
    bool hasNotes() override { return false; }
    void setPrintNotes(bool) override {}
    bool printNotes() override { return false; }
    void setDateRange(const QDate &from, const QDate &to) override;
    const QDate &dateFrom() const override { return m_from; }
    const QDate &dateTo() const override { return m_to; }

protected:
    // The chart's grid at 100 %.
    virtual int datedRowCount(const QRect &pageRect, const QDate &from, const QDate &to);
    virtual int rowCount(const QRect &pageRect);
    virtual int datedColumnCount(const QRect &pageRect, const QDate &from, const QDate &to);
    virtual int columnCount(const QRect &pageRect);
    virtual QSize datedContentSize(const QDate &from, const QDate &to);
    virtual QSize undatedContentSize();
    virtual void paintGridPage(int row, int column, QPainter *painter, const QRect &pageRect) = 0;

private:
    void dropGrid();
    int gridRows();
    int gridColumns();

    CPageScaling m_scaling;
    int m_columns = -1;  // page grid at 100 %; -1 while not computed
    int m_rows = -1;
    QRect m_pageRect;    // null until set
    QDate m_from;        // printed range; null: no limit
    QDate m_to;
};
