/*
 * Compares page setups and turns them into record blobs and back. The writer and the reader share
 * no field table: the order of the stream operators is the format, so both must change together,
 * and a change makes stored records unreadable. Reading works on a copy that replaces the object
 * once the whole blob has been decoded.
 */
#include "print/PageSetupOptions.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace {
// The tolerance scales with the smaller magnitude: near 1.27 it is about 1.27e-12. Against 0 it
// shrinks to nothing, so 0 equals just 0.
bool fuzzyEqual(double a, double b) { return std::abs(a - b) <= 1e-12 * std::min(std::abs(a), std::abs(b)); }
}  // namespace

CPageSetupOptions CPageSetupOptions::printDefaults() {
    CPageSetupOptions options;
    options.CenterHeader = QStringLiteral("&[File]");
    options.CenterFooter = QCoreApplication::translate("CPageSetupOptions", "Page &[Page] of &[Pages]");
    return options;
}

bool CPageSetupOptions::operator==(const CPageSetupOptions &other) const {
    return Orientation == other.Orientation && PaperSize == other.PaperSize &&
           FirstPageNumber == other.FirstPageNumber && ShowBorders == other.ShowBorders &&
           PrintLegend == other.PrintLegend && PrintNotes == other.PrintNotes &&
           LeftFooter == other.LeftFooter && CenterFooter == other.CenterFooter &&
           RightFooter == other.RightFooter && LeftHeader == other.LeftHeader &&
           CenterHeader == other.CenterHeader && RightHeader == other.RightHeader &&
           Scaling == other.Scaling && fuzzyEqual(LeftMargin, other.LeftMargin) &&
           fuzzyEqual(RightMargin, other.RightMargin) && fuzzyEqual(TopMargin, other.TopMargin) &&
           fuzzyEqual(BottomMargin, other.BottomMargin);
}

QByteArray CPageSetupOptions::toByteArray() const {
    QByteArray blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    // Pins the encoding of the Qt types; the reader sets the same version, whatever Qt the program
    // runs with.
    out.setVersion(QDataStream::Qt_4_8);
    out << ShowBorders << PrintLegend << PrintNotes;
    out << LeftFooter << CenterFooter << RightFooter << LeftHeader << CenterHeader << RightHeader;
    out << Orientation << PaperSize;
    out << LeftMargin << RightMargin << TopMargin << BottomMargin;
    out << qint32(Scaling.mode) << qint32(Scaling.percent) << qint32(Scaling.pagesWide)
        << qint32(Scaling.pagesTall);
    out << FirstPageNumber;
    return blob;
}

bool CPageSetupOptions::fromByteArray(const QByteArray &blob) {
    if (blob.isEmpty())
        return false;
    QDataStream in(blob);
    in.setVersion(QDataStream::Qt_4_8);
    // Starting from a copy keeps what the blob does not carry, and lets a failed read leave this
    // object untouched.
    CPageSetupOptions read(*this);
    in >> read.ShowBorders >> read.PrintLegend >> read.PrintNotes;
    in >> read.LeftFooter >> read.CenterFooter >> read.RightFooter >> read.LeftHeader >>
        read.CenterHeader >> read.RightHeader;
    in >> read.Orientation >> read.PaperSize;
    in >> read.LeftMargin >> read.RightMargin >> read.TopMargin >> read.BottomMargin;
    qint32 mode = 0, percent = 0, wide = 0, tall = 0;
    in >> mode >> percent >> wide >> tall;
    in >> read.FirstPageNumber;
    // One check covers all the reads, because a stream keeps its first error status.
    if (in.status() != QDataStream::Ok)
        return false;
    read.Scaling.mode = quint32(mode);
    // The cast comes before the bounds: 5 becomes 10, while -1 turns into 4294967295 and ends at
    // 500.
    read.Scaling.percent = std::clamp(quint32(percent), 10u, 500u);
    read.Scaling.pagesWide = wide == 0 ? 1u : quint32(wide);
    read.Scaling.pagesTall = tall == 0 ? 1u : quint32(tall);
    *this = read;
    return true;
}
