/*
 * Checks how CGapRender makes left, center and right items from the page setup texts and paints
 * them. The constructor takes the file name for &[File] and a flag that picks the header texts
 * over the footer texts. prepare must run before items are read or painted, and it alone is given
 * the page count. The page number comes later, from the base passed to pageText, so one prepared
 * item can serve several pages.
 */
#include "print/GapRender.h"
#include "print/PageSetupOptions.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {
// Hour, minute and second are single digits, so the expected "09:05:07" also proves the zero
// padding.
const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 5, 7));

// The header text is set as well, so a renderer that reads the wrong band gives "header only"
// instead of the footer text.
CPageSetupOptions footer(const QString &left, const QString &center, const QString &right) {
    CPageSetupOptions options;
    options.LeftFooter = left;
    options.CenterFooter = center;
    options.RightFooter = right;
    options.LeftHeader = QStringLiteral("header only");
    return options;
}

QString expanded(const QString &text, int pageCount, int base, const QString &file = QStringLiteral("plan")) {
    CGapRender render(file, false);
    // The clock is fixed before prepare, so that the date and time codes have a known result.
    render.setClock([] { return kNow; });
    render.prepare(Qt::AlignVCenter, footer(text, QString(), QString()), pageCount);
    return render.leftItem() ? CGapRender::pageText(*render.leftItem(), base) : QStringLiteral("<none>");
}
}  // namespace

TEST(GapRenderTest, ExpandsFieldCodesIgnoringCase) {
    const QString date = kNow.date().toString(Qt::TextDate);
    struct Case {
        QString text;
        int pageCount;
        int base;
        QString result;
    } cases[] = {
        {"Page &[Page] of &[Pages]", 5, 0, "Page 1 of 5"},
        {"Page &[Page] of &[Pages]", 5, 9, "Page 10 of 5"},  // first page number 10: count unshifted
        {"&[page]/&[PAGES]", 3, 2, "3/3"},
        {"&[Date] &[date]", 1, 0, date + " " + date},
        {"&[Time]", 1, 0, "09:05:07"},
        {"&[File]: &[Author] &[", 1, 0, "plan: &[Author] &["},
        {"", 1, 0, "<none>"},
    };
    // The number printed is base + 1: base 2 with 3 pages gives "3/3". An unknown code such as
    // &[Author] and an unclosed "&[" stay as typed.
    for (const Case &c : cases)
        EXPECT_EQ(expanded(c.text, c.pageCount, c.base), c.result) << c.text.toStdString();
    // A file name holding the page code becomes the page number, since files expand first.
    EXPECT_EQ(expanded(QStringLiteral("&[File]"), 1, 4, QStringLiteral("p&[Page]")), QStringLiteral("p5"));
}

TEST(GapRenderTest, ItemsTakeTheirBandAndAlignment) {
    CGapRender render(QStringLiteral("plan"), false);
    render.prepare(Qt::AlignTop, footer(QStringLiteral("l"), QStringLiteral("c &[Page]"), QStringLiteral("r")), 1);
    ASSERT_TRUE(render.leftItem() && render.centerItem() && render.rightItem());
    EXPECT_EQ(render.leftItem()->alignment, int(Qt::AlignTop | Qt::AlignLeft));
    EXPECT_EQ(render.centerItem()->alignment, int(Qt::AlignTop | Qt::AlignCenter));
    EXPECT_EQ(render.rightItem()->alignment, int(Qt::AlignTop | Qt::AlignRight));
    EXPECT_TRUE(render.centerItem()->holdsPageNumber);
    EXPECT_FALSE(render.leftItem()->holdsPageNumber);

    CGapRender header(QStringLiteral("plan"), true);
    header.prepare(Qt::AlignVCenter, footer(QStringLiteral("l"), QString(), QString()), 1);
    ASSERT_TRUE(header.leftItem());
    EXPECT_EQ(header.leftItem()->text, QStringLiteral("header only"));
    EXPECT_EQ(header.centerItem(), nullptr);
}

TEST(GapRenderTest, PaintsIntoValidRectanglesOnly) {
    CGapRender render(QStringLiteral("plan"), false);
    render.prepare(Qt::AlignVCenter, footer(QStringLiteral("WWWW"), QString(), QString()), 1);
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    render.paint(nullptr, QRect(0, 0, 200, 40), 0);
    // A width of -5 from x = 10 would span x 5 to 9 if it were normalized, which is where the
    // pixel checked below lies.
    render.paint(&painter, QRect(10, 10, -5, 20), 0);
    render.paint(&painter, QRect(), 0);
    EXPECT_EQ(image.pixel(5, 20), qRgb(255, 255, 255));
    bool inked = false;
    render.paint(&painter, QRect(0, 0, 200, 40), 0);
    painter.end();
    // Left-aligned text must ink the left half; any pixel that is not white will do, so the font
    // does not matter.
    for (int x = 0; x < 100 && !inked; ++x)
        for (int y = 0; y < 40 && !inked; ++y)
            inked = image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(inked);
}
