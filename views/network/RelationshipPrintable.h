#pragma once
// CRelationshipPrintable: how the relationship diagram prints, as the printable view the document
// window's File > Print, Print Preview, Page Setup and PDF export drive. Each page holds one task
// with its predecessors and successors, or every task side by side on one page when the page
// holds them all; the page grid is one column of such pages. The diagram is drawn at its own
// size into the page, so scaling and fit-to-pages are not offered; it has no legend and no notes.
// A print job leaves the diagram on the task it showed before. A diagram without tasks has
// nothing to print.

#include "print/PrintableView.h"

#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

class CRelationshipPrintable : public CPrintableView {
public:
    CRelationshipPrintable();
    ~CRelationshipPrintable() override;

    // The diagram's print-support operations (the view supplies them).
    virtual QString printTitle() const = 0;
    virtual QSize printContentSize() const = 0;
    virtual int printPageCount(const QRect &pageRect) const = 0;
    virtual void paintPrintPage(int page, QPainter *painter, const QRect &target) = 0;

    // IPrintable
    bool isTallerThanWide() override { return false; }
    QString title() override { return printTitle(); }
    // The whole diagram: every task's page side by side.
    QSize contentSize() override { return printContentSize(); }
    // Throws "There is no data for you to print" without tasks.
    bool checkPrintable() override;
    bool canFitToPages() override { return false; }
    bool canScale() override { return false; }
    void beginPrinting() override;
    void endPrinting() override;

    // IPrintableView
    bool hasLegend() override { return false; }
    bool hasNotes() override { return false; }
    QDate defaultDateFrom() override { return {}; }
    QDate defaultDateTo() override { return {}; }
    bool usesDateRange() override { return false; }

protected:
    // Tasks in the diagram.
    virtual int printEntryCount() const = 0;
    // The task shown, and showing a task again after printing.
    virtual int shownEntry() const = 0;
    virtual void showEntry(int index) = 0;

    void computeDatedPageGrid(const QSize &pageSize, const CPageScaling &scaling, const QDate &, const QDate &,
                              QList<QSize> &pages, int &columns) override {
        computePageGrid(pageSize, scaling, pages, columns);
    }
    void computePageGrid(const QSize &pageSize, const CPageScaling &scaling, QList<QSize> &pages, int &columns) override;
    void paintGridPage(int row, int column, QPainter *painter, const QRect &pageRect) override;

private:
    int m_shownBeforePrinting = -1;  // while a print job runs
};
