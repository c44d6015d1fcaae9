#pragma once
// The pictures of the outline buttons of summary tasks, shared by everything that draws them:
//   auto bitmaps = CExpandCollapseBitmaps::instance();   // kept while referenced
//   painter.drawPixmap(x, y, expanded ? bitmaps->minus : bitmaps->plus);

#include "storage/Singleton.h"

#include <QPixmap>

class CExpandCollapseBitmaps : public CKvtRefsSingleton<CExpandCollapseBitmaps> {
public:
    CExpandCollapseBitmaps();

    QPixmap plus;   // a collapsed summary task
    QPixmap minus;  // an expanded summary task
};
