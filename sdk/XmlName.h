#pragma once
// Names and scanning in the SDK's XML markup.
//
// A name runs from its first byte to the first name terminator: NUL, tab, LF, CR, space, "/",
// "=" or ">". Names therefore need not be NUL-terminated and may point straight into markup.

#include "sdk/SdkExport.h"

inline bool xmlIsNameTerminator(char c) {
    switch (c) {
    case '\0': case '\t': case '\n': case '\r': case ' ': case '/': case '=': case '>':
        return true;
    default:
        return false;
    }
}

inline bool xmlIsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Compares two names, folding only "A"-"Z" to "a"-"z". The first differing pair decides, as the
// difference of the two bytes taken as signed 8-bit values (bytes 0x80-0xFF sort before ASCII).
// Null counts as the empty name.
KVT_SDK_API int xmlNameCompare(const char *a, const char *b);

// Bytes of the name up to its terminator; 0 for null.
KVT_SDK_API unsigned xmlNameLength(const char *s);

// Finds the end of the element called name whose content starts at s and returns the position
// after its end tag, or the terminating NUL when the markup ends first. Same-named elements
// nested inside are counted. At the matching end tag the content is cut: a NUL replaces the
// spaces, tabs and LFs before the end tag (or the "<" itself). Never reads past the first NUL
// after s and never writes before s.
KVT_SDK_API char *xmlFindElementEnd(const char *name, char *s);
