#pragma once
// CHorizViewGroupSinglePrintable: a view group that prints, previews and exports as one of its
// two views (the first unless a subclass clears m_printFirst). Every printable operation goes to
// that view; without it queries answer no, zero or empty.

#include "print/IPrintable.h"
#include "views/framework/ViewGroup.h"

class CHorizViewGroupSinglePrintable : public CViewGroup, public IPrintableView {
    Q_OBJECT
    Q_INTERFACES(IPrintable IPrintableView)

public:
    explicit CHorizViewGroupSinglePrintable(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    bool createSubViews(IMainFrame *mainFrame, IDocument *document) override;

    // IPrintable
    void setScaling(const CPageScaling &scaling) override;
    const CPageScaling &scaling() const override;
    bool isTallerThanWide() override;
    void setPageRect(const QRect &rect) override;
    const QRect &pageRect() const override;
    int pageCount() override;
    QString title() override;
    QSize contentSize() override;
    void printPage(int page, QPaintDevice *device) override;
    void paintPage(int page, QPainter *painter) override;
    void createPrintCache(IProgress *progress) override;
    void releasePrintCache() override;
    bool isPrintCacheEmpty() override;
    bool checkPrintable() override;
    bool canFitToPages() override;
    bool canScale() override;
    void beginPrinting() override;
    void endPrinting() override;

    // IPrintableView
    void paintPageAt(int row, int column, QPainter *painter) override;
    void printPageAt(int row, int column, QPaintDevice *device) override;
    int verticalPageCount() override;
    int horizontalPageCount() override;
    bool hasLegend() override;
    void setPrintLegend(bool on) override;
    bool printLegend() override;
    bool hasNotes() override;
    void setPrintNotes(bool on) override;
    bool printNotes() override;
    QDate defaultDateFrom() override;
    QDate defaultDateTo() override;
    bool usesDateRange() override;
    void setDateRange(const QDate &from, const QDate &to) override;
    const QDate &dateFrom() const override;
    const QDate &dateTo() const override;

protected:
    bool m_printFirst = true;               // print as the first view; false: as the second
    IPrintableView *m_printable = nullptr;   // the chosen view, once the views exist
};
