/*
 * Turns amounts and periodic rates into text with the project's currency symbol, and reads amounts
 * back. A constant table of names and symbols is filtered and translated into the list that
 * GetCurrencyList returns, and the configuration saves a choice as a position in that list.
 * FormatNumber makes the digits, GetCurrencySymbol looks up the symbol, and the currency and rate
 * functions join the two. With a null config the formatters return an empty string and the parser
 * looks for no symbol.
 */
#include "storage/Currency.h"

#include "storage/IConfig.h"

#include <QCoreApplication>

#include <iterator>

namespace {

// One table row, made only of pointers to string literals. QT_TRANSLATE_NOOP marks a name for the
// translation tools but leaves the literal as it is; the translated text is looked up when the
// CCurrencyVector constructor runs.
struct CurrencyRow {
    const char *name;      // untranslated name, context "KvtConfig"
    const char16_t *symbol;  // empty when the currency has no symbol
};

// Every currency known, in display order. Rows without a symbol are not offered.
const CurrencyRow kCurrencyTable[] = {
    {QT_TRANSLATE_NOOP("KvtConfig", "USA Dollar"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Euro"), u"\u20AC"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Afghani"), u"\u060B"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Algerian Dinar"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Argentine Peso"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Armenian Dram"), u"\u058F"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Aruban Guilder"), u"\u0192"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Australian Dollar"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Azerbaijanian Manat"), u"\u043C\u0430\u043D"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Bahamian Dollar"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Bahraini Dinar"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Baht"), u"\u0E3F"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Balboa"), u"B/."},
    {QT_TRANSLATE_NOOP("KvtConfig", "Barbados Dollar"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Belarussian Ruble"), u"p."},
    {QT_TRANSLATE_NOOP("KvtConfig", "Belize Dollar"), u"BZ$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Bermudian Dollar"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Bolivar Fuerte"), u"Bs"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Boliviano"), u"$b"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Brazilian Real"), u"R$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Brunei Dollar"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Bulgarian Lev"), u"\u043B\u0432"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Burundi Franc"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "CFA Franc BCEAO"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "CFA Franc BEAC"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "CFP Franc"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Canadian Dollar"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Cape Verde Escudo"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Cayman Islands Dollar"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Chilean Peso"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Colombian Peso"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Comoro Franc"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Convertible Marks"), u"KM"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Cordoba Oro"), u"C$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Costa Rican Colon"), u"\u20A1"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Croatian Kuna"), u"kn"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Cuban Peso"), u"\u20B1"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Cyprus Pound"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Czech Koruna"), u"K\u010D"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Dalasi"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Danish Krone"), u"kr"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Denar"), u"\u0434\u0435\u043D"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Djibouti Franc"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Dobra"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Dominican Peso"), u"RD$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Dong"), u"\u20AB"},
    {QT_TRANSLATE_NOOP("KvtConfig", "East Caribbean Dollar"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Egyptian Pound"), u"\u00A3"},
    {QT_TRANSLATE_NOOP("KvtConfig", "El Salvador Colon"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Ethiopian Birr"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Falkland Islands Pound"), u"\u00A3"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Fiji Dollar"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Forint"), u"Ft"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Franc Congolais"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Ghana Cedi"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Gibraltar Pound"), u"\u00A3"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Gourde"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Guarani"), u"Gs"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Guinea-Bissau Peso"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Guinea Franc"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Guyana Dollar"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Hong Kong Dollar"), u"\u5143"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Hryvnia"), u"\u20B4"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Iceland Krona"), u"kr"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Indian Rupee"), u"\u20A8"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Iranian Rial"), u"\uFDFC"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Iraqi Dinar"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Jamaican Dollar"), u"J$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Jordanian Dinar"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Kenyan Shilling"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Kina"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Kip"), u"\u20AD"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Kroon"), u"kr"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Kuwaiti Dinar"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Kwanza"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Kyat"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Lari"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Latvian Lats"), u"Ls"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Lebanese Pound"), u"\u00A3"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Lek"), u"Lek"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Lempira"), u"L"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Leone"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Liberian Dollar"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Libyan Dinar"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Lilangeni"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Lithuanian Litas"), u"Lt"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Loti"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Malagasy Ariary"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "MalawiKwacha"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Malaysian Ringgit"), u"RM"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Maltese Lira"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Manat"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Mauritius Rupee"), u"\u20A8"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Metical"), u"MT"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Mexican Peso"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Mexican Unidad de Inversion"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Moldovan Leu"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Moroccan Dirham"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Mvdol"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Naira"), u"\u20A6"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Nakfa"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Namibia Dollar"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Nepalese Rupee"), u"\u20A8"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Netherlands Antillian Guilder"), u"\u0192"},
    {QT_TRANSLATE_NOOP("KvtConfig", "New Israeli Sheqel"), u"\u20AA"},
    {QT_TRANSLATE_NOOP("KvtConfig", "New Leu"), u"lei"},
    {QT_TRANSLATE_NOOP("KvtConfig", "New Taiwan Dollar"), u"NT$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "New Turkish Lira"), u"YTL"},
    {QT_TRANSLATE_NOOP("KvtConfig", "New Zealand Dollar"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Ngultrum"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "North Korean Won"), u"\u20A9"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Norwegian Krone"), u"kr"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Nuevo Sol"), u"S/."},
    {QT_TRANSLATE_NOOP("KvtConfig", "Ouguiya"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Pa'anga"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Pakistan Rupee"), u"\u20A8"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Pataca"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Peso Uruguayo"), u"$U"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Philippine Peso"), u"Php"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Pound Sterling"), u"\u00A3"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Pula"), u"P"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Qatari Rial"), u"\uFDFC"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Quetzal"), u"Q"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Rand"), u"R"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Rial Omani"), u"\uFDFC"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Riel"), u"\u17DB"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Rufiyaa"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Rupiah"), u"Rp"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Russian Ruble"), u"\u0440\u0443\u0431"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Rwanda Franc"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Saint Helena Pound"), u"\u00A3"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Saudi Riyal"), u"\uFDFC"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Serbian Dinar"), u"\u0414\u0438\u043D."},
    {QT_TRANSLATE_NOOP("KvtConfig", "Seychelles Rupee"), u"\u20A8"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Singapore Dollar"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Slovak Koruna"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Solomon Islands Dollar"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Som"), u"\u043B\u0432"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Somali Shilling"), u"S"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Somoni"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Sri Lanka Rupee"), u"\u20A8"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Sudanese Pound"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Surinam Dollar"), u"$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Swedish Krona"), u"kr"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Swiss Franc"), u"CHF"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Syrian Pound"), u"\u00A3"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Taka"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Tala"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Tanzanian Shilling"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Tenge"), u"\u043B\u0432"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Trinidad and Tobago Dollar"), u"TT$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Tugrik"), u"\u20AE"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Tunisian Dinar"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "UAE Dirham"), u"\u062C"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Uganda Shilling"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Unidad de Valor Real"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Unidades de fomento"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Uruguay Peso en Unidades Indexadas"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Uzbekistan Sum"), u"\u043B\u0432"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Vatu"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Won"), u"\u20A9"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Yemeni Rial"), u"\uFDFC"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Yen"), u"\u00A5"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Yuan Renminbi"), u"\u5143"},
    {QT_TRANSLATE_NOOP("KvtConfig", "ZambiaKwacha"), u""},
    {QT_TRANSLATE_NOOP("KvtConfig", "Zimbabwe Dollar"), u"Z$"},
    {QT_TRANSLATE_NOOP("KvtConfig", "Zloty"), u"z\u0142"},
};

// The leading @ makes CConfig pass this name to the global settings, so the number of decimals is
// not saved in a document.
const QString kPrecisionKey = QStringLiteral("@duration_precision");
// Without the @ this is a document's own setting. Its value is a zero-based position in
// GetCurrencyList, not a row number of kCurrencyTable.
const QString kCurrencyKey = QStringLiteral("current_project_currency");

}  // namespace

// Builds the list in table order without the rows that lack a symbol, so positions in the two
// differ. USA Dollar, Euro and Afghani get 0, 1 and 2, Algerian Dinar is skipped, and Argentine
// Peso, at 4 in the table, gets 3. Because the list position is what gets saved, reordering rows
// or giving a skipped row a symbol changes the currency that saved numbers stand for. A row added
// at the end of the table leaves them valid.
CCurrencyVector::CCurrencyVector() {
    // The table size is an upper bound, so the appends below need no reallocation; squeeze then
    // gives back the room of the skipped rows.
    m_entries.reserve(static_cast<qsizetype>(std::size(kCurrencyTable)));
    for (const CurrencyRow &row : kCurrencyTable) {
        // The entries hold finished text, so a translator installed after the list is built does
        // not change them. When no translation is found, translate returns the source text.
        const QString name = QCoreApplication::translate("KvtConfig", row.name);
        const QString symbol = QString::fromUtf16(row.symbol);
        // The symbol is kept twice, inside the label and on its own for formatting: the first row
        // gives the label "USA Dollar ($)" and the symbol "$". Here arg works on the suffix alone,
        // so a percent sign in a translated name is left untouched.
        if (!name.isEmpty() && !symbol.isEmpty())
            m_entries.append({name + QStringLiteral(" (%1)").arg(symbol), symbol});
    }
    m_entries.squeeze();
}

const QVector<CurrencyEntry> &GetCurrencyList() { return CCurrencyVector::instance().entries(); }

// Writes fixed notation with the configured number of decimals: with 2 decimals 1234.5 becomes
// 1234.50. The %1 marker has no L, so the C locale applies, with a point as decimal sign and no
// thousands separators, which is the form ParseCurrencyValue can read.
QString FormatNumber(IConfig *config, double value) {
    if (!config)
        return {};
    // A stored value that does not convert to a number becomes 0, which prints no decimals: 7.9
    // then shows as 8.
    const int precision = config->GetProperty(kPrecisionKey, 2).toInt();
    return QStringLiteral("%1").arg(value, 0, 'f', precision);
}

// An empty result means there is no symbol to show, whether config is null or the saved position
// lies outside the list; the callers treat both alike.
QString GetCurrencySymbol(IConfig *config) {
    if (!config)
        return {};
    // With a CConfig this read can also write: if the document has no such row yet, the default 0
    // is inserted, and the first entry of the list becomes its saved currency. An exception from
    // that insert passes through the formatting functions to their caller.
    const qlonglong index = config->GetProperty(kCurrencyKey, 0).toLongLong();
    const QVector<CurrencyEntry> &list = GetCurrencyList();
    // Both ends are checked while the number still has 64 bits, before the cast to qsizetype.
    // Neither -1 nor the list's own size is a valid position.
    if (index < 0 || index >= list.size())
        return {};
    return list.at(static_cast<qsizetype>(index)).symbol;
}

// Changes text in place, turning 12.50 into "12.50 $". Empty text stays empty, so a missing number
// does not show up as a lone symbol.
void AppendCurrencySymbol(QString &text, IConfig *config) {
    if (text.isEmpty())
        return;
    const QString symbol = GetCurrencySymbol(config);
    if (!symbol.isEmpty())
        text += QLatin1Char(' ') + symbol;
}

// With 2 decimals and the symbol $, 12.5 becomes 12.50 and then "12.50 $".
QString FormatCurrencyValue(IConfig *config, double value) {
    QString text = FormatNumber(config, value);
    AppendCurrencySymbol(text, config);
    return text;
}

// There is no case 2: it shares the default with unknown numbers, so 0, 2 and 7 all give the
// per-hour suffix. FormatRateValue tests for the numbers that end in this default, so a case added
// or removed here needs the matching change there.
QString RateUnitText(int period) {
    switch (period) {
    case 1: return QCoreApplication::translate("CConfig", "/min");
    case 3: return QCoreApplication::translate("CConfig", "/d");
    case 4: return QCoreApplication::translate("CConfig", "/w");
    case 5: return QCoreApplication::translate("CConfig", "/mo");
    case 6: return QCoreApplication::translate("CConfig", "/y");
    default: return QCoreApplication::translate("CConfig", "/h");
    }
}

QString FormatRateValue(IConfig *config, double value, bool noUnit, int period) {
    QString text = FormatNumber(config, value);
    if (text.isEmpty())
        return text;
    // The symbol is fetched here instead of through AppendCurrencySymbol because the unit below
    // depends on whether there is one.
    const QString symbol = GetCurrencySymbol(config);
    if (!symbol.isEmpty())
        text += QLatin1Char(' ') + symbol;
    // The second half covers the periods that RateUnitText answers with its per-hour default.
    // Without a symbol such a rate stays a bare number: period 2 gives 12.50, but with the symbol
    // $ it gives "12.50 $/h".
    if (noUnit || (symbol.isEmpty() && (period < 1 || period > 6 || period == 2)))
        return text;
    // The unit follows a symbol directly but is set apart from bare digits by a space.
    if (symbol.isEmpty())
        text += QLatin1Char(' ');
    return text + RateUnitText(period);
}

double ParseCurrencyValue(IConfig *config, const QString &text) {
    QString number = text;
    const QString symbol = GetCurrencySymbol(config);
    // Every occurrence goes, wherever it stands, so "$ 12.50" reads the same as "12.50 $". Case
    // must match: with the symbol kr, the text "5 KR" keeps its letters and fails to convert.
    if (!symbol.isEmpty())
        number.remove(symbol, Qt::CaseSensitive);
    bool ok = false;
    // The conversion uses the C locale, as FormatNumber does; a comma, as in 1,234.50, makes it
    // fail.
    const double value = number.toDouble(&ok);
    // Text that does not convert, empty text included, gives 0.0, the same result as an entered
    // zero.
    return ok ? value : 0.0;
}
