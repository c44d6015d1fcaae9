// Reads arbitrary bytes as the column formats of a sheet's view settings. Damaged input keeps the
// formats the model had; what reads holds only the model's column types and survives a write and
// read unchanged.

#include "views/sheet/TablesColumnContainerEx.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <cstdint>
#include <cstdlib>

namespace {
bool sameFormats(const CTablesColumnContainerEx &a, const CTablesColumnContainerEx &b) {
    if (a.columnFormats().keys() != b.columnFormats().keys())
        return false;
    for (auto it = a.columnFormats().cbegin(); it != a.columnFormats().cend(); ++it) {
        if (b.columnTitle(it.key()) != it->title || b.columnAlignment(it.key()) != it->alignment)
            return false;
    }
    return true;
}

// The model's columns, with one title set unless bare.
void addColumns(CTablesColumnContainerEx &container, bool bare = false) {
    for (int type : {0x0001, 0x0004, 0x0005, 0x1003, 0x1028, 0x5000})
        container.appendColumnType(type);
    if (!bare)
        container.setColumnTitle(0x0001, QStringLiteral("Name"));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    CTablesColumnContainerEx defaults;
    addColumns(defaults);
    CTablesColumnContainerEx container;
    addColumns(container);
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_8);
    container.readColumnFormats(in);
    if (in.status() != QDataStream::Ok && !sameFormats(container, defaults))
        std::abort();  // a damaged stream keeps the defaults
    for (auto it = container.columnFormats().cbegin(); it != container.columnFormats().cend(); ++it) {
        if (container.positionOf(it.key()) < 0)
            std::abort();
    }

    QByteArray written;
    {
        QDataStream out(&written, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_8);
        container.writeColumnFormats(out);
    }
    // A stream of no entries keeps what a container has: read it back into one without formats.
    CTablesColumnContainerEx again;
    addColumns(again, true);
    QDataStream back(written);
    back.setVersion(QDataStream::Qt_4_8);
    again.readColumnFormats(back);
    if (!sameFormats(again, container))
        std::abort();
    return 0;
}
