// Fuzzes the SDK's XML parser: any bytes are read as a document, walked completely (every lazy
// level parsed, lookups run), written, read back and written again. Writing what was read must
// be stable (the second text equals the first) whenever every text and value can be written
// back as it is: the writer escapes nothing by design, so a text holding markup is written as
// markup, a name holding "<" or a quote reads as other markup, and reading drops white space
// around a text that an unclosed element kept.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sdk/XmlNode.h"

namespace {

bool holdsMarkup(const char *text) {
    return std::strchr(text, '<') != nullptr;
}

bool textReadsBack(const char *text) {
    const std::size_t n = std::strlen(text);
    if (n == 0)
        return true;
    const char last = text[n - 1];
    return !holdsMarkup(text) && !xmlIsSpace(text[0]) && last != ' ' && last != '\t' && last != '\n';
}

bool holdsEveryQuote(const char *value) {
    return std::strchr(value, '"') && std::strchr(value, '\'') && std::strchr(value, '`');
}

// A name holding "<" or a quote (backquotes included: start tags step over backquoted values)
// reads differently once written among other tags.
bool nameReadsBack(const char *name) {
    const unsigned n = xmlNameLength(name);
    for (unsigned i = 0; i < n; ++i) {
        if (name[i] == '<' || name[i] == '"' || name[i] == '\'' || name[i] == '`')
            return false;
    }
    return true;
}

// Visits every node; true when every text and value can be written back faithfully.
bool walk(CXmlNode &root) {
    bool faithful = true;
    std::vector<CXmlNode *> pending{&root};
    while (!pending.empty()) {
        CXmlNode *node = pending.back();
        pending.pop_back();
        faithful = faithful && textReadsBack(node->getText()) && nameReadsBack(node->getName());
        for (unsigned i = 0; i < node->attributeCount(); ++i) {
            const CXmlAttribute *attribute = node->attributeAt(i);
            const char *value = attribute->getValue();
            faithful = faithful && !holdsMarkup(value) && !holdsEveryQuote(value) &&
                       nameReadsBack(attribute->getName());
        }
        for (unsigned i = 0; i < node->childCount(); ++i)
            pending.push_back(node->childAt(i));
    }
    return faithful;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0 || size > 1 << 16)
        return 0;
    CXmlNode doc;
    if (!doc.setXml(reinterpret_cast<const char *>(data), static_cast<unsigned>(size)))
        return 0;
    CXmlNode copy(doc);
    copy.findChild("Task");
    copy.child("uid");
    const bool faithful = walk(doc);
    const CPluginString first = doc.toString(0);
    CXmlNode again;
    if (!again.setXml(first.c_str()))
        std::abort();  // a written tree must read back
    const CPluginString second = again.toString(0);
    if (faithful && first != second)
        std::abort();
    return 0;
}
