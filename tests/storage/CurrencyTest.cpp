// The currency list and the money formatting.

#include "ConfigTestSupport.h"

#include "storage/Currency.h"
#include "storage/GlobalConfig.h"

#include <gtest/gtest.h>

using namespace kvt::test;

TEST(Currency, ListHoldsTheCurrenciesWithASymbol) {
    const QVector<CurrencyEntry> &list = GetCurrencyList();
    // The position in this list is what current_project_currency stores, so the order must stay
    // stable: inserting an entry in the middle would change the currency of existing documents.
    // With 109 entries the last index is 108.
    ASSERT_EQ(list.size(), 109);
    const struct {
        int index;
        const char *text;
        QString symbol;
    } cases[] = {
        {0, "USA Dollar ($)", QStringLiteral("$")},
        {1, "Euro (\u20AC)", QStringLiteral("\u20AC")},
        {4, "Armenian Dram (\u058F)", QStringLiteral("\u058F")},
        {7, "Azerbaijanian Manat (\u043C\u0430\u043D)", QStringLiteral("\u043C\u0430\u043D")},
        {83, "Rupiah (Rp)", QStringLiteral("Rp")},
        {87, "Serbian Dinar (\u0414\u0438\u043D.)", QStringLiteral("\u0414\u0438\u043D.")},
        {101, "UAE Dirham (\u062C)", QStringLiteral("\u062C")},
        {108, "Zloty (z\u0142)", QStringLiteral("z\u0142")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(list.at(c.index).displayText, QString::fromUtf8(c.text));
        EXPECT_EQ(list.at(c.index).symbol, c.symbol);
    }
    // A symbol damaged by a wrong encoding could hold control or unassigned characters, which
    // isPrint() rejects.
    for (const CurrencyEntry &entry : list) {
        for (QChar ch : entry.symbol)
            EXPECT_TRUE(ch.isPrint()) << entry.displayText.toStdString();
    }
}

TEST(Currency, FormatsMoneyWithTheProjectCurrency) {
    ConfigFixture f;
    IConfig *config = f.config.get();
    // The precision is a process-wide setting that outlives the test, so it is set here and put
    // back to 2 at the end.
    CGlobalConfig::instance().SetProperty(QStringLiteral("@duration_precision"), 2);

    // The new document holds no currency yet, so the default index 0, the dollar, applies. Passing
    // true as the third argument leaves out the unit, and without a fourth argument the unit is
    // the hour, as with 2.
    EXPECT_EQ(FormatRateValue(config, 12.5), QStringLiteral("12.50 $/h"));
    EXPECT_EQ(FormatRateValue(config, 12.5, true), QStringLiteral("12.50 $"));
    // A rate is shown in the unit it is held in.
    EXPECT_EQ(FormatRateValue(config, 20, false, 1), QStringLiteral("20.00 $/min"));
    EXPECT_EQ(FormatRateValue(config, 50, false, 3), QStringLiteral("50.00 $/d"));
    EXPECT_EQ(FormatRateValue(config, 55, false, 4), QStringLiteral("55.00 $/w"));
    EXPECT_EQ(FormatRateValue(config, 8000, false, 5), QStringLiteral("8000.00 $/mo"));
    EXPECT_EQ(FormatRateValue(config, 96000, false, 6), QStringLiteral("96000.00 $/y"));
    EXPECT_EQ(FormatRateValue(config, 12.5, false, 2), QStringLiteral("12.50 $/h"));
    EXPECT_EQ(FormatCurrencyValue(config, 1234.567), QStringLiteral("1234.57 $"));
    EXPECT_EQ(FormatNumber(config, -0.5), QStringLiteral("-0.50"));
    EXPECT_EQ(f.reloaded()->GetProperty("current_project_currency"), qlonglong(0));  // the default was stored

    f.config->SetProperty("current_project_currency", 1);
    EXPECT_EQ(FormatCurrencyValue(config, 3), QStringLiteral("3.00 \u20AC"));
    // The symbol is removed at both ends before the number is read. In the next line the dollar
    // sign is not the current symbol, so the text does not count as a number and gives 0.
    EXPECT_DOUBLE_EQ(ParseCurrencyValue(config, QStringLiteral("\u20AC7.25\u20AC")), 7.25);
    EXPECT_DOUBLE_EQ(ParseCurrencyValue(config, QStringLiteral("7.25 $")), 0.0);  // not this currency

    // An index outside the list: no symbol, no blank and no unit.
    for (int index : {109, -1}) {
        f.config->SetProperty("current_project_currency", index);
        EXPECT_EQ(GetCurrencySymbol(config), QString());
        EXPECT_EQ(FormatRateValue(config, 12.5), QStringLiteral("12.50"));
        // Without a symbol the hour unit disappears with it, but the minute unit is still written
        // after a blank.
        EXPECT_EQ(FormatRateValue(config, 20, false, 1), QStringLiteral("20.00 /min"));
    }

    CGlobalConfig::instance().SetProperty(QStringLiteral("@duration_precision"), 3);
    EXPECT_EQ(FormatNumber(config, 12.5), QStringLiteral("12.500"));
    CGlobalConfig::instance().SetProperty(QStringLiteral("@duration_precision"), 2);
}

TEST(Currency, NoConfigurationFormatsNothing) {
    EXPECT_EQ(FormatNumber(nullptr, 1.0), QString());
    EXPECT_EQ(GetCurrencySymbol(nullptr), QString());
    EXPECT_EQ(FormatCurrencyValue(nullptr, 1.0), QString());
    EXPECT_EQ(FormatRateValue(nullptr, 1.0), QString());
    // A plain number can be parsed without a configuration, as there is no symbol to remove; text
    // that is not a number gives 0.
    EXPECT_DOUBLE_EQ(ParseCurrencyValue(nullptr, QStringLiteral("4.5")), 4.5);
    EXPECT_DOUBLE_EQ(ParseCurrencyValue(nullptr, QStringLiteral("abc")), 0.0);
    QString text;
    AppendCurrencySymbol(text, nullptr);
    EXPECT_EQ(text, QString());
}
