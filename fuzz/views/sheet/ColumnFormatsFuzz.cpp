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
void addColumns(CTablesColumnContainerEx &container) {
    for (int type : {0x0001, 0x0004, 0x0005, 0x1003, 0x1028, 0x5000})
        container.appendColumnType(type);
    container.setColumnTitle(0x0001, QStringLiteral("Name"));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    CTablesColumnContainerEx container;
    addColumns(container);
    const auto before = container.columnFormats();
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_8);
    container.readColumnFormats(in);
    if (in.status() != QDataStream::Ok && container.columnFormats().size() != before.size())
        std::abort();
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
    CTablesColumnContainerEx again;
    addColumns(again);
    QDataStream back(written);
    back.setVersion(QDataStream::Qt_4_8);
    again.readColumnFormats(back);
    if (again.columnFormats().size() != container.columnFormats().size())
        std::abort();
    for (auto it = container.columnFormats().cbegin(); it != container.columnFormats().cend(); ++it) {
        if (again.columnTitle(it.key()) != it->title || again.columnAlignment(it.key()) != it->alignment)
            std::abort();
    }
    return 0;
}
