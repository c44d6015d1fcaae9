#pragma once
// The hyperlink value of a task or resource row: up to four texts by kind (0 text, 1 address,
// 2 sub-address, 3 screen tip), then the link's target made from the address and sub-address.

#include "plugins/foreignimport/ValueBytes.h"

#include <string>

template <class Object>
void readHyperlinkValue(Object &object, const ValueBytes &v) {
    const int count = v.s32(8) & 0xFFFF;
    int at = 12;
    for (int i = 0; i < count && at + 12 <= v.size(); ++i) {
        const int kind = v.s32(at + 4);
        std::wstring text = v.text(at + 12, &at);
        if (kind == 0)
            object.GetHyperlink() = text;
        else if (kind == 1)
            object.GetHyperlinkAddress() = text;
        else if (kind == 2)
            object.GetHyperlinkSubAddress() = text;
        else if (kind == 3)
            object.GetHyperlinkScreenTip() = text;
        else
            break;
    }
    const std::wstring &address = object.GetHyperlinkAddress();
    const std::wstring &sub = object.GetHyperlinkSubAddress();
    if (!address.empty() || !sub.empty()) {
        object.GetHyperlinkHREF() = sub.empty() ? address : address + L"#" + sub;
        if (object.GetHyperlink().empty())
            object.GetHyperlink() = address.empty() ? sub : address;
    }
}
