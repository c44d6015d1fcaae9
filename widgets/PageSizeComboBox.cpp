#include "widgets/PageSizeComboBox.h"

#include <QPageSize>

namespace {
const QPageSize::PageSizeId kSizes[] = {QPageSize::A4, QPageSize::B5, QPageSize::Letter, QPageSize::Legal,
                                        QPageSize::Executive, QPageSize::A0, QPageSize::A1, QPageSize::A2,
                                        QPageSize::A3, QPageSize::A5};
}

CPageSizeComboBox::CPageSizeComboBox(QWidget *parent) : QComboBox(parent) {}

void CPageSizeComboBox::fillFromPrinter(const QPrinterInfo &) {
    clear();
    for (int code = 0; code < int(std::size(kSizes)); ++code)
        addItem(QPageSize::name(kSizes[code]), code);
}

void CPageSizeComboBox::selectPageSize(int paperSize) { setCurrentIndex(findData(paperSize)); }

int CPageSizeComboBox::currentPageSize() const { return currentIndex() < 0 ? 30 : currentData().toInt(); }

QSize CPageSizeComboBox::paperSizeMillimetres(int paperSize, bool portrait) {
    if (paperSize < 0 || paperSize >= int(std::size(kSizes)))
        return QSize();
    const QSize size = QPageSize(kSizes[paperSize]).size(QPageSize::Millimeter).toSize();
    return portrait ? size : size.transposed();
}
