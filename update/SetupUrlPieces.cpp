#include "update/SetupUrlPieces.h"

#include <QUrl>

QStringList splitSetupUrl(const QString &url, const QFontMetrics &metrics, int available) {
    if (url.isEmpty())
        return {};
    if (metrics.horizontalAdvance(url) <= available)
        return {url};
    QStringList pieces;
    qsizetype pos = 0;
    const qsizetype n = url.size();
    while (pos < n) {
        const qsizetype rest = n - pos;
        qsizetype length = rest;
        for (qsizetype run = 1; run < rest; ++run) {
            if (metrics.horizontalAdvance(url.mid(pos, run) + QLatin1Char(' ')) >= available) {
                length = std::max<qsizetype>(1, run - 1);
                break;
            }
        }
        pieces << url.mid(pos, length);
        pos += length;
    }
    return pieces;
}

QString setupUrlLabelText(const QString &url, const QStringList &pieces) {
    const QString scheme = QUrl(url).scheme().toLower();
    const bool link = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    QString text;
    for (const QString &piece : pieces) {
        const QString escaped = piece.toHtmlEscaped();
        text += link ? QStringLiteral("<a href=\"setupUrl\">%1</a>").arg(escaped) : escaped;
        if (pieces.size() > 1)
            text += QLatin1Char(' ');
    }
    return text;
}
