// Feeds arbitrary bytes to the compound-document reader: open, walk the tree from the root, read
// every stream to its end and look one path up. Whatever the bytes, the reader either refuses the
// document with a reason or gives streams that read to their size or are refused with one.

#include "plugins/foreignimport/CompObj.h"
#include "plugins/foreignimport/CompoundFile.h"
#include "plugins/foreignimport/FileStream.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    CVFileIOStream source;
    source.OpenBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    CompoundFile file(&source);
    if (!file.Open()) {
        if (file.Error().isEmpty())
            std::abort();
        return 0;
    }
    CompoundEntry *root = file.GetRoot();
    if (!root)
        return 0;
    std::vector<char> buffer;
    const bool walked = file.ForEachEntry([&](CompoundEntry *entry) {
        if (entry->IsStorage())
            return;
        CVIStream *stream = entry->GetStream();
        if (!stream->IsOpen()) {
            if (entry->Error().isEmpty())
                std::abort();
            return;
        }
        buffer.resize(std::size_t(stream->Size()) + 1);
        if (stream->Read(buffer.data(), stream->Size() + 1) != stream->Size())
            std::abort();
    });
    if (!walked)
        std::abort();  // an entry hangs below the root more than once
    if (CompoundEntry *entry = root->Find(QStringLiteral("\x01") + QStringLiteral("CompObj"))) {
        CVCompObj record;
        record.Read(*entry->GetStream());
    }
    return 0;
}
