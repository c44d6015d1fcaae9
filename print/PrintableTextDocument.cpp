/*
 * Keeps a rich-text document laid out for a page rectangle and scale factor, and draws single
 * pages of it through a painter. Setting the rectangle or scaling runs updatePageLayout, which
 * stores the count that pageCount returns and paintPage checks its index against. Changing the
 * text through document() leaves that count as it was, so updatePageLayout has to follow.
 */
#include "print/PrintableTextDocument.h"

#include "storage/MessageError.h"
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

CPrintableTextDocument::CPrintableTextDocument() : m_document(new QTextDocument) {
    m_document->setUndoRedoEnabled(false);
    // Lines break between words only: a narrow table column grows to its longest word rather
    // than breaking a heading such as "Predecessors" inside the word.
    QTextOption option = m_document->defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    m_document->setDefaultTextOption(option);
}

CPrintableTextDocument::~CPrintableTextDocument() { delete m_document; }

// Dividing here cancels the painter's scale in paintPage: an 800 x 1000 rectangle at 0.5 gives
// layout pages of 1600 x 2000, drawn again as 800 x 1000.
QSizeF CPrintableTextDocument::layoutPageSize() const {
    const double s = m_scaling.scaleFactor();
    return QSizeF(m_pageRect.width() / s, m_pageRect.height() / s);
}

void CPrintableTextDocument::updatePageLayout() {
    if (m_pageRect.isNull() || m_pageRect.right() < m_pageRect.left() || m_pageRect.bottom() < m_pageRect.top())
        return;
    if (m_scaling.scaleFactor() <= 0.0)
        return;
    // A new document layout: the old one may hold the positions of another page size.
    m_document->setDocumentLayout(nullptr);
    const QSizeF page = layoutPageSize();
    // setTextWidth leaves the page height open, so setPageSize has to come after it for the text
    // to break into pages.
    m_document->setTextWidth(page.width());
    m_document->setPageSize(page);
    m_pageCount = m_document->pageCount();
}

void CPrintableTextDocument::setScaling(const CPageScaling &scaling) {
    m_scaling = scaling;
    adjustFitToPages();
    updatePageLayout();
}

// Lays out once with the page counts at 1, keeps the result as naturalPagesTall and restores the
// caller's pagesTall, taking 0 as 1. That layout is only a measurement; setScaling lays out again
// afterwards.
void CPrintableTextDocument::adjustFitToPages() {
    if (m_scaling.mode != 1 || m_pageRect.isNull())
        return;
    const quint32 tall = m_scaling.pagesTall;
    m_scaling.pagesWide = m_scaling.pagesTall = 1;
    m_scaling.naturalPagesWide = m_scaling.naturalPagesTall = 1;
    updatePageLayout();
    if (m_pageCount >= 0)
        m_scaling.naturalPagesTall = quint32(m_pageCount);
    m_scaling.pagesWide = 1;
    m_scaling.pagesTall = tall == 0 ? 1 : tall;
    m_scaling.mode = 1;
}

void CPrintableTextDocument::setPageRect(const QRect &rect) {
    if (rect == m_pageRect)
        return;
    m_pageRect = rect;
    updatePageLayout();
}

int CPrintableTextDocument::pageCount() {
    if (m_pageCount == -1)
        updatePageLayout();
    return std::max(m_pageCount, 0);
}

void CPrintableTextDocument::printPage(int page, QPaintDevice *device) {
    QPainter painter(device);
    paintPage(page, &painter);
}

void CPrintableTextDocument::paintPage(int page, QPainter *painter) {
    if (m_pageCount == -1 || page < 0 || page >= m_pageCount || !m_document->documentLayout())
        return;
    const double s = m_scaling.scaleFactor();
    const QSizeF size = layoutPageSize();
    const QRectF clip(0, page * size.height(), size.width(), size.height());
    painter->save();
    painter->scale(s, s);
    // The offset is in document units, as the scale is already set: with layout pages 2000 high,
    // page 2 moves up by 4000 and the clip passes 4000 to 6000.
    painter->translate(0, -page * size.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = -1;
    context.palette.setColor(QPalette::Text, Qt::black);
    context.clip = clip;
    painter->setClipRect(clip);
    m_document->documentLayout()->draw(painter, context);
    painter->restore();
}

bool CPrintableTextDocument::checkPrintable() {
    if (m_document->isEmpty())
        throw CMessageError(QCoreApplication::translate("CPrintableTextDocument", "There is no data for you to print"));
    return true;
}
