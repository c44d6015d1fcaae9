// Feeds arbitrary bytes as the database image of a document: the image goes into a container,
// the storage opens it through the in-memory file system and the engine loads the model. A
// damaged image must be refused with an exception, never crash or hang.

#include "engine/Document.h"
#include "storage/ComObject.h"
#include "storage/KVTStreamFile.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > (4u << 20))
        return 0;
    static int argc = 1;
    static char name[] = "fuzz_model_document_image";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static const bool testMode = (QStandardPaths::setTestModeEnabled(true), true);
    static QTemporaryDir dir;
    (void)testMode;

    const QString path = dir.filePath(QStringLiteral("image.kvt"));
    {
        CKVTStreamFile container;
        CKVTStream *stream = container.CreateStream(QStringLiteral("baseline_0"), KVT_STREAM_DATABASE);
        if (!stream || stream->write(reinterpret_cast<const char *>(data), std::int64_t(size), 0) != std::int64_t(size))
            std::abort();
        if (!container.SaveAs(path))
            std::abort();
    }
    auto document = CHeapComObject<CDocument>::Create();
    document->Initialize();
    try {
        document->Open(path);
    } catch (const std::exception &) {
        // Refused with a message: what a damaged image must get.
    }
    return 0;
}
