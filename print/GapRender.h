#pragma once
// CGapRender: draws one band (header or footer) of a page setup. prepare expands the codes
// "&[Pages]", "&[Date]", "&[Time]" and "&[File]" (in that order, letter case ignored) into up to
// three items, left, centre and right; paint replaces "&[Page]" by pageNumberBase + 1 and draws
// the items into one rectangle with the painter's font and pen.

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class CPageSetupOptions;
class QPainter;
class QRect;

class CGapRender {
public:
    // One drawable text of the band.
    struct Item {
        QString text;                    // band text, every code but "&[Page]" expanded
        bool holdsPageNumber = false;    // text still holds "&[Page]"
        int alignment = 0;               // Qt alignment flags
    };
    using Clock = std::function<QDateTime()>;

    // fileName is the text of "&[File]"; isHeader picks the header texts, else the footer texts.
    CGapRender(const QString &fileName, bool isHeader);
    virtual ~CGapRender();

    // Replaces the items from options' band; takes the date and time once, now.
    void prepare(int verticalAlignment, const CPageSetupOptions &options, int pageCount);
    // Draws left, right, then centre item; nothing for a null painter or an invalid rectangle.
    void paint(QPainter *painter, const QRect &rect, int pageNumberBase) const;

    const Item *leftItem() const { return m_left.get(); }
    const Item *centerItem() const { return m_center.get(); }
    const Item *rightItem() const { return m_right.get(); }
    // The text an item draws on the page with that number base.
    static QString pageText(const Item &item, int pageNumberBase);

    // The clock of "&[Date]" and "&[Time]"; the current local time unless set.
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    std::unique_ptr<Item> makeItem(const QString &text, int alignment, int pageCount, const QDateTime &now) const;

    std::unique_ptr<Item> m_left;    // null when its text is empty
    std::unique_ptr<Item> m_center;
    std::unique_ptr<Item> m_right;
    QString m_fileName;              // text of "&[File]"
    bool m_isHeader;                 // header texts, else footer texts
    Clock m_clock;                   // null: QDateTime::currentDateTime
};
