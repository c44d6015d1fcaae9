// The time texts of the shift tables: one separator between hours and minutes (and seconds),
// the whole text read, out-of-range parts refused.

#include "dialogs/settings/ShiftTime.h"

#include <gtest/gtest.h>

TEST(ShiftTime, ParsesWholeTextsAndRefusesOutOfRangeParts)
{
    struct Case {
        const char *text;
        QTime expected;  // null: refused
    };
    const Case cases[] = {
        {"9:30", QTime(9, 30)},
        {"09.30", QTime(9, 30)},
        {"9 30", QTime(9, 30)},
        {" 9:30 ", QTime(9, 30)},
        {"9:30:15", QTime(9, 30, 15)},
        {"23:59:59", QTime(23, 59, 59)},
        {"0:00", QTime(0, 0)},
        {"18h05", QTime(18, 5)},
        {"930", QTime()},
        {"25:00", QTime()},
        {"24:00", QTime()},
        {"9:60", QTime()},
        {"9:65", QTime()},
        {"9:30:60", QTime()},
        {"9::30", QTime()},
        {"9:30pm", QTime()},
        {"at 9:30", QTime()},
        {"", QTime()},
    };
    for (const Case &c : cases) {
        const QTime parsed = parseShiftTime(QString::fromLatin1(c.text));
        EXPECT_EQ(parsed.isValid(), c.expected.isValid()) << c.text;
        if (c.expected.isValid()) {
            EXPECT_EQ(parsed, c.expected) << c.text;
        }
    }
}
