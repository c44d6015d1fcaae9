#pragma once
// CPrintableView: the printing base of the sheets, usage views, network diagrams, calendar and
// resource graph. A view lists the size of every page of its grid, row by row, and paints a page
// by its grid position; this base keeps the grid, maps page numbers onto it and appends the task
// notes as extra pages (an HTML table printed through CNotesDocument).

#include "print/IPrintable.h"
#include "print/PrintableTextDocument.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>

class CPrintableView : public IPrintableView {
public:
    // The notes pages.
    class CNotesDocument : public CPrintableTextDocument {};
    using NotesList = QList<QPair<QString, QString>>;

    CPrintableView();
    ~CPrintableView() override;

    // The lines of the notes table for (name, notes) pairs: pairs with empty notes are left out,
    // names and notes are shown as plain text. Empty when no pair has notes.
    static QStringList notesTableLines(const NotesList &notes);

    // IPrintable
    void setScaling(const CPageScaling &scaling) override;
    const CPageScaling &scaling() const override { return m_scaling; }
    void setPageRect(const QRect &rect) override;
    const QRect &pageRect() const override { return m_pageRect; }
    // Printed grid pages plus notes pages.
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
    int verticalPageCount() override;
    int horizontalPageCount() override;
    bool hasLegend() override { return false; }
    void setPrintLegend(bool on) override;
    bool printLegend() override;
    bool hasNotes() override { return true; }
    void setPrintNotes(bool on) override;
    bool printNotes() override;
    // Takes each valid date that differs from the stored one.
    void setDateRange(const QDate &from, const QDate &to) override;
    const QDate &dateFrom() const override { return m_from; }
    const QDate &dateTo() const override { return m_to; }

protected:
    // Append one page size per grid page, row by row, and set columns to the pages per row; both
    // apply the scaling themselves.
    virtual void computeDatedPageGrid(const QSize &pageSize, const CPageScaling &scaling, const QDate &from,
                                      const QDate &to, QList<QSize> &pages, int &columns) = 0;
    virtual void computePageGrid(const QSize &pageSize, const CPageScaling &scaling, QList<QSize> &pages,
                                 int &columns) = 0;
    virtual void paintGridPage(int row, int column, QPainter *painter, const QRect &pageRect) = 0;
    // Whether a grid page is printed; a view leaves out pages it knows to be blank. Asked once
    // per grid page after the grid has been computed.
    virtual bool isGridPagePrinted(int row, int column) { return row >= 0 && column >= 0; }
    // (name, notes) pairs in display order.
    virtual void collectNotes(NotesList &notes);

    // The notes pages while notes are printed; null otherwise.
    CNotesDocument *notesDocument() const { return m_notes.get(); }

private:
    void dropGrid();
    void ensureGrid();
    void adjustFitToPages();
    int notesPageCount();

    std::unique_ptr<CNotesDocument> m_notes;  // while notes are printed
    CPageScaling m_scaling;
    QList<QSize> m_pages;                     // size of every grid page, row by row
    QList<int> m_printed;                     // grid page indices printed, in page order
    int m_columns = -1;                       // -1: grid not computed
    int m_rows = -1;
    QDate m_from;                             // printed range
    QDate m_to;
    QRect m_pageRect;                         // null until set
    bool m_printNotes = false;
    bool m_printLegend = false;
};
