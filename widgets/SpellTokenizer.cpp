#include "widgets/SpellTokenizer.h"

#include <QHash>
#include <QRegularExpression>

namespace spelltokens {

namespace {

bool isTokenCharacter(QChar c) {
    return isWordCharacter(c) || c == QLatin1Char(',') || c == QLatin1Char('^') || c == QLatin1Char('\\');
}

bool isBoundary(const QString &text, qsizetype at) {
    const bool before = at > 0 && isWordCharacter(text.at(at - 1));
    const bool after = at < text.size() && isWordCharacter(text.at(at));
    return before != after;
}

}  // namespace

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
}

QList<QStringView> distinctTokens(const QString &text) {
    QList<QStringView> tokens;
    QHash<QStringView, bool> seen;
    const qsizetype size = text.size();
    qsizetype at = 0;
    while (at < size) {
        if (!isTokenCharacter(text.at(at))) {
            ++at;
            continue;
        }
        const qsizetype start = at++;
        while (at < size && isTokenCharacter(text.at(at)) && text.at(at) != QLatin1Char('\\'))
            ++at;
        const QStringView token = QStringView(text).mid(start, at - start);
        if (!seen.contains(token)) {
            seen.insert(token, true);
            tokens.append(token);
        }
    }
    return tokens;
}

QList<int> wholeWordPositions(const QString &text, QStringView token) {
    QList<int> positions;
    if (token.isEmpty())
        return positions;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = QStringView(text).indexOf(token, from);
        if (at < 0)
            break;
        if (isBoundary(text, at) && isBoundary(text, at + token.size()))
            positions.append(int(at));
        from = at + 1;
    }
    return positions;
}

QList<QPair<int, int>> addressSpans(const QString &text) {
    static const QRegularExpression addresses(
        QStringLiteral("(?:[A-Za-z][A-Za-z0-9+.-]*://|www\\.)[^\\s<>\"]+|[^\\s@<>\"]+@[^\\s@<>\"]+\\.[^\\s@<>\"]+"));
    QList<QPair<int, int>> spans;
    for (auto it = addresses.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        spans.append({int(match.capturedStart()), int(match.capturedLength())});
    }
    return spans;
}

}  // namespace spelltokens
