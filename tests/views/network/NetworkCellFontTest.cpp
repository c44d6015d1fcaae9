// A box cell's text that does not fit takes a somewhat smaller font, down to three quarters of its
// size, rather than lose its end; only a text too long even then is elided.

#include "views/network/NetworkCellPainter.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

TEST(NetworkCellFont, ATextTooLongForItsCellTakesASmallerFontDownToThreeQuarters) {
    QFont base;
    base.setPointSizeF(10);
    const QString date = QStringLiteral("Finish: 03.12.2008 12:00:00");
    const int whole = networkCellTextWidth(date, base);
    const struct {
        const char *name;
        int width;
        bool sameFont;
        bool fits;
    } cases[] = {
        {"room enough", whole, true, true},
        {"a few pixels short", whole - 4, false, true},
        {"a tenth short", whole * 9 / 10, false, true},
        {"half the room", whole / 2, false, false},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        const QRect cell(0, 0, entry.width, 18);
        const QFont font = fittingNetworkCellFont(cell, date, base);
        EXPECT_EQ(font == base, entry.sameFont);
        EXPECT_GE(font.pointSizeF(), 7.5 - 1e-9);
        EXPECT_LE(font.pointSizeF(), 10.0);
        EXPECT_EQ(networkCellTextWidth(date, font) <= entry.width, entry.fits) << font.pointSizeF();
        EXPECT_EQ(elidedNetworkCellText(cell, date, font) == date, entry.fits);
    }
    // A font in pixels shrinks in whole pixels; an empty text keeps the font.
    QFont pixels;
    pixels.setPixelSize(20);
    const int wide = networkCellTextWidth(date, pixels);
    const QFont smaller = fittingNetworkCellFont(QRect(0, 0, wide - 10, 18), date, pixels);
    EXPECT_LT(smaller.pixelSize(), 20);
    EXPECT_GE(smaller.pixelSize(), 15);
    EXPECT_EQ(fittingNetworkCellFont(QRect(0, 0, 5, 18), QString(), pixels), pixels);
}
