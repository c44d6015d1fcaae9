/*
 * Walks the entries of a zip once, streams each through an XML reader in chunks while counting its
 * "c" elements, and compares the count of a worksheet part with the expected one.
 * xlsxPartsComplete drives the walk, readPart judges one entry, and worksheetNumber ties an entry
 * to its place in cellsBySheet. The first entry that fails ends the walk with false.
 */
#include "plugins/spreadsheet/XlsxPartsCheck.h"

#include <QByteArray>
#include <QFile>
#include <QLatin1StringView>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace {

constexpr zip_int64_t kChunk = 1 << 16;

struct ZipDiscard {
    void operator()(zip_t *zip) const { zip_discard(zip); }
};
struct EntryClose {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// The worksheet number of a part name "xl/worksheets/sheetN.xml", or 0.
int worksheetNumber(const char *name) {
    const QLatin1StringView text(name);
    const QLatin1StringView prefix("xl/worksheets/sheet");
    const QLatin1StringView suffix(".xml");
    if (!text.startsWith(prefix) || !text.endsWith(suffix))
        return 0;
    bool ok = false;
    // "xl/worksheets/sheet12.xml" leaves 25 - 19 - 4 = 2 characters, "12". With nothing between
    // prefix and suffix the conversion fails and the result is 0.
    const int number = text.sliced(prefix.size(), text.size() - prefix.size() - suffix.size()).toInt(&ok);
    return ok && number > 0 ? number : 0;
}

// Reads the part through the XML reader to its end; false when it is no complete XML document
// or cannot be read whole (libzip checks its CRC at the end). Counts the "c" elements.
bool readPart(zip_t *zip, zip_uint64_t index, qint64 &cells) {
    std::unique_ptr<zip_file_t, EntryClose> file(zip_fopen_index(zip, index, 0));
    if (!file)
        return false;
    QXmlStreamReader xml;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    bool ended = false;
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), chunk.data(), zip_uint64_t(chunk.size()));
        if (read < 0)
            return false;
        if (read == 0)
            break;
        xml.addData(QByteArray(chunk.constData(), qsizetype(read)));
        // Running out of data in mid-document ends this loop with PrematureEndOfDocumentError,
        // from which the reader recovers once addData brings the next chunk. Other errors are
        // final.
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::StartElement && xml.name() == QLatin1StringView("c"))
                ++cells;
            else if (token == QXmlStreamReader::EndDocument)
                ended = true;
        }
        if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return false;
    }
    // An empty entry never reaches EndDocument, and one cut short keeps its premature-end error,
    // so both give false.
    return ended && !xml.hasError();
}

}  // namespace

bool xlsxPartsComplete(const QString &path, const std::vector<qint64> &cellsBySheet) {
    int code = 0;
    std::unique_ptr<zip_t, ZipDiscard> zip(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code));
    if (!zip)
        return false;
    const zip_int64_t entries = zip_get_num_entries(zip.get(), 0);
    if (entries <= 0)
        return false;
    std::vector<bool> seen(cellsBySheet.size(), false);
    for (zip_uint64_t i = 0; i < zip_uint64_t(entries); ++i) {
        const char *name = zip_get_name(zip.get(), i, 0);
        if (!name)
            return false;
        qint64 cells = 0;
        if (!readPart(zip.get(), i, cells))
            return false;
        const int sheet = worksheetNumber(name);
        if (sheet > 0) {
            if (size_t(sheet) > cellsBySheet.size() || cells != cellsBySheet[size_t(sheet - 1)])
                return false;
            seen[size_t(sheet - 1)] = true;
        }
    }
    // A worksheet with no entry in the zip fails no comparison above; only its unset flag shows
    // that it is absent.
    for (const bool found : seen)
        if (!found)
            return false;
    return true;
}
