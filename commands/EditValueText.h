#pragma once
// The stored text form of an edited value, as the single-field edit commands write it:
//   double        -> 15 significant digits ('g'): 1.5, 100, 0.3
//   QString       -> the text itself
//   QDateTime     -> "yyyy-MM-ddThh:mm:ss"; an invalid date-time gives the empty text (not NULL)
//   bool          -> "true" / "false"
//   integers, enumerations and distinct types (DBOID, DurationType) -> decimal
//   an invalid DBOID -> the null text, which is bound as NULL (as the loaders and inserts store it)
// The text is bound as a parameter, so no quoting is applied here.

#include "model/DBOID.h"
#include "model/DistinctType.h"

#include <QDateTime>
#include <QString>

#include <type_traits>

inline QString editValueText(double value) { return QString::number(value, 'g', 15); }
inline QString editValueText(const QString &value) { return value; }
inline QString editValueText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

inline QString editValueText(const QDateTime &value) {
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")) : QString(QLatin1String(""));
}

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>
QString editValueText(T value) {
    return QString::number(static_cast<qlonglong>(value));
}

template <class Tag, class T>
QString editValueText(CDistinctType<Tag, T> value) {
    if constexpr (std::is_same_v<CDistinctType<Tag, T>, DBOID>)
        if (!isValid(value))
            return QString();
    return editValueText(value.value());
}
