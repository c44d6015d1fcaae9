#pragma once
// A copy of a compound document written anew through libgsf, with the bytes of chosen streams
// changed on the way: for damaged variants of real files (a stream cut short, a count raised)
// without patching the container's sectors by hand.

#include <QByteArray>
#include <QString>

#include <functional>

namespace kvt::test {

// Every stream of `bytes` by its path ("   19/TBkndTask/FixedData"), passed through `edit`
// before it is written; an empty array when libgsf cannot read or write the document.
QByteArray rewriteCompound(const QByteArray &bytes, const std::function<void(const QString &, QByteArray &)> &edit);

}  // namespace kvt::test
