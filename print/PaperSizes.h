#pragma once
// The paper size codes kept in page setups: the numbering of the old QPrinter::PageSize enum
// (0 A4, 1 B5, 2 Letter, 3 Legal, 4 Executive, 5 A0 ...), which QPageSize::PageSizeId no longer
// follows (there 0 is Letter). Stored records keep the old codes.

#include <QPageSize>

// The page size of a stored code; A4 for a code outside the table.
QPageSize::PageSizeId pageSizeIdOfPaperCode(qint32 code);
// The stored code of a page size; -1 for a size the old numbering has no code for.
qint32 paperCodeOfPageSizeId(QPageSize::PageSizeId id);
