#pragma once
// Listings of a compound document, ours and libgsf's, in one form so tests can compare them:
// every stream reachable from the root by path, with its size and the SHA-256 of its bytes.

#include <QByteArray>
#include <QString>

#include <map>

class CompoundFile;

namespace kvt::test {

struct ListedStream {
    qint64 size = 0;
    QByteArray sha256;  // hex
    QString refused;    // our reader's reason when it refused the stream
    bool operator==(const ListedStream &other) const {
        return size == other.size && sha256 == other.sha256 && refused == other.refused;
    }
};

// Path ("a/b/c") to stream; storages are listed with an empty hash and size -1.
using Listing = std::map<QString, ListedStream>;

// Walks an opened container from its root, reading every stream to its end.
Listing listCompound(CompoundFile &file);
// The same walk without hashing, for many damaged copies: the problems found (a stream that reads
// short, a refusal that does not name the stream's path), empty when there is none.
QString checkCompound(CompoundFile &file);
// The same through libgsf; false when libgsf does not read the bytes.
bool listWithGsf(const QByteArray &bytes, Listing &listing, QString *error = nullptr);

}  // namespace kvt::test
