// A whole date typed into a date editor reads as the editor's own sections read the same text, in
// every date format the Options dialog offers and in the locale's short and long forms (en_US and
// de_DE): a two-digit year lands in the century the field shows, a form without a year (or
// without a date) keeps the field's, a time alone keeps the field's date. The locale's forms read
// so also where the field shows another format.

#include "dialogs/settings/OptionsDialogEx.h"
#include "widgets/DateTyping.h"

#include "tests/support/RecordingSinks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <vector>

namespace {

// A date-time editor that hands its keys to CDateTyping, as the program's date editors do.
class TypingDateTimeEdit : public QDateTimeEdit {
public:
    TypingDateTimeEdit() { setTimeSpec(Qt::UTC); }
    QDateTime typedValue() {
        m_typing.finish(*this);
        return dateTime();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override {
        m_typing.beforeKey(*this, *event);
        QDateTimeEdit::keyPressEvent(event);
        m_typing.afterKey(*this, *event);
    }
    void focusInEvent(QFocusEvent *event) override {
        m_typing.reset();
        QDateTimeEdit::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent *event) override {
        m_typing.finish(*this);
        QDateTimeEdit::focusOutEvent(event);
    }

private:
    CDateTyping m_typing;
};

// What a plain QDateTimeEdit showing `base` in `format` makes of the whole text, as it does when
// an edit ends: invalid when it keeps its value (it could not read the text).
QDateTime sectionEditorReading(const QString &format, const QString &text, const QDateTime &base) {
    QDateTimeEdit edit;
    edit.setTimeSpec(Qt::UTC);
    edit.setDateTime(base);
    edit.setDisplayFormat(format);
    edit.setDateTime(base);
    auto *line = edit.findChild<QLineEdit *>();
    if (!line)
        return {};
    line->setText(text);
    edit.interpretText();
    return edit.dateTime() == base ? QDateTime() : QDateTime(edit.date(), edit.time(), Qt::UTC);
}

std::string iso(const QDateTime &moment) { return moment.toString(Qt::ISODate).toStdString(); }

class TypedDateFormats : public ::testing::Test {
protected:
    void SetUp() override { previous = QLocale(); }
    void TearDown() override { QLocale::setDefault(previous); }

    // Types the text into an editor showing `base` in `format`, then Return.
    QDateTime typed(const QString &format, const QString &text, const QDateTime &base) {
        TypingDateTimeEdit edit;
        edit.setDateTime(base);
        edit.setDisplayFormat(format);
        edit.setDateTime(base);
        edit.show();
        QApplication::setActiveWindow(&edit);
        edit.setFocus();
        QApplication::processEvents();
        QTest::keyClicks(&edit, text);
        QTest::keyClick(&edit, Qt::Key_Return);
        return edit.typedValue();
    }

    QLocale previous;
    kvt::test::MessageBoxRecorder boxes;
};

TEST_F(TypedDateFormats, EveryOfferedFormReadsAsTheSectionEditorReadsIt) {
    // The moments typed: a year of this century, one of the last (two digits each), a leap day.
    const std::vector<QDateTime> moments = {QDateTime(QDate(2008, 11, 24), QTime(17, 5), Qt::UTC),
                                            QDateTime(QDate(1995, 2, 3), QTime(8, 30), Qt::UTC),
                                            QDateTime(QDate(2028, 2, 29), QTime(11, 45), Qt::UTC)};
    // The values the field shows: this century and the last.
    const std::vector<QDateTime> shownValues = {QDateTime(QDate(2026, 12, 16), QTime(9, 30), Qt::UTC),
                                                QDateTime(QDate(1998, 6, 10), QTime(14, 0), Qt::UTC)};
    const QString sheetFormat = QStringLiteral("dd.MM.yyyy h:mm:ss");
    for (const char *name : {"en_US", "de_DE"}) {
        const QLocale locale(QString::fromLatin1(name));
        QLocale::setDefault(locale);
        // Each format as the field's own; the locale's date forms also typed into the sheet's.
        struct Form {
            QString format;
            bool alsoInTheSheetFormat;
        };
        std::vector<Form> forms;
        for (const QString &format : COptionsDialogEx::dateFormats())
            forms.push_back({format, false});
        // The locale's date forms, and its short date-time form (its long one names a time zone,
        // which no date field here shows).
        for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat})
            forms.push_back({locale.dateFormat(type), true});
        forms.push_back({locale.dateTimeFormat(QLocale::ShortFormat), false});
        for (const Form &form : forms) {
            for (const QDateTime &moment : moments) {
                // A leap day typed without its year is no date in a field showing a common year.
                if (moment.date().month() == 2 && moment.date().day() == 29 && !form.format.contains(QLatin1Char('y')))
                    continue;
                const QString text = locale.toString(moment, form.format);
                for (const QDateTime &base : shownValues) {
                    SCOPED_TRACE(QStringLiteral("%1: \"%2\" in %3, the field showing %4")
                                     .arg(QString::fromLatin1(name), text, form.format, base.toString(Qt::ISODate))
                                     .toStdString());
                    const QDateTime expected = sectionEditorReading(form.format, text, base);
                    ASSERT_TRUE(expected.isValid()) << "the section editor does not read its own text";
                    EXPECT_EQ(iso(CDateTyping::read(text, form.format, base)), iso(expected));
                    EXPECT_EQ(iso(typed(form.format, text, base)), iso(expected));
                    if (form.alsoInTheSheetFormat) {
                        EXPECT_EQ(iso(CDateTyping::read(text, sheetFormat, base)), iso(expected));
                        EXPECT_EQ(iso(typed(sheetFormat, text, base)), iso(expected));
                    }
                }
            }
        }
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().value(0).text.toStdString();
}

// A four-digit year typed where the field shows two is the year typed; a time typed alone into a
// date-time field keeps the field's date. A day its month lacks is no date: never moved to another
// day without a word.
TEST_F(TypedDateFormats, AYearWrittenOutAndATimeAloneAreReadAndADayTheMonthLacksIsNot) {
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const QDateTime base(QDate(2026, 12, 16), QTime(9, 30), Qt::UTC);
    struct Case {
        const char *format;
        const char *text;
        QDateTime expected;
    };
    const Case cases[] = {
        {"dd.MM.yy", "24.11.2008", QDateTime(QDate(2008, 11, 24), QTime(9, 30), Qt::UTC)},
        {"dd MMMM yy", "24 November 1995", QDateTime(QDate(1995, 11, 24), QTime(9, 30), Qt::UTC)},
        {"dd.MM.yyyy h:mm", "17:05", QDateTime(QDate(2026, 12, 16), QTime(17, 5), Qt::UTC)},
        {"dd.MM.yy", "24.11.08", QDateTime(QDate(2008, 11, 24), QTime(9, 30), Qt::UTC)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(iso(typed(QString::fromLatin1(c.format), QString::fromLatin1(c.text), base)), iso(c.expected));
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().value(0).text.toStdString();
    for (const char *text : {"29.02", "31.04"})
        EXPECT_FALSE(CDateTyping::read(QString::fromLatin1(text), QStringLiteral("dd.MM"), base).isValid()) << text;
    EXPECT_FALSE(CDateTyping::read(QStringLiteral("31.02.2008"), QStringLiteral("dd.MM.yy"), base).isValid());
}

}  // namespace
