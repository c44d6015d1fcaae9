#include "CompoundListing.h"

#include "plugins/foreignimport/CompoundFile.h"

#include <QCryptographicHash>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-utils.h>

#include <vector>

namespace kvt::test {

namespace {

QString joined(const QString &parent, const QString &name) { return parent.isEmpty() ? name : parent + u'/' + name; }

void listGsf(GsfInfile *storage, const QString &path, Listing &listing) {
    const int count = gsf_infile_num_children(storage);
    for (int i = 0; i < count; ++i) {
        GsfInput *child = gsf_infile_child_by_index(storage, i);
        if (!child)
            continue;
        const QString childPath = joined(path, QString::fromUtf8(gsf_input_name(child)));
        if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
            listing[childPath] = ListedStream{-1, {}, {}};
            listGsf(GSF_INFILE(child), childPath, listing);
        } else {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            const gsf_off_t size = gsf_input_size(child);
            gsf_off_t left = size;
            guint8 buffer[8192];
            while (left > 0) {
                const size_t n = size_t(std::min<gsf_off_t>(left, sizeof buffer));
                if (!gsf_input_read(child, n, buffer))
                    break;
                hash.addData(QByteArrayView(reinterpret_cast<const char *>(buffer), qsizetype(n)));
                left -= gsf_off_t(n);
            }
            listing[childPath] = ListedStream{qint64(size), hash.result().toHex(), {}};
        }
        g_object_unref(child);
    }
}

}  // namespace

Listing listCompound(CompoundFile &file) {
    Listing listing;
    QByteArray buffer;
    file.ForEachEntry([&](CompoundEntry *entry) {
        if (entry->IsStorage()) {
            listing[entry->Path()] = ListedStream{-1, {}, {}};
            return;
        }
        CVIStream *stream = entry->GetStream();
        if (!stream->IsOpen()) {
            listing[entry->Path()] = ListedStream{qint64(entry->GetSize()), {}, entry->Error()};
            return;
        }
        buffer.resize(stream->Size());
        stream->Seek(CVIStream::FromBegin, 0);
        const int read = stream->Read(buffer.data(), int(buffer.size()));
        buffer.truncate(std::max(read, 0));
        listing[entry->Path()] =
            ListedStream{qint64(stream->Size()), QCryptographicHash::hash(buffer, QCryptographicHash::Sha256).toHex(), {}};
    });
    return listing;
}

QString checkCompound(CompoundFile &file) {
    QString problems;
    QByteArray buffer;
    const bool walked = file.ForEachEntry([&](CompoundEntry *entry) {
        if (entry->IsStorage())
            return;
        CVIStream *stream = entry->GetStream();
        if (!stream->IsOpen()) {
            if (!entry->Error().contains(entry->Path()))
                problems += QStringLiteral("refused without its path: %1\n").arg(entry->Error());
            return;
        }
        if (buffer.size() < stream->Size())
            buffer.resize(stream->Size());
        stream->Seek(CVIStream::FromBegin, 0);
        if (stream->Read(buffer.data(), stream->Size()) != stream->Size())
            problems += QStringLiteral("short read: %1\n").arg(entry->Path());
    });
    if (!walked)
        problems += QStringLiteral("an entry hangs below the root more than once\n");
    return problems;
}

bool listWithGsf(const QByteArray &bytes, Listing &listing, QString *error) {
    listing.clear();
    GsfInput *input = gsf_input_memory_new(reinterpret_cast<const guint8 *>(bytes.constData()), gsf_off_t(bytes.size()), FALSE);
    GError *failure = nullptr;
    GsfInfile *infile = gsf_infile_msole_new(input, &failure);
    g_object_unref(input);
    if (!infile) {
        if (error)
            *error = failure ? QString::fromUtf8(failure->message) : QStringLiteral("unreadable");
        if (failure)
            g_error_free(failure);
        return false;
    }
    listGsf(infile, QString(), listing);
    g_object_unref(infile);
    return true;
}

}  // namespace kvt::test
