#include "views/framework/HorizViewGroupSinglePrintable.h"

#include <QDate>
#include <QRect>

namespace {
// The scaling answered without a printable view: adjust to 100 %, one page each way.
const CPageScaling &defaultScaling() {
    static const CPageScaling scaling;
    return scaling;
}
const QRect &nullRect() {
    static const QRect rect;
    return rect;
}
const QDate &nullDate() {
    static const QDate date;
    return date;
}
}  // namespace

CHorizViewGroupSinglePrintable::CHorizViewGroupSinglePrintable(QWidget *parent, Qt::WindowFlags flags)
    : CViewGroup(parent, flags) {}

bool CHorizViewGroupSinglePrintable::createSubViews(IMainFrame *mainFrame, IDocument *document) {
    if (!CViewGroup::createSubViews(mainFrame, document))
        return false;
    m_printable = dynamic_cast<IPrintableView *>(m_printFirst ? firstWidget() : secondWidget());
    return true;
}

void CHorizViewGroupSinglePrintable::setScaling(const CPageScaling &scaling) {
    if (m_printable)
        m_printable->setScaling(scaling);
}

const CPageScaling &CHorizViewGroupSinglePrintable::scaling() const {
    return m_printable ? m_printable->scaling() : defaultScaling();
}

bool CHorizViewGroupSinglePrintable::isTallerThanWide() {
    return m_printable ? m_printable->isTallerThanWide() : false;
}

void CHorizViewGroupSinglePrintable::setPageRect(const QRect &rect) {
    if (m_printable)
        m_printable->setPageRect(rect);
}

const QRect &CHorizViewGroupSinglePrintable::pageRect() const {
    return m_printable ? m_printable->pageRect() : nullRect();
}

int CHorizViewGroupSinglePrintable::pageCount() {
    return m_printable ? m_printable->pageCount() : 0;
}

QString CHorizViewGroupSinglePrintable::title() {
    return m_printable ? m_printable->title() : QString();
}

QSize CHorizViewGroupSinglePrintable::contentSize() {
    return m_printable ? m_printable->contentSize() : QSize();
}

void CHorizViewGroupSinglePrintable::printPage(int page, QPaintDevice *device) {
    if (m_printable)
        m_printable->printPage(page, device);
}

void CHorizViewGroupSinglePrintable::paintPage(int page, QPainter *painter) {
    if (m_printable)
        m_printable->paintPage(page, painter);
}

void CHorizViewGroupSinglePrintable::createPrintCache(IProgress *progress) {
    if (m_printable)
        m_printable->createPrintCache(progress);
}

void CHorizViewGroupSinglePrintable::releasePrintCache() {
    if (m_printable)
        m_printable->releasePrintCache();
}

bool CHorizViewGroupSinglePrintable::isPrintCacheEmpty() {
    return m_printable ? m_printable->isPrintCacheEmpty() : false;
}

bool CHorizViewGroupSinglePrintable::checkPrintable() {
    return m_printable ? m_printable->checkPrintable() : false;
}

bool CHorizViewGroupSinglePrintable::canFitToPages() {
    return m_printable ? m_printable->canFitToPages() : false;
}

bool CHorizViewGroupSinglePrintable::canScale() {
    return m_printable ? m_printable->canScale() : false;
}

void CHorizViewGroupSinglePrintable::beginPrinting() {
    if (m_printable)
        m_printable->beginPrinting();
}

void CHorizViewGroupSinglePrintable::endPrinting() {
    if (m_printable)
        m_printable->endPrinting();
}

void CHorizViewGroupSinglePrintable::paintPageAt(int row, int column, QPainter *painter) {
    if (m_printable)
        m_printable->paintPageAt(row, column, painter);
}

void CHorizViewGroupSinglePrintable::printPageAt(int row, int column, QPaintDevice *device) {
    if (m_printable)
        m_printable->printPageAt(row, column, device);
}

int CHorizViewGroupSinglePrintable::verticalPageCount() {
    return m_printable ? m_printable->verticalPageCount() : 0;
}

int CHorizViewGroupSinglePrintable::horizontalPageCount() {
    return m_printable ? m_printable->horizontalPageCount() : 0;
}

bool CHorizViewGroupSinglePrintable::hasLegend() {
    return m_printable ? m_printable->hasLegend() : false;
}

void CHorizViewGroupSinglePrintable::setPrintLegend(bool on) {
    if (m_printable)
        m_printable->setPrintLegend(on);
}

bool CHorizViewGroupSinglePrintable::printLegend() {
    return m_printable ? m_printable->printLegend() : false;
}

bool CHorizViewGroupSinglePrintable::hasNotes() {
    return m_printable ? m_printable->hasNotes() : false;
}

void CHorizViewGroupSinglePrintable::setPrintNotes(bool on) {
    if (m_printable)
        m_printable->setPrintNotes(on);
}

bool CHorizViewGroupSinglePrintable::printNotes() {
    return m_printable ? m_printable->printNotes() : false;
}

QDate CHorizViewGroupSinglePrintable::defaultDateFrom() {
    return m_printable ? m_printable->defaultDateFrom() : QDate();
}

QDate CHorizViewGroupSinglePrintable::defaultDateTo() {
    return m_printable ? m_printable->defaultDateTo() : QDate();
}

bool CHorizViewGroupSinglePrintable::usesDateRange() {
    return m_printable ? m_printable->usesDateRange() : false;
}

void CHorizViewGroupSinglePrintable::setDateRange(const QDate &from, const QDate &to) {
    if (m_printable)
        m_printable->setDateRange(from, to);
}

const QDate &CHorizViewGroupSinglePrintable::dateFrom() const {
    return m_printable ? m_printable->dateFrom() : nullDate();
}

const QDate &CHorizViewGroupSinglePrintable::dateTo() const {
    return m_printable ? m_printable->dateTo() : nullDate();
}
