#include "plugins/foreignimport/UnitSuffixes.h"

#include <array>

namespace {

const std::array<QString, 64> &unitSuffixes() {
    static const std::array<QString, 64> table = [] {
        std::array<QString, 64> suffixes;
        const char *plain[] = {"%", "m", "h", "d", "w", "mo", "y"};
        for (int k = 0; k < 7; ++k) {
            const QString text = QString::fromLatin1(plain[k]);
            suffixes[std::size_t(2 * k + 1)] = text;
            suffixes[std::size_t(2 * k + 2)] = QLatin1Char('e') + text;
        }
        for (int code = 1; code <= 14; ++code)
            suffixes[std::size_t(code + 32)] = suffixes[std::size_t(code)] + QLatin1Char('?');
        suffixes[32] = suffixes[47] = QStringLiteral("?");
        return suffixes;
    }();
    return table;
}

}  // namespace

const QString &UnitSuffix(int code) { return unitSuffixes()[std::size_t(((code % 64) + 64) % 64)]; }
