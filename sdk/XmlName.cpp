/*
 * Compares, measures and skips names and elements directly in markup, without building a tree. The
 * search for an element's end counts open elements of one name, uses a quote-aware scan to pass
 * start tags, and cuts the content by writing a NUL into the scanned text.
 */
#include "sdk/XmlName.h"

#include "sdk/XmlNameCompare.h"

namespace {

// Position of the next '>' of a start tag beginning at s, stepping over values in any of the
// three quotes the attribute reader knows; the NUL when the markup ends first.
char *startTagEnd(char *s) {
    while (*s && *s != '>') {
        if (*s == '"' || *s == '\'' || *s == '`') {
            const char quote = *s++;
            while (*s && *s != quote)
                ++s;
            // Stays on the NUL of an unclosed quote; the step below would run past the end.
            if (!*s)
                break;
        }
        ++s;
    }
    return s;
}

}  // namespace

int xmlNameCompare(const char *a, const char *b) {
    return xmlNameCompareInline(a, b);
}

unsigned xmlNameLength(const char *s) {
    if (!s)
        return 0;
    unsigned n = 0;
    while (!xmlIsNameTerminator(s[n]))
        ++n;
    return n;
}

char *xmlFindElementEnd(const char *name, char *s) {
    char *const begin = s;
    // The element itself is already open. With one nested namesake the depth goes 1, 2, 1, 0, and
    // only the end tag met at depth 1 cuts.
    int depth = 1;
    for (;;) {
        while (*s && *s != '<')
            ++s;
        if (!*s)
            return s;
        if (s[1] == '/') {
            const bool same = xmlNameCompare(name, s + 2) == 0;
            char *close = s + 2;
            while (*close && *close != '>')
                ++close;
            if (same && depth == 1) {
                char *cut = s;
                while (cut > begin && (cut[-1] == ' ' || cut[-1] == '\t' || cut[-1] == '\n'))
                    --cut;
                *cut = 0;
            }
            if (same)
                --depth;
            if (!*close)
                return close;
            s = close + 1;
            if (depth == 0)
                return s;
            continue;
        }
        const bool same = xmlNameCompare(name, s + 1) == 0;
        char *close = startTagEnd(s + 1);
        if (!*close)
            return close;
        // A self-closing tag has no end tag to bring the depth down again.
        if (same && close[-1] != '/')
            ++depth;
        s = close + 1;
    }
}
