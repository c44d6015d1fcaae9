// Writing CXmlNode trees as indented markup, without recursion.

#include <cstring>
#include <vector>

#include "sdk/XmlNode.h"

namespace {

void appendName(CPluginString &out, const char *name) {
    out.append(name, xmlNameLength(name));
}

// The quote a value is written in: double quotes, unless the value holds one and another quote
// the parser knows is free, so the markup reads back as it was.
char valueQuote(const char *value) {
    for (const char quote : {'"', '\'', '`'}) {
        if (!std::strchr(value, quote))
            return quote;
    }
    return '"';
}

}  // namespace

CPluginString CXmlNode::toString(int depth) {
    if (depth < 0)
        depth = 0;
    CPluginString out;
    // Writes the start tag (or the whole element when it has no children); true when children
    // follow.
    auto open = [&out](CXmlNode *node, unsigned indent) {
        out.append(' ', indent);
        out.append("<");
        appendName(out, node->getName());
        for (unsigned i = 0; i < node->m_attributes.count(); ++i) {
            const CXmlAttribute *attribute = node->m_attributes.constAt(i);
            if (xmlNameLength(attribute->m_name) == 0)
                continue;
            out.append(" ");
            appendName(out, attribute->m_name);
            if (attribute->m_value && *attribute->m_value) {
                const char quote = valueQuote(attribute->m_value);
                out.append("=").append(quote, 1).append(attribute->m_value).append(quote, 1);
            }
        }
        node->parseChildren();
        if (node->m_children.count() > 0) {
            out.append(">\n");
            return true;
        }
        if (node->m_text && *node->m_text) {
            out.append(">").append(node->m_text).append("</");
            appendName(out, node->getName());
            out.append(">\n");
        } else {
            out.append("/>\n");
        }
        return false;
    };

    struct Frame {
        CXmlNode *node;
        unsigned next;
        unsigned indent;
    };
    std::vector<Frame> stack;
    if (open(this, static_cast<unsigned>(depth)))
        stack.push_back({this, 0, static_cast<unsigned>(depth)});
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (CXmlNode *child = frame.node->m_children.sharedAt(frame.next)) {
            ++frame.next;
            const unsigned indent = frame.indent + 1;
            if (open(child, indent))
                stack.push_back({child, 0, indent});
            continue;
        }
        out.append(' ', frame.indent);
        out.append("</");
        appendName(out, frame.node->getName());
        out.append(">\n");
        stack.pop_back();
    }
    return out;
}
