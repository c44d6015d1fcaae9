#include "ui/LinkTexts.h"

#include <QStringList>
#include <QUrl>

namespace {
// Whole-text match, with \w taking every Unicode word character.
QRegularExpression exactPattern(const QString &pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::UseUnicodePropertiesOption);
}

std::shared_ptr<IViewNames> &viewNames() {
    static std::shared_ptr<IViewNames> names;
    return names;
}
}  // namespace

const QRegularExpression &emailAddressPattern() {
    static const QRegularExpression pattern = exactPattern(QStringLiteral(
        "[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*@"
        "(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?"));
    return pattern;
}

const QRegularExpression &webAddressPattern() {
    static const QRegularExpression pattern = exactPattern(QStringLiteral(
        "^((http(s)?|ftp|telnet|news)?://)?(([\\w!~*'().&=+$%-]+: )?[\\w!~*'().&=+$%-]+@)?"
        "(([0-9]{1,3}\\.){3}[0-9]{1,3}|([\\w!~*'()-]+\\.)*([\\w^-][\\w-]{0,61})?[\\w]\\.[a-z]{2,6})"
        "(:[0-9]{1,4})?((/*)|(/+[\\w!~*'().;?:@&=+$,%#-]+)+/*)$"));
    return pattern;
}

bool isEmailAddress(QUrl *url, const QString &text) {
    if (text.isEmpty() || !emailAddressPattern().match(text).hasMatch())
        return false;
    if (url) {
        *url = QUrl();
        url->setScheme(QStringLiteral("mailto"));
        url->setPath(text);
    }
    return true;
}

bool isWebAddress(const QString &text, QUrl *url) {
    if (text.isEmpty() || !webAddressPattern().match(text).hasMatch())
        return false;
    if (url)
        *url = QUrl(text);
    return true;
}

void setViewNames(std::shared_ptr<IViewNames> names) {
    viewNames() = std::move(names);
}

std::shared_ptr<IViewNames> installedViewNames() {
    return viewNames();
}

bool parseDocumentLink(const QString &text, QUuid *viewId, int *number) {
    if (!text.startsWith(QLatin1Char('#')))
        return false;
    const QStringList parts = text.split(QLatin1Char('!'), Qt::KeepEmptyParts);
    if (parts.size() > 2)
        return false;
    QString target = parts.first();
    target.remove(QLatin1Char('#'));
    QUuid id(target);
    if (id.isNull()) {
        if (!target.isEmpty() && viewNames())
            id = viewNames()->viewIdByName(target);
        if (id.isNull())
            return false;
    }
    if (viewId)
        *viewId = id;
    if (number) {
        bool ok = false;
        const int value = parts.size() == 2 ? parts.at(1).toInt(&ok, 10) : -1;
        *number = ok ? value : -1;
    }
    return true;
}

QString formatDocumentLink(const QUuid &viewId, bool byName, const int *number) {
    if (viewId.isNull())
        return QString();
    QString target;
    if (!byName)
        target = viewId.toString(QUuid::WithBraces);
    else if (viewNames())
        target = viewNames()->viewName(viewId);
    if (target.isEmpty())
        return QStringLiteral("");
    QString link = QLatin1Char('#') + target;
    if (number && *number != -1)
        link += QLatin1Char('!') + QString::number(*number);
    return link;
}
