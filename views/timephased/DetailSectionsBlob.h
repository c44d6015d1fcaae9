#pragma once
// The stored detail choice of a time-phased grid (View_Settings.Vertical_Header): the offered
// detail kinds in offering order with their shown flags, as a QDataStream of the view blob
// version: a qint32 count, then per entry a qint32 kind and a one-byte bool.

#include <QByteArray>

#include <utility>
#include <vector>

using DetailSections = std::vector<std::pair<int, bool>>;

QByteArray writeDetailSections(const DetailSections &sections);

// The entries of a blob; false (and sections untouched) unless the blob reads whole: a count
// that the bytes cannot hold, a short or damaged entry or bytes left over refuse it.
bool readDetailSections(const QByteArray &blob, DetailSections &sections);
