/*
 * Walks the bytes once, front to back, and answers whether they form one well-formed document. The
 * syntax object holds the position and consumes each construct, while the scan decides which
 * construct may come next and keeps the stack of open elements. The first construct that does not
 * fit ends the walk with false.
 */
#include "pluginhost/XmlPlainWellFormed.h"

#include "sdk/XmlPlainSyntax.h"

#include <string_view>
#include <vector>

namespace IETool {

namespace {

class PlainXmlScan {
public:
    PlainXmlScan(const char *begin, const char *end) : m_syntax(begin, end) {}

    // Whether the scan met a comment or a CDATA section.
    bool sections() const { return m_sections; }

    bool document() {
        if (m_syntax.startsWith("<?") && !m_syntax.declaration())
            return false;
        bool rooted = false;
        // The end of input is a success only after a root, so an empty document or one of comments
        // alone is not proven. A second root or stray text fails.
        while (true) {
            m_syntax.skipSpace();
            if (m_syntax.atEnd())
                return rooted;
            if (m_syntax.startsWith("<!--")) {
                m_sections = true;
                if (!m_syntax.comment())
                    return false;
                continue;
            }
            if (rooted || *m_syntax.at() != '<' || !element())
                return false;
            rooted = true;
        }
    }

private:
    // The root element with everything inside it.
    bool element() {
        std::string_view tagName;
        bool empty = false;
        if (!m_syntax.startTag(&tagName, &empty))
            return false;
        if (empty)
            return true;
        m_open.push_back(tagName);
        // An explicit stack replaces recursion. In <a><b/></a> only a is pushed, and its end tag
        // empties the stack and ends the loop. Input that runs out earlier leaves a name open and
        // fails.
        while (!m_open.empty()) {
            if (!m_syntax.text() || m_syntax.atEnd())
                return false;
            bool ok = true;
            if (m_syntax.startsWith("</")) {
                ok = m_syntax.endTag(m_open.back());
                if (ok)
                    m_open.pop_back();
            } else if (m_syntax.startsWith("<!--")) {
                m_sections = true;
                ok = m_syntax.comment();
            } else if (m_syntax.startsWith("<![CDATA[")) {
                m_sections = true;
                ok = m_syntax.cdata();
            } else {
                // Tried last, since the other constructs also begin with "<". At the depth limit
                // even an empty element is refused.
                ok = m_open.size() < XmlPlainSyntax::kMaxDepth && m_syntax.startTag(&tagName, &empty);
                if (ok && !empty)
                    m_open.push_back(tagName);
            }
            if (!ok)
                return false;
        }
        return true;
    }

    XmlPlainSyntax m_syntax;
    bool m_sections = false;
    // The views own no characters, so what they point into must outlive the scan.
    std::vector<std::string_view> m_open;  // names of the open elements, innermost last
};

}  // namespace

bool isPlainWellFormedUtf8(QByteArrayView bytes, bool *sections) {
    PlainXmlScan scan(bytes.data(), bytes.data() + bytes.size());
    const bool proven = scan.document();
    // Set on failure too, but then it covers only the part scanned before the stop.
    if (sections)
        *sections = scan.sections();
    return proven;
}

}  // namespace IETool
