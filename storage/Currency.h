#pragma once
// The currency list and the money formatting built on the settings. Every function takes the
// document's configuration, which may be null.
//
// Settings read: "@duration_precision" (global, decimals, default 2) and
// "current_project_currency" (document, index into the currency list, default 0). Reading a
// document setting that is missing stores its default, as IConfig::GetProperty does.

#include "storage/Singleton.h"

#include <QString>
#include <QVector>

class IConfig;

struct CurrencyEntry {
    QString displayText;  // translated name, a blank and the symbol in parentheses
    QString symbol;
};

// The currencies that have a symbol, in the order of the built-in table; translated once, on
// first use. GUI thread only.
class CCurrencyVector : public CKvtLongLiveSingleton<CCurrencyVector> {
public:
    const QVector<CurrencyEntry> &entries() const { return m_entries; }

private:
    friend class CKvtLongLiveSingleton<CCurrencyVector>;
    CCurrencyVector();

    QVector<CurrencyEntry> m_entries;
};

// The currency list, for the choice of the project currency.
const QVector<CurrencyEntry> &GetCurrencyList();

// The value in fixed notation with "@duration_precision" decimals; empty without a config.
QString FormatNumber(IConfig *config, double value);
// The symbol of the project currency; empty without a config or for an index outside the list.
QString GetCurrencySymbol(IConfig *config);
// Appends a blank and the currency symbol, unless the text or the symbol is empty.
void AppendCurrencySymbol(QString &text, IConfig *config);
// FormatNumber followed by the currency symbol; empty without a config.
QString FormatCurrencyValue(IConfig *config, double value);
// The translated unit of a rate held per minute, hour, day, week, month or year (the periods 1 to
// 6 of a resource rate): "/min", "/h", "/d", "/w", "/mo", "/y"; "/h" for any other period.
QString RateUnitText(int period);
// FormatCurrencyValue followed by the unit of the period the value is held in (RateUnitText)
// when noUnit is false. Without a currency symbol a rate per hour shows its number alone and a
// rate in any other unit still names it; empty without a config.
QString FormatRateValue(IConfig *config, double value, bool noUnit = false, int period = 2);
// The number in text with every occurrence of the currency symbol removed; 0 when the rest is
// not a number.
double ParseCurrencyValue(IConfig *config, const QString &text);
