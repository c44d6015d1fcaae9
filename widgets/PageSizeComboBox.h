#pragma once
// CPageSizeComboBox: paper sizes by name for page setup. Sizes are the stored paper-size values
// of page setups (PaperSize below: 0 A4 ... 29 Tabloid, 30 Custom), which differ from Qt's
// QPageSize::PageSizeId numbering; pageSizeId() and paperSizeOf() convert. Each item's text is a
// paper name and its user data (Qt::UserRole) the paper-size value as an int.
//
// A new box lists the 29 default sizes (A0-A9, B0-B8 and B10, C5E, Comm10E, DLE, Executive,
// Folio, Ledger, Legal, Letter, Tabloid) sorted by name, with no item current; fillFromPrinter
// lists the sizes a printer supports instead. The box also answers each paper's size in whole
// millimetres, portrait or landscape (its own table: Ledger is 432 x 279 in portrait).

#include <QComboBox>
#include <QList>
#include <QPageSize>
#include <QSize>

class QPrinterInfo;

class CPageSizeComboBox : public QComboBox {
public:
    enum PaperSize {
        A4, B5, Letter, Legal, Executive, A0, A1, A2, A3, A5, A6, A7, A8, A9, B0, B1, B10, B2, B3,
        B4, B6, B7, B8, B9, C5E, Comm10E, DLE, Folio, Ledger, Tabloid, Custom
    };

    explicit CPageSizeComboBox(QWidget *parent = nullptr);

    // Fills the box with the printer's supported sizes.
    void fillFromPrinter(const QPrinterInfo &printer);
    // Fills the box with the sizes: duplicates and sizes without a name are left out, the items
    // are sorted by name; an empty list leaves the box empty. No item is current afterwards.
    void fillFromSizes(const QList<int> &sizes);

    // Makes the item of the size current, or no item when the box does not list it.
    void setCurrentPageSize(int size);
    // The current item's size; Custom (30) when no item is current.
    int currentPageSize() const;

    // The default list, in its fixed order (filled once for the process).
    static const QList<int> &defaultPageSizes();
    // The name shown for a size; empty for sizes the box does not know (Custom and above).
    static QString paperName(int size);
    // Width x height in millimetres; landscape (portrait false) exchanges them unless the height is
    // 0. Unknown sizes measure 0 x 0.
    static QSize paperSizeMillimetres(int size, bool portrait);
    // Qt's page size of a paper size; QPageSize::Custom for unknown sizes.
    static QPageSize::PageSizeId pageSizeId(int size);
    // The paper size of Qt's page size; Custom for page sizes without one.
    static int paperSizeOf(QPageSize::PageSizeId id);
};
