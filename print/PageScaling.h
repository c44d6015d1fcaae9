#pragma once
// CPageScaling: the scaling part of a page setup, understood by every printable. Mode 0 scales
// by a percentage ("Adjust to"), mode 1 fits the content onto a number of pages ("Fit to"); the
// natural counts are the pages the content needs at 100 % and are filled in by the printable.
// Fitting only ever shrinks.

#include <QtGlobal>

class CPageScaling {
public:
    quint32 mode = 0;              // 0 adjust to percent, 1 fit to pages
    quint32 percent = 100;         // scale of mode 0
    quint32 pagesWide = 1;         // pages across to fit to (mode 1)
    quint32 pagesTall = 1;         // pages down to fit to (mode 1)
    quint32 naturalPagesWide = 1;  // pages across at 100 %; never stored
    quint32 naturalPagesTall = 1;  // pages down at 100 %; never stored

    // min(pagesWide, naturalPagesWide) / naturalPagesWide; 1 when the natural count is 0.
    double fitWidthFactor() const;
    double fitHeightFactor() const;
    // percent / 100 in mode 0, else the smaller fit factor.
    double scaleFactor() const;
    // ceil(scaleFactor * n).
    int scaledPageCount(int n) const;
    // ceil(n / scaleFactor).
    int naturalPageCount(int n) const;

    // Compares mode, percent, pages wide and pages tall; the natural counts are ignored.
    bool operator==(const CPageScaling &other) const;
    bool operator!=(const CPageScaling &other) const { return !(*this == other); }
};
