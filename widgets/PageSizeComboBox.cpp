/*
 * Translates between stored paper-size numbers, names, millimetres and Qt page sizes with one
 * table indexed by the number. Both ways of filling the box end in fillFromSizes, which stores the
 * number as item data behind the name. Custom is one past the last table row, so it has no record
 * or name; it doubles as the answer for "no match" and "nothing current".
 */
#include "widgets/PageSizeComboBox.h"

#include <QCoreApplication>
#include <QPrinterInfo>
#include <QSet>

#include <algorithm>
#include <array>
#include <utility>

namespace {

struct PaperRecord {
    const char *name;          // shown as it stands, except the one envelope name (translated)
    int width;                 // millimetres, portrait
    int height;
    QPageSize::PageSizeId id;  // Qt's page size of the same name
};

// Indexed by paper size, A4 (0) to Tabloid (29).
using Q = QPageSize;
// The rows must stay in the order of the PaperSize enum, because the position is the stored value:
// B10 is row 16, between B1 (15) and B2 (17). A new row in the middle would shift the meaning of
// the values after it.
const std::array<PaperRecord, 30> Papers = {{
    {"A4", 210, 297, Q::A4},           {"B5", 182, 257, Q::B5},
    {"Letter", 216, 279, Q::Letter},   {"Legal", 216, 356, Q::Legal},
    {"Executive", 191, 254, Q::Executive}, {"A0", 841, 1189, Q::A0},
    {"A1", 594, 841, Q::A1},           {"A2", 420, 594, Q::A2},
    {"A3", 297, 420, Q::A3},           {"A5", 148, 210, Q::A5},
    {"A6", 105, 148, Q::A6},           {"A7", 74, 105, Q::A7},
    {"A8", 52, 74, Q::A8},             {"A9", 37, 52, Q::A9},
    {"B0", 1030, 1456, Q::B0},         {"B1", 728, 1030, Q::B1},
    {"B10", 32, 45, Q::B10},           {"B2", 515, 728, Q::B2},
    {"B3", 364, 515, Q::B3},           {"B4", 257, 364, Q::B4},
    {"B6", 128, 182, Q::B6},           {"B7", 91, 128, Q::B7},
    {"B8", 64, 91, Q::B8},             {"B9", 45, 64, Q::B9},
    {"C5E", 163, 229, Q::C5E},         {"U.S. Common 10 Envelope", 105, 241, Q::Comm10E},
    {"DLE", 110, 220, Q::DLE},         {"Folio", 210, 330, Q::Folio},
    {"Ledger", 432, 279, Q::Ledger},   {"Tabloid", 279, 432, Q::Tabloid},
}};

// Null for a number without a record, including negative ones and Custom; the lookups by paper
// size test for it before reading.
const PaperRecord *paperRecord(int size) {
    return size >= 0 && size < static_cast<int>(Papers.size()) ? &Papers[std::size_t(size)] : nullptr;
}

}  // namespace

CPageSizeComboBox::CPageSizeComboBox(QWidget *parent) : QComboBox(parent) {
    fillFromSizes(defaultPageSizes());
}

const QList<int> &CPageSizeComboBox::defaultPageSizes() {
    // B9 has a table record but is not in this list; it can still appear when a printer supports
    // it.
    static const QList<int> sizes = {A0,  A1,  A2,  A3,  A4,      A5,  A6,        A7,    A8,    A9,
                                     B0,  B1,  B10, B2,  B3,      B4,  B5,        B6,    B7,    B8,
                                     C5E, Comm10E, DLE, Executive, Folio, Ledger, Legal, Letter, Tabloid};
    return sizes;
}

QString CPageSizeComboBox::paperName(int size) {
    const PaperRecord *record = paperRecord(size);
    if (!record)
        return {};
    // The translation is found by this exact context and source text, so changing either one loses
    // it.
    if (size == Comm10E)
        return QCoreApplication::translate("QComboBox", "U.S. Common 10 Envelope");
    return QString::fromLatin1(record->name);
}

QSize CPageSizeComboBox::paperSizeMillimetres(int size, bool portrait) {
    const PaperRecord *record = paperRecord(size);
    if (!record)
        return {0, 0};
    // Exchanges whatever the table holds and does not put the longer side first: Ledger, 432 x 279
    // in portrait, becomes 279 x 432 in landscape.
    if (!portrait && record->height != 0)
        return {record->height, record->width};
    return {record->width, record->height};
}

QPageSize::PageSizeId CPageSizeComboBox::pageSizeId(int size) {
    const PaperRecord *record = paperRecord(size);
    return record ? record->id : QPageSize::Custom;
}

int CPageSizeComboBox::paperSizeOf(QPageSize::PageSizeId id) {
    for (std::size_t size = 0; size < Papers.size(); ++size) {
        if (Papers[size].id == id)
            return static_cast<int>(size);
    }
    return Custom;
}

void CPageSizeComboBox::fillFromPrinter(const QPrinterInfo &printer) {
    QList<int> sizes;
    const QList<QPageSize> supported = printer.supportedPageSizes();
    sizes.reserve(supported.size());
    // Page sizes the table does not know all turn into Custom here; fillFromSizes then drops them
    // because Custom has no name.
    for (const QPageSize &pageSize : supported)
        sizes.append(paperSizeOf(pageSize.id()));
    fillFromSizes(sizes);
}

void CPageSizeComboBox::fillFromSizes(const QList<int> &sizes) {
    clear();
    QSet<int> seen;
    QList<std::pair<QString, int>> items;
    for (int size : sizes) {
        // Keeps the first occurrence only, since several Qt page sizes may have been converted to
        // the same number.
        if (seen.contains(size))
            continue;
        seen.insert(size);
        const QString name = paperName(size);
        if (!name.isEmpty())
            items.append({name, size});
    }
    // Plain string order: "A0" ... "A9", "B0", "B1", "B10", "B2" ...
    std::stable_sort(items.begin(), items.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[name, size] : items)
        addItem(name, size);
    // Adding to an empty box makes its first item current, so this has to come after the loop. An
    // earlier choice is lost by refilling; callers set it again with setCurrentPageSize.
    setCurrentIndex(-1);
}

void CPageSizeComboBox::setCurrentPageSize(int size) {
    // findData returns -1 for an unlisted size, which clears the choice. Passing Custom therefore
    // leaves no item current, and currentPageSize answers Custom again.
    setCurrentIndex(findData(size, Qt::UserRole));
}

int CPageSizeComboBox::currentPageSize() const {
    if (currentIndex() < 0)
        return Custom;
    return currentData(Qt::UserRole).toInt();
}
