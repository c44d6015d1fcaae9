#include "storage/WellFormedUtf8.h"

qsizetype wellFormedUtf8Prefix(QByteArrayView bytes) {
    const auto *start = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *at = start;
    const auto *end = start + bytes.size();
    while (at < end) {
        const unsigned char lead = *at;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        int follow = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
        if (lead >= 0xC2 && lead <= 0xDF) {
            follow = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2;
            if (lead == 0xE0)
                low = 0xA0;  // below: a shorter form written too long
            else if (lead == 0xED)
                high = 0x9F;  // above: the surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            follow = 3;
            if (lead == 0xF0)
                low = 0x90;  // below: a shorter form written too long
            else if (lead == 0xF4)
                high = 0x8F;  // above: past U+10FFFF
        } else {
            break;  // a continuation byte alone, C0, C1 or F5 to FF
        }
        if (end - at <= follow || at[1] < low || at[1] > high)
            break;
        bool whole = true;
        for (int i = 2; i <= follow; ++i)
            whole = whole && at[i] >= 0x80 && at[i] <= 0xBF;
        if (!whole)
            break;
        at += follow + 1;
    }
    return qsizetype(at - start);
}
