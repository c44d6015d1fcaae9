#include "pluginhost/XmlSourceText.h"

#include "pluginhost/XmlPlainWellFormed.h"
#include "pluginhost/XmlWellFormedCheck.h"

#include "sdk/PluginBuffer.h"
#include "sdk/XmlNode.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <utility>

namespace IETool {

namespace {

// The encoding named in the first tag when that is an XML declaration or the writer's "xml"
// element; empty when none is named.
QByteArray declaredEncoding(const QByteArray &bytes) {
    const qsizetype open = bytes.indexOf('<');
    if (open < 0)
        return {};
    const qsizetype close = bytes.indexOf('>', open);
    const QByteArray tag = bytes.mid(open, close < 0 ? 512 : close - open);
    if (!tag.startsWith("<?xml") && !tag.startsWith("<xml"))
        return {};
    static const QRegularExpression pattern(QStringLiteral("\\sencoding\\s*=\\s*[\"'`]([^\"'`]*)[\"'`]"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(tag));
    return match.hasMatch() ? match.captured(1).trimmed().toLatin1() : QByteArray();
}

bool isUtf8(const QByteArray &name) {
    return name.isEmpty() || name.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
           name.compare("UTF8", Qt::CaseInsensitive) == 0;
}

// Appends text with the three characters that would read as markup escaped.
void appendEscaped(QByteArray &out, const char *from, const char *to) {
    for (const char *p = from; p < to; ++p) {
        switch (*p) {
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        default: out.append(*p);
        }
    }
}

// Comments dropped and CDATA sections escaped, in one pass.
QByteArray rewriteMarkup(const QByteArray &bytes) {
    static constexpr char kComment[] = "<!--";
    static constexpr char kCdata[] = "<![CDATA[";
    // Without "<!" there is nothing to rewrite: the bytes are handed on, not copied.
    if (!bytes.contains("<!"))
        return bytes;
    QByteArray out;
    out.reserve(bytes.size());
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    while (p < end) {
        const char *open = static_cast<const char *>(std::memchr(p, '<', std::size_t(end - p)));
        if (!open) {
            out.append(p, end - p);
            break;
        }
        out.append(p, open - p);
        const QByteArrayView rest(open, end - open);
        if (rest.startsWith(kComment)) {
            const qsizetype close = rest.indexOf("-->", 4);
            p = close < 0 ? end : open + close + 3;
        } else if (rest.startsWith(kCdata)) {
            const qsizetype close = rest.indexOf("]]>", sizeof kCdata - 1);
            const char *contentEnd = close < 0 ? end : open + close;
            appendEscaped(out, open + sizeof kCdata - 1, contentEnd);
            p = close < 0 ? end : contentEnd + 3;
        } else {
            out.append('<');
            p = open + 1;
        }
    }
    return out;
}

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether the bytes at p start with the tag given in lower case, in any case.
bool startsWithTag(const char *p, const char *end, QByteArrayView tag) {
    return end - p >= tag.size() && qstrnicmp(p, tag.data(), tag.size()) == 0;
}

void appendReference(QByteArray &out, char c) { out.append("&#").append(QByteArray::number(int(c))).append(';'); }

// The text of the next "Name" element from p on whose text begins or ends with white space, with
// *close at the "<" of its end tag; null when none follows. With bang given, a "<!" met first
// ends the walk instead and sets it.
const char *nextSpacedName(const char *p, const char *end, const char **close, bool *bang = nullptr) {
    static constexpr QByteArrayView kOpen("<name>");
    static constexpr QByteArrayView kClose("</name>");
    while (p < end) {
        const char *open = static_cast<const char *>(std::memchr(p, '<', std::size_t(end - p)));
        if (!open)
            return nullptr;
        p = open + 1;
        if (p == end)
            return nullptr;
        if (bang && *p == '!') {
            *bang = true;
            return nullptr;
        }
        // Most tags are told apart by their first letter, without the comparison's call.
        if ((*p | 0x20) != 'n' || !startsWithTag(open, end, kOpen))
            continue;
        const char *text = open + kOpen.size();
        const char *next = static_cast<const char *>(std::memchr(text, '<', std::size_t(end - text)));
        if (!next)
            return nullptr;
        p = next;
        if (next != text && startsWithTag(next, end, kClose) && (isXmlSpace(*text) || isXmlSpace(next[-1]))) {
            *close = next;
            return text;
        }
    }
    return nullptr;
}

// The element parser drops the white space around an element's text; a name keeps it as it is
// stored: the first and the last character of the text of each "Name" element, when they are
// white space, become character references, which the parser keeps and the reader decodes (the
// white space between them is inside the text). Bytes without such a name are handed on, not
// copied; each name grows by a few bytes at most.
QByteArray keepSpacesOfNames(const QByteArray &bytes) {
    const char *const begin = bytes.constData();
    const char *const end = begin + bytes.size();
    const char *copied = begin;  // bytes before this are in out
    QByteArray out;
    const char *close = nullptr;
    while (const char *text = nextSpacedName(copied, end, &close)) {
        if (out.isEmpty())
            out.reserve(bytes.size() + 64);
        out.append(copied, text - copied);
        const char *inner = text;
        if (isXmlSpace(*inner))
            appendReference(out, *inner++);
        const bool last = inner < close && isXmlSpace(close[-1]);
        out.append(inner, close - inner - (last ? 1 : 0));
        if (last)
            appendReference(out, close[-1]);
        copied = close;
    }
    if (copied == begin)
        return bytes;
    out.append(copied, end - copied);
    return out;
}

// Whether rewriteMarkup and keepSpacesOfNames would hand the bytes on as they are: no "<!" (a
// comment or a CDATA section, or an error) and no name whose spaces are kept. One walk over the
// tags finds either.
bool needsNoRewrite(QByteArrayView bytes) {
    bool bang = false;
    const char *close = nullptr;
    return !nextSpacedName(bytes.data(), bytes.data() + bytes.size(), &close, &bang) && !bang;
}

// The long way: the document decoded in its encoding and checked whole, then rewritten.
XmlSourceText checkedSourceText(QByteArray bytes, XmlSourceText result) {
    QStringDecoder decoder(result.encoding.isEmpty() ? "UTF-8" : result.encoding.constData());
    if (!decoder.isValid()) {
        result.failure = XmlSourceText::Failure::Encoding;
        return result;
    }
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        result.failure = XmlSourceText::Failure::Encoding;
        return result;
    }
    if (!isWellFormedXml(text)) {
        result.failure = XmlSourceText::Failure::Malformed;
        return result;
    }
    result.bytes = keepSpacesOfNames(rewriteMarkup(bytes));
    return result;
}

}  // namespace

XmlSourceText XmlSourceText::prepare(QByteArray bytes) { return prepare(std::move(bytes), {}); }

XmlSourceText XmlSourceText::prepare(QByteArray bytes, const std::function<void(const QByteArray &)> &parse) {
    XmlSourceText result;
    // A UTF-16 byte-order mark decides the encoding whatever the document declares.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
        if (decoder.hasError()) {
            result.failure = Failure::Encoding;
            return result;
        }
        if (!isWellFormedXml(text)) {
            result.failure = Failure::Malformed;
            return result;
        }
        result.bytes = keepSpacesOfNames(rewriteMarkup(text.toUtf8()));
        return result;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QByteArray encoding = declaredEncoding(bytes);
    if (!isUtf8(encoding)) {
        result.encoding = encoding;
        return checkedSourceText(std::move(bytes), std::move(result));
    }
    // Most documents are plain UTF-8 that the quick scan proves well-formed without decoding.
    if (!parse) {
        // The same scan tells whether there is anything to rewrite.
        bool sections = true;
        if (!isPlainWellFormedUtf8(bytes, &sections))
            return checkedSourceText(std::move(bytes), std::move(result));
        result.bytes = keepSpacesOfNames(sections ? rewriteMarkup(bytes) : bytes);
        return result;
    }
    // The scan runs beside the rewrite and the parse, all of them only reading the bytes. Without
    // a comment or a section the rewrite hands the bytes on, as it does after the scan. The
    // future waits for the scan when it goes, also when the rewrite or the parse throws.
    const QByteArrayView view(bytes);
    std::future<bool> proven = std::async(std::launch::async, [view] { return isPlainWellFormedUtf8(view); });
    const QByteArray rewritten = keepSpacesOfNames(rewriteMarkup(bytes));
    try {
        parse(rewritten);
    } catch (...) {
        // The parse's failure stands for a document the scan proves; another takes the long way.
        if (proven.get())
            throw;
        return checkedSourceText(std::move(bytes), std::move(result));
    }
    if (!proven.get())
        return checkedSourceText(std::move(bytes), std::move(result));
    result.bytes = rewritten;
    result.parsed = true;
    return result;
}

bool XmlSourceText::parseInPlace(QIODevice &device, CXmlNode &top) {
    top = CXmlNode();
    const qint64 size = device.size() - device.pos();
    // The storage holds the bytes and a NUL after them, and counts both in 32 bits.
    if (size <= 0 || size >= qint64(std::numeric_limits<std::uint32_t>::max()))
        return false;
    CPluginBlockRef storage;
    storage.adopt(CPluginBuffer::allocateExact(unsigned(size + 1)));
    char *const bytes = storage.get()->payload();
    for (qint64 read = 0; read < size;) {
        const qint64 n = device.read(bytes + read, size - read);
        if (n <= 0)
            return false;
        read += n;
    }
    char more = 0;
    if (device.read(&more, 1) != 0)
        return false;  // the file grew while it was read
    bytes[size] = 0;
    storage.get()->length = unsigned(size + 1);
    // What prepare would decode, rewrite or leave to the full check goes there.
    QByteArrayView view(bytes, size);
    if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF"))
        return false;
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    if (!isUtf8(declaredEncoding(QByteArray::fromRawData(view.data(), view.size()))) || !needsNoRewrite(view))
        return false;
    return top.parseWellFormed(storage.get(), bytes + (view.data() - bytes), std::size_t(view.size()));
}

}  // namespace IETool
