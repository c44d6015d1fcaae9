#include "ui/ExpandCollapseBitmaps.h"

CExpandCollapseBitmaps::CExpandCollapseBitmaps()
    : plus(QStringLiteral(":/GUI/Bitmaps/Plus.png")), minus(QStringLiteral(":/GUI/Bitmaps/Minus.png")) {}
