// Whole dates typed into a date editor: the forms read, the time of day kept, what is refused,
// and section editing with the arrow keys left as it was.

#include "widgets/DateTyping.h"
#include "widgets/TypedDateEdit.h"

#include "tests/support/RecordingSinks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTest>

namespace {

TEST(DateTyping, ReadsTheUsualFormsOfADate) {
    const QDateTime base(QDate(2026, 12, 16), QTime(9, 30), Qt::UTC);
    struct Case {
        const char *text;
        const char *format;
        QDateTime expected;
    };
    const QDateTime nov24(QDate(2008, 11, 24), QTime(9, 30), Qt::UTC);
    const Case cases[] = {
        {"24 Nov 2008", "dd.MM.yyyy", nov24},
        {"  24   Nov 2008 ", "dd.MM.yyyy", nov24},
        {"2008-11-24", "dd.MM.yyyy", nov24},
        {"24.11.2008", "dd.MM.yyyy", nov24},
        {"24.11.2008", "dd.MM.yyyy h:mm:ss", nov24},
        {"24.11.2008 8:15:00", "dd.MM.yyyy h:mm:ss", QDateTime(QDate(2008, 11, 24), QTime(8, 15), Qt::UTC)},
        {"24 Nov 2008", "dd.MM.yyyy h:mm:ss", nov24},
        {"24.11.2008 17:00", "dd.MM.yyyy h:mm:ss", QDateTime(QDate(2008, 11, 24), QTime(17, 0), Qt::UTC)},
        {"24 Nov 2008 16:45", "dd.MM.yyyy h:mm:ss", QDateTime(QDate(2008, 11, 24), QTime(16, 45), Qt::UTC)},
        {"2008-11-24 07:05", "dd.MM.yyyy h:mm:ss", QDateTime(QDate(2008, 11, 24), QTime(7, 5), Qt::UTC)},
        {"24 Foo 2008", "dd.MM.yyyy", QDateTime()},
        {"31.02.2008", "dd.MM.yyyy", QDateTime()},
        {"", "dd.MM.yyyy", QDateTime()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CDateTyping::read(QString::fromUtf8(c.text), QString::fromLatin1(c.format), base)
                      .toString(Qt::ISODate)
                      .toStdString(),
                  c.expected.toString(Qt::ISODate).toStdString());
    }
    // The locale's own short and long forms.
    const QDate day(2008, 11, 24);
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QString text = QLocale().toString(day, type);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(CDateTyping::read(text, QStringLiteral("dd.MM.yyyy"), base).date(), day);
    }
}

class TypedDateEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        edit.setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit.setDate(QDate(2026, 12, 16));
        edit.show();
        QApplication::setActiveWindow(&edit);
        edit.setFocus();
        QApplication::processEvents();
    }
    void type(const QString &text) {
        QTest::keyClicks(&edit, text);
        QTest::keyClick(&edit, Qt::Key_Return);
        QApplication::processEvents();
    }

    kvt::test::MessageBoxRecorder boxes;
    CTypedDateEdit edit;
};

TEST_F(TypedDateEditTest, AWholeDateTypedIsTheDate) {
    // While typed, the box shows the text as typed; Backspace takes a character back.
    QTest::keyClicks(&edit, QStringLiteral("24 Nov 2008x"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("24 Nov 2008"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(edit.date(), QDate(2008, 11, 24));
    EXPECT_EQ(edit.property("date").toDate(), QDate(2008, 11, 24));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(TypedDateEditTest, AnUnreadableTextIsRefusedAndTheDateStays) {
    type(QStringLiteral("24 Foo 2008"));
    EXPECT_EQ(edit.date(), QDate(2026, 12, 16));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().text.contains(QStringLiteral("24 Foo 2008")));
}

TEST_F(TypedDateEditTest, ArrowKeysAndADayTypedIntoItsSectionStillEditTheSections) {
    // The day section is selected as the editor takes focus: Up steps it; Return selects it
    // again, and "25" typed replaces it.
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.date(), QDate(2026, 12, 17));
    type(QStringLiteral("25"));
    EXPECT_EQ(edit.date(), QDate(2026, 12, 25));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(TypedDateEditTest, ATypedDateIsReadWhenFocusLeaves) {
    QTest::keyClicks(&edit, QStringLiteral("2008-11-24"));
    // What a form or delegate reads as the value.
    EXPECT_EQ(edit.property("date").toDate(), QDate(2008, 11, 24));
}

}  // namespace
