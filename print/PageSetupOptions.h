#pragma once
// CPageSetupOptions: the page setup of one view: paper, orientation, margins (centimetres),
// scaling, header and footer texts (field codes unexpanded), first page number and three
// switches. toByteArray/fromByteArray give the record blob kept per document and view by the
// store CPageSetupOptions::_settings (PageSetupStore.h):
//   3 bools, 6 QStrings (footer left/centre/right, header left/centre/right), orientation and
//   paper size (qint32), 4 margins (double), scaling mode/percent/wide/tall (qint32), first page
//   number (qint32); big-endian QDataStream at version Qt_4_8; 87 bytes for the defaults.

#include "print/PageScaling.h"

#include <QByteArray>
#include <QString>

class CPageSetupOptions {
public:
    class _settings;

    bool ShowBorders = false;  // frame around each printed page
    bool PrintLegend = false;  // print the view's legend
    bool PrintNotes = false;   // append the task notes pages
    QString LeftFooter;
    QString CenterFooter;
    QString RightFooter;
    QString LeftHeader;
    QString CenterHeader;
    QString RightHeader;
    qint32 Orientation = 0;     // 0 portrait, 1 landscape
    qint32 PaperSize = 0;       // old QPrinter paper code, 0 is A4 (PaperSizes.h)
    double LeftMargin = 1.27;   // centimetres
    double RightMargin = 1.27;
    double TopMargin = 1.27;
    double BottomMargin = 1.27;
    CPageScaling Scaling;
    qint32 FirstPageNumber = -1;  // -1 is "Auto": the first page is 1

    // Margins compare with a relative tolerance of 1e-12; the scaling without natural counts.
    bool operator==(const CPageSetupOptions &other) const;
    bool operator!=(const CPageSetupOptions &other) const { return !(*this == other); }

    // The page setup a view prints with until the user changes it: the project's name centred
    // in the header, "Page n of m" centred in the footer, everything else as constructed. A
    // default-constructed record keeps empty bands (its blob is the one stored files hold).
    static CPageSetupOptions printDefaults();

    QByteArray toByteArray() const;
    // False for a null, empty, short or damaged blob: this record is then left as it was. The
    // percent is bounded to 10..500 (taken as unsigned), pages wide and tall of 0 become 1, the
    // natural counts keep their values.
    bool fromByteArray(const QByteArray &blob);
};
