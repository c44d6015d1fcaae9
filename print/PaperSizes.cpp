/*
 * Translates between stored paper codes and Qt page sizes through one table, where the position is
 * the code. Inserting or reordering entries would change the meaning of stored records.
 */
#include "print/PaperSizes.h"

#include <iterator>

namespace {
// Index is the stored code.
const QPageSize::PageSizeId kSizes[] = {
    QPageSize::A4,     QPageSize::B5,      QPageSize::Letter, QPageSize::Legal,   QPageSize::Executive,
    QPageSize::A0,     QPageSize::A1,      QPageSize::A2,     QPageSize::A3,      QPageSize::A5,
    QPageSize::A6,     QPageSize::A7,      QPageSize::A8,     QPageSize::A9,      QPageSize::B0,
    QPageSize::B1,     QPageSize::B10,     QPageSize::B2,     QPageSize::B3,      QPageSize::B4,
    QPageSize::B6,     QPageSize::B7,      QPageSize::B8,     QPageSize::B9,      QPageSize::C5E,
    QPageSize::Comm10E, QPageSize::DLE,    QPageSize::Folio,  QPageSize::Ledger,  QPageSize::Tabloid,
};
}  // namespace

QPageSize::PageSizeId pageSizeIdOfPaperCode(qint32 code) {
    // The table has 30 entries, so codes 0 to 29 are valid; 30 or -1 gives A4.
    if (code < 0 || code >= qint32(std::size(kSizes)))
        return QPageSize::A4;
    return kSizes[code];
}

qint32 paperCodeOfPageSizeId(QPageSize::PageSizeId id) {
    // Searches for the position, the inverse of the lookup above: Letter sits at index 2 and gives
    // 2.
    for (qint32 code = 0; code < qint32(std::size(kSizes)); ++code) {
        if (kSizes[code] == id)
            return code;
    }
    return -1;
}
