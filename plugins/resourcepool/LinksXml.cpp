#include "plugins/resourcepool/LinksXml.h"

#include <vector>

namespace sharing {

namespace {

QByteArray escaped(const QString &text) {
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

void writeElement(QByteArray &out, const char *name, const QString &text) {
    out += "  <";
    out += name;
    if (text.isEmpty()) {
        out += "/>\n";
        return;
    }
    out += '>';
    out += escaped(text);
    out += "</";
    out += name;
    out += ">\n";
}

QByteArray decoded(QByteArray text) {
    static const struct {
        const char *entity;
        char character;
    } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto &e : kEntities) {
                const qsizetype length = qstrlen(e.entity);
                if (text.mid(i, length) == e.entity) {
                    out += e.character;
                    i += length;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

QByteArray trimmed(const QByteArray &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// One tag of the text: its name (lower case), whether it closes, whether it closes itself.
struct Tag {
    QByteArray name;
    bool closing = false;
    bool empty = false;
    qsizetype end = -1;  // index behind ">", -1 when the text ends inside the tag
};

Tag readTag(const QByteArray &text, qsizetype at) {
    Tag tag;
    qsizetype i = at + 1;
    if (i < text.size() && text[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < text.size() && !isBlank(text[i]) && text[i] != '/' && text[i] != '>' && text[i] != '=')
        ++i;
    tag.name = text.mid(nameStart, i - nameStart).toLower();
    char quote = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            tag.empty = i > at + 1 && text[i - 1] == '/';
            tag.end = i + 1;
            return tag;
        }
    }
    return tag;
}

}  // namespace

QByteArray writeLinksXml(const QMap<QString, QString> &links) {
    QByteArray out = "<xml encoding=\"UTF-8\" version=\"1.0\">\n";
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        out += " <group>\n";
        writeElement(out, "link", it.key());
        writeElement(out, "shares", it.value());
        out += " </group>\n";
    }
    out += "</xml>\n";
    return out;
}

QMap<QString, QString> readLinksXml(const QByteArray &text) {
    QMap<QString, QString> links;
    // Open elements from the root down; a group's link and shares texts gather while inside it.
    std::vector<QByteArray> open;
    QByteArray link;
    QByteArray shares;
    QByteArray textOfChild;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype lt = text.indexOf('<', i);
        if (lt < 0)
            break;
        if (open.size() == 3)
            textOfChild += text.mid(i, lt - i);
        if (text.mid(lt, 4) == "<!--") {
            const qsizetype close = text.indexOf("-->", lt + 4);
            if (close < 0)
                break;
            i = close + 3;
            continue;
        }
        if (lt + 1 < text.size() && (text[lt + 1] == '?' || text[lt + 1] == '!')) {
            const qsizetype close = text.indexOf('>', lt);
            if (close < 0)
                break;
            i = close + 1;
            continue;
        }
        const Tag tag = readTag(text, lt);
        if (tag.end < 0)
            break;
        i = tag.end;
        if (tag.closing) {
            if (open.empty())
                break;  // the root has ended: nothing behind it counts
            if (open.size() == 3) {
                const QByteArray value = decoded(trimmed(textOfChild));
                if (open[1] == "group" && open[2] == "link")
                    link = value;
                else if (open[1] == "group" && open[2] == "shares")
                    shares = value;
            } else if (open.size() == 2 && open[1] == "group") {
                links.insert(QString::fromUtf8(link), QString::fromUtf8(shares));
            }
            open.pop_back();
            if (open.empty())
                break;
            continue;
        }
        if (tag.empty) {
            if (open.size() == 1 && tag.name == "group")
                links.insert(QString(), QString());
            if (open.empty())
                break;  // an empty root holds no links
            continue;
        }
        open.push_back(tag.name);
        if (open.size() == 2) {
            link.clear();
            shares.clear();
        }
        if (open.size() == 3)
            textOfChild.clear();
    }
    return links;
}

}  // namespace sharing
