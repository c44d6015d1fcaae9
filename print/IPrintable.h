#pragma once
// IPrintable: anything that can be printed, previewed or exported to PDF. IPrintableView adds
// the page grid, legend, notes and date range of a view; find it with a dynamic_cast from
// IPrintable.
//
// The renderer (CPrintableObjRender) calls a printable in this order:
//   layout:   releasePrintCache, setScaling, [view: setPrintLegend, setPrintNotes], setPageRect
//   checks:   pageRect, checkPrintable
//   job:      pageCount, isPrintCacheEmpty -> createPrintCache, pageCount, beginPrinting,
//             paintPage for each page and copy, endPrinting (once, also on cancel or failure;
//             a cancel during createPrintCache calls neither beginPrinting nor endPrinting)
//   teardown: releasePrintCache
//
// The page rectangle starts at (0, 0) in device pixels: one page's printable area less the
// header and footer bands. The painter handed to paintPage is translated to its top-left corner.
// Pages count from 0. Failures are thrown as translated QString messages.

#include "print/PageScaling.h"
#include "storage/IBase.h"

#include <QDate>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
class QPaintDevice;
struct IProgress;

class IPrintable : public virtual IBase {
public:
    // Takes a new scaling and drops the page grid.
    virtual void setScaling(const CPageScaling &scaling) = 0;
    // Current scaling, natural counts included.
    virtual const CPageScaling &scaling() const = 0;
    virtual bool isTallerThanWide() = 0;
    // Takes the page rectangle and drops the page grid.
    virtual void setPageRect(const QRect &rect) = 0;
    // Null until a layout was made.
    virtual const QRect &pageRect() const = 0;
    // Pages to print, notes pages included.
    virtual int pageCount() = 0;
    virtual QString title() = 0;
    // Extent of the whole content; invalid where not computed.
    virtual QSize contentSize() = 0;
    // Opens a painter on device and calls paintPage.
    virtual void printPage(int page, QPaintDevice *device) = 0;
    virtual void paintPage(int page, QPainter *painter) = 0;
    // Builds what the printout needs; stops early once progress reports wasCanceled.
    virtual void createPrintCache(IProgress *progress) = 0;
    virtual void releasePrintCache() = 0;
    virtual bool isPrintCacheEmpty() = 0;
    // True when there is something to print; otherwise throws a message or answers false.
    virtual bool checkPrintable() = 0;
    virtual bool canFitToPages() = 0;
    virtual bool canScale() = 0;
    virtual void beginPrinting() = 0;
    virtual void endPrinting() = 0;
};

class IPrintableView : public IPrintable {
public:
    virtual void paintPageAt(int row, int column, QPainter *painter) = 0;
    virtual void printPageAt(int row, int column, QPaintDevice *device) = 0;
    // Rows and columns of the page grid; -1 until computed.
    virtual int verticalPageCount() = 0;
    virtual int horizontalPageCount() = 0;
    virtual bool hasLegend() = 0;
    virtual void setPrintLegend(bool on) = 0;
    virtual bool printLegend() = 0;
    virtual bool hasNotes() = 0;
    virtual void setPrintNotes(bool on) = 0;
    virtual bool printNotes() = 0;
    // The content's natural date range; null for a view without dates.
    virtual QDate defaultDateFrom() = 0;
    virtual QDate defaultDateTo() = 0;
    virtual bool usesDateRange() = 0;
    virtual void setDateRange(const QDate &from, const QDate &to) = 0;
    virtual const QDate &dateFrom() const = 0;
    virtual const QDate &dateTo() const = 0;
};

Q_DECLARE_INTERFACE(IPrintable, "KVT.IPrintable/1.0")
Q_DECLARE_INTERFACE(IPrintableView, "KVT.IPrintableView/1.0")
