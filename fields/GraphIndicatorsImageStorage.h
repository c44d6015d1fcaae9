#pragma once
// CGraphIndicatorsImageStorage: the images a graphical indicator can show, loaded once from the
// program's resources (balls, glass balls, squares and triangles in five colours). The index of
// an image is its row in `images`, which the indicator conditions store. Needs a
// QGuiApplication; GUI thread only.

#include "storage/Singleton.h"

#include <QList>
#include <QPixmap>

class CGraphIndicatorsImageStorage : public CKvtLongLiveSingleton<CGraphIndicatorsImageStorage> {
public:
    CGraphIndicatorsImageStorage();

    QList<QPixmap> images;  // in the fixed order of the resource list; images that fail are left out
};
