#pragma once
// The one QDataStream version of every view blob the program stores (chart and diagram styles,
// sheet settings, hidden objects): fixed so that the byte layout never follows the library
// default. Writers and readers of such blobs call setViewStreamVersion on their stream first.

#include <QDataStream>

inline constexpr QDataStream::Version kViewStreamVersion = QDataStream::Qt_4_8;

// Sets the view blob version on the stream.
inline void setViewStreamVersion(QDataStream &stream) { stream.setVersion(kViewStreamVersion); }
