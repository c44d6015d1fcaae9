/*
 * Turns the three texts of a header or footer into aligned items and draws them on a page. prepare
 * fills in what is the same on all pages, and paint fills in the page number on each call without
 * changing the items. So prepare must run first; without it paint finds no items and draws
 * nothing.
 */
#include "print/GapRender.h"

#include "print/PageSetupOptions.h"

#include <QPainter>
#include <QRect>

namespace {
const QString kPage = QStringLiteral("&[Page]");
const QString kPages = QStringLiteral("&[Pages]");
const QString kDate = QStringLiteral("&[Date]");
const QString kTime = QStringLiteral("&[Time]");
const QString kFile = QStringLiteral("&[File]");
}  // namespace

CGapRender::CGapRender(const QString &fileName, bool isHeader) : m_fileName(fileName), m_isHeader(isHeader) {}

CGapRender::~CGapRender() = default;

std::unique_ptr<CGapRender::Item> CGapRender::makeItem(const QString &text, int alignment, int pageCount,
                                                       const QDateTime &now) const {
    if (text.isEmpty())
        return nullptr;
    auto item = std::make_unique<Item>();
    item->alignment = alignment;
    item->text = text;
    // The closing bracket keeps the page number code from matching inside the page count code, so
    // this replacement and the one in pageText do not disturb each other.
    item->text.replace(kPages, QString::number(pageCount), Qt::CaseInsensitive);
    item->text.replace(kDate, now.date().toString(Qt::TextDate), Qt::CaseInsensitive);
    item->text.replace(kTime, now.time().toString(Qt::TextDate), Qt::CaseInsensitive);
    // The file name goes in last, so a date or time code inside it stays as written.
    item->text.replace(kFile, m_fileName, Qt::CaseInsensitive);
    item->holdsPageNumber = item->text.contains(kPage, Qt::CaseInsensitive);
    return item;
}

void CGapRender::prepare(int verticalAlignment, const CPageSetupOptions &options, int pageCount) {
    m_left.reset();
    m_center.reset();
    m_right.reset();
    // One reading serves all three items, so they cannot show different times.
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    const QString &left = m_isHeader ? options.LeftHeader : options.LeftFooter;
    const QString &center = m_isHeader ? options.CenterHeader : options.CenterFooter;
    const QString &right = m_isHeader ? options.RightHeader : options.RightFooter;
    m_left = makeItem(left, verticalAlignment | Qt::AlignLeft, pageCount, now);
    m_center = makeItem(center, verticalAlignment | Qt::AlignCenter, pageCount, now);
    m_right = makeItem(right, verticalAlignment | Qt::AlignRight, pageCount, now);
}

QString CGapRender::pageText(const Item &item, int pageNumberBase) {
    if (!item.holdsPageNumber)
        return item.text;
    // Works on a copy, so the code stays in the item for the next page; base 0 gives 1.
    QString text = item.text;
    return text.replace(kPage, QString::number(pageNumberBase + 1), Qt::CaseInsensitive);
}

void CGapRender::paint(QPainter *painter, const QRect &rect, int pageNumberBase) const {
    if (!painter || !rect.isValid())
        return;
    // The centre item lies on top where texts overlap. An item can be empty although its source
    // text was not, such as a lone file code with an empty file name.
    for (const Item *item : {m_left.get(), m_right.get(), m_center.get()}) {
        if (item && !item->text.isEmpty())
            painter->drawText(rect, item->alignment, pageText(*item, pageNumberBase));
    }
}
