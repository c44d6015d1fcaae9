#pragma once
// CPrintableTextDocument: a rich-text document made printable. The QTextDocument is laid out into
// pages of the page rectangle divided by the scale factor and painted one page at a time, scaled
// back up, always with black text. "Fit to" shrinks the document onto pagesTall pages of one page
// width.

#include "print/IPrintable.h"

class QTextDocument;

class CPrintableTextDocument : public IPrintable {
public:
    CPrintableTextDocument();
    ~CPrintableTextDocument() override;
    CPrintableTextDocument(const CPrintableTextDocument &) = delete;
    CPrintableTextDocument &operator=(const CPrintableTextDocument &) = delete;

    // Owners fill it with setHtml or setPlainText, then call updatePageLayout.
    QTextDocument *document() const { return m_document; }
    // Lays the document out again; nothing while the page rectangle is null or inverted.
    void updatePageLayout();

    // IPrintable
    void setScaling(const CPageScaling &scaling) override;
    const CPageScaling &scaling() const override { return m_scaling; }
    bool isTallerThanWide() override { return false; }
    void setPageRect(const QRect &rect) override;
    const QRect &pageRect() const override { return m_pageRect; }
    int pageCount() override;
    QString title() override { return QString(); }
    QSize contentSize() override { return QSize(); }
    void printPage(int page, QPaintDevice *device) override;
    void paintPage(int page, QPainter *painter) override;
    void createPrintCache(IProgress *) override {}
    void releasePrintCache() override {}
    bool isPrintCacheEmpty() override { return false; }
    // Throws "There is no data for you to print" for an empty document.
    bool checkPrintable() override;
    bool canFitToPages() override { return true; }
    bool canScale() override { return true; }
    void beginPrinting() override {}
    void endPrinting() override {}

private:
    // In mode 1: measures the pages at 100 % and keeps the caller's pages tall.
    void adjustFitToPages();
    // Page width and height in document units (page rectangle / scale factor).
    QSizeF layoutPageSize() const;

    QTextDocument *m_document;  // owned
    CPageScaling m_scaling;
    QRect m_pageRect;           // null until set
    int m_pageCount = -1;       // -1: not laid out
};

// Dialogs that are printable text documents answer the interface query for it.
Q_DECLARE_INTERFACE(CPrintableTextDocument, "KVT.CPrintableTextDocument/1.0")
