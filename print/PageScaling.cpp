#include "print/PageScaling.h"

#include <algorithm>
#include <cmath>

namespace {
// ceil that forgives the rounding error of the factor: 1.1 * 10 is 11.000000000000002 in binary
// floating point and must still give 11 pages.
int ceilCount(double value) { return int(std::ceil(value - 1e-9)); }

double fitFactor(quint32 pages, quint32 natural) {
    if (natural == 0)
        return 1.0;
    return double(std::min(pages, natural)) / double(natural);
}
}  // namespace

double CPageScaling::fitWidthFactor() const { return fitFactor(pagesWide, naturalPagesWide); }

double CPageScaling::fitHeightFactor() const { return fitFactor(pagesTall, naturalPagesTall); }

double CPageScaling::scaleFactor() const {
    if (mode == 0)
        return percent / 100.0;
    return std::min(fitWidthFactor(), fitHeightFactor());
}

int CPageScaling::scaledPageCount(int n) const { return ceilCount(scaleFactor() * n); }

int CPageScaling::naturalPageCount(int n) const {
    const double factor = scaleFactor();
    // A zero percentage cannot come from a stored record (reading raises it to 10); keep the
    // count rather than dividing by zero.
    if (factor <= 0.0)
        return n;
    return ceilCount(n / factor);
}

bool CPageScaling::operator==(const CPageScaling &other) const {
    return mode == other.mode && percent == other.percent && pagesWide == other.pagesWide &&
           pagesTall == other.pagesTall;
}
