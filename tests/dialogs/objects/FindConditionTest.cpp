// The ten find conditions over cell texts, the regular expressions kept from the old expression
// syntax, the replacement texts, and the stored find settings record byte by byte.

#include "dialogs/objects/FindCondition.h"
#include "ui/FindReplaceSettings.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <gtest/gtest.h>

namespace {

struct ConditionCase {
    int condition;
    const char *find;
    const char *cell;
    bool matches;
};

TEST(FindCondition, ConditionsCompareDisplayedTexts) {
    const ConditionCase cases[] = {
        {FindEquals, "Wall", "Wall", true},
        {FindEquals, "Wall", "wall", false},
        {FindEquals, "Wall", "Wall ", false},
        {FindNotEquals, "Wall", "Roof", true},
        {FindNotEquals, "Wall", "", true},  // empty cells differ from any find text
        {FindNotEquals, "Wall", "Wall", false},
        // Find text on the left, UTF-16 order, never numbers: "10" sorts before "9".
        {FindGreater, "M", "Apple", true},
        {FindGreater, "M", "Zebra", false},
        {FindGreater, "M", "M", false},
        {FindGreater, "a", "Z", true},  // lower case sorts after upper case
        {FindGreaterOrEqual, "M", "M", true},
        {FindGreaterOrEqual, "M", "N", false},
        {FindLess, "10", "9", true},
        {FindLess, "10", "100", true},
        {FindLess, "10", "1", false},
        {FindLessOrEqual, "10", "10", true},
        {FindLessOrEqual, "b", "a", false},
        {FindWithin, "Task 12", "", true},  // the empty text lies within every text
        {FindWithin, "Task 12", "task", true},
        {FindWithin, "Task 12", "Task 13", false},
        {FindNotWithin, "Task 12", "TASK", false},
        {FindNotWithin, "Task 12", "Roof", true},
        {FindContains, "ask", "TASK 1", true},
        {FindContains, "ask", "Roof", false},
        {FindRegularExpression, "^Task \\d$", "Task 1", true},
        {FindRegularExpression, "^Task \\d$", "Task 10", false},
        {FindRegularExpression, "task", "Task", false},  // case-sensitive
        {FindRegularExpression, "a|b", "xbx", true},
        {FindRegularExpression, "\\d+ days", "about 12 days", true},  // found anywhere
        {FindRegularExpression, "[A-Z]{2}", "Ab", false},
        {FindRegularExpression, "\\bWall\\b", "Wall 2", true},
        {FindRegularExpression, "W.ll", "Wxll", true},
        {FindRegularExpression, "(\\w+) \\1", "go go", true},
        {10, "x", "x", false},  // codes outside 0-9 match nothing
        {-1, "x", "x", false},
    };
    for (const ConditionCase &c : cases) {
        const CFindMatcher matcher(c.condition, QString::fromUtf8(c.find));
        EXPECT_EQ(matcher.matches(QString::fromUtf8(c.cell)), c.matches)
            << "condition " << c.condition << ", find \"" << c.find << "\", cell \"" << c.cell << "\"";
    }
}

TEST(FindCondition, ReplacementsByCondition) {
    struct Case {
        int condition;
        const char *find, *cell, *replacement, *result;
    };
    const Case cases[] = {
        {FindEquals, "Wall", "Wall", "Fence", "Fence"},
        {FindWithin, "Wall 12", "Wall", "Fence", "Fence"},
        {FindContains, "ASK", "Task 1 task", "ob", "Tob 1 tob"},
        {FindRegularExpression, "(\\w+) (\\d+)", "Task 7", "\\2-\\1", "7-Task"},
        {FindRegularExpression, "a", "banana", "o", "bonono"},
        {FindContains, "x", "Task", "y", "Task"},
    };
    for (const Case &c : cases) {
        const CFindMatcher matcher(c.condition, QString::fromUtf8(c.find));
        EXPECT_EQ(matcher.replaced(QString::fromUtf8(c.cell), QString::fromUtf8(c.replacement)), QString::fromUtf8(c.result))
            << c.find << " in " << c.cell;
    }
}

TEST(FindCondition, ExpressionThatDoesNotCompileSaysWhy) {
    const CFindMatcher broken(FindRegularExpression, QStringLiteral("Task ("));
    EXPECT_FALSE(broken.isValid());
    EXPECT_FALSE(broken.errorText().isEmpty());
    EXPECT_FALSE(broken.matches(QStringLiteral("Task (")));
    // The same text under another condition is plain text.
    const CFindMatcher plain(FindContains, QStringLiteral("Task ("));
    EXPECT_TRUE(plain.isValid());
    EXPECT_TRUE(plain.matches(QStringLiteral("my task (2)")));
}

TEST(FindSettingsRecord, DefaultsAndGoldenBytes) {
    const CFindReplaceSettings defaults;
    EXPECT_EQ(defaults.whereColumn, -1);
    EXPECT_EQ(defaults.condition, 0);
    EXPECT_TRUE(defaults.searchUp);
    EXPECT_TRUE(defaults.findTabActive);

    CFindReplaceSettings settings;
    settings.whereColumn = 4;
    settings.condition = 2;
    settings.searchUp = false;
    settings.findText = QStringLiteral("Wall");
    settings.replaceText = QStringLiteral("Fe");
    settings.findTabActive = false;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << settings;
    }
    EXPECT_EQ(bytes.toHex(' '), QByteArray("00 00 00 00 00 04 00 00 00 02 00 00 00 08 00 57 00 61 00 6c 00 6c "
                                           "00 00 00 04 00 46 00 65"));

    // An independent reader, field by field.
    QDataStream in(bytes);
    bool searchUp = true, findTab = true;
    qint32 where = 0, condition = 0;
    QString find, replace;
    in >> searchUp >> findTab >> where >> condition >> find >> replace;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_FALSE(searchUp);
    EXPECT_FALSE(findTab);
    EXPECT_EQ(where, 4);
    EXPECT_EQ(condition, 2);
    EXPECT_EQ(find, QStringLiteral("Wall"));
    EXPECT_EQ(replace, QStringLiteral("Fe"));

    // Defaults: both flags set, the column -1, null strings.
    QByteArray defaultBytes;
    {
        QDataStream out(&defaultBytes, QIODevice::WriteOnly);
        out << defaults;
    }
    EXPECT_EQ(defaultBytes.toHex(' '), QByteArray("01 01 ff ff ff ff 00 00 00 00 ff ff ff ff ff ff ff ff"));

    // Round trip.
    CFindReplaceSettings back;
    QDataStream again(bytes);
    again >> back;
    EXPECT_EQ(back, settings);
}

}  // namespace
