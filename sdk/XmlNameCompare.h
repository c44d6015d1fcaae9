#pragma once
// xmlNameCompare as an inline function, for loops that compare names many times (sorting
// siblings, finding a child, checking a reader's known names): the exported function is called
// through the symbol table.

#include "sdk/XmlName.h"

inline int xmlNameCompareInline(const char *a, const char *b) {
    if (!a)
        a = "";
    if (!b)
        b = "";
    const auto folded = [](char c) -> char {
        if (xmlIsNameTerminator(c))
            return 0;
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (;; ++a, ++b) {
        // Equal bytes need no folding: they end both names or neither.
        if (*a == *b) {
            if (xmlIsNameTerminator(*a))
                return 0;
            continue;
        }
        const char ca = folded(*a);
        const char cb = folded(*b);
        if (ca != cb)
            return static_cast<signed char>(ca) - static_cast<signed char>(cb);
        if (ca == 0)
            return 0;
    }
}
