// Feeds arbitrary bytes to the .xls reader (compound document and workbook records) and imports
// whatever it accepts: a refusal must come as XlsxError, never as a crash, a hang or an unbounded
// allocation.

#include "plugins/spreadsheet/XlsImporter.h"
#include "plugins/spreadsheet/XlsReader.h"
#include "plugins/spreadsheet/XlsxReader.h"
#include "sdk/XmlNode.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        const Workbook book = XlsReader::readData(bytes);
        CXmlNode root;
        XlsImporter importer(&root);
        importer.importWorkbook(book);
    } catch (const XlsxError &) {
    }
    return 0;
}
