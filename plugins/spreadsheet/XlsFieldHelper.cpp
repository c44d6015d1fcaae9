#include "plugins/spreadsheet/XlsFieldHelper.h"

XlsFieldHelper::XlsFieldHelper() : m_linkTypes{QStringLiteral("FF"), QStringLiteral("FS"), QStringLiteral("SF"), QStringLiteral("SS")} {}

QString XlsFieldHelper::linkTypeText(int code) const {
    if (code == 1 || code < 0 || code > 3)
        return {};
    return m_linkTypes[code];
}

int XlsFieldHelper::parsePredecessor(const QString &entry, int *taskNumber) const {
    qsizetype pos = -1;
    for (qsizetype i = 0; i < entry.size(); ++i) {
        if (entry[i] == u'F' || entry[i] == u'S') {
            pos = i;
            break;
        }
    }
    const QString number = pos < 0 ? entry : entry.left(pos);
    bool ok = false;
    const int value = number.toInt(&ok, 10);
    if (taskNumber)
        *taskNumber = ok ? value : 0;
    const QString rest = pos < 0 ? entry : entry.mid(pos);
    for (int code = 0; code < 4; ++code) {
        if (m_linkTypes[code] == rest)
            return code;
    }
    return 1;
}

QString XlsFieldHelper::escapeXml(const QString &text) {
    QString out = text;
    out.replace(u'&', QStringLiteral("&amp;"));
    out.replace(u'"', QStringLiteral("&quot;"));
    out.replace(u'\'', QStringLiteral("&apos;"));
    out.replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'>', QStringLiteral("&gt;"));
    return out;
}

QString XlsFieldHelper::unescapeXml(const QString &text) {
    QString out = text;
    out.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    out.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    out.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    out.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    out.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return out;
}

CPluginString XlsFieldHelper::escapeXml(const CPluginString &text) {
    return CPluginString(escapeXml(QString::fromUtf8(text.c_str())).toUtf8().constData());
}

CPluginString XlsFieldHelper::unescapeXml(const CPluginString &text) {
    return CPluginString(unescapeXml(QString::fromUtf8(text.c_str())).toUtf8().constData());
}
