#pragma once
// Bounds of the scheduling pass: a null date is "no bound" and never wins the later of two bounds;
// the earlier of two bounds keeps the valid one.

#include <QDateTime>

namespace kvt::scheduling {

inline QDateTime later(const QDateTime &a, const QDateTime &b) {
    if (!a.isValid())
        return b;
    return b.isValid() && b > a ? b : a;
}

inline QDateTime earlierBound(const QDateTime &a, const QDateTime &b) {
    if (!a.isValid())
        return b;
    return b.isValid() && b < a ? b : a;
}

// The same in place: a becomes later(a, b) or earlierBound(a, b), and is left as it is (no copy)
// when it stays.
inline void keepLater(QDateTime &a, const QDateTime &b) {
    if (!a.isValid() || (b.isValid() && b > a))
        a = b;
}

inline void keepEarlierBound(QDateTime &a, const QDateTime &b) {
    if (!a.isValid() || (b.isValid() && b < a))
        a = b;
}

}  // namespace kvt::scheduling
