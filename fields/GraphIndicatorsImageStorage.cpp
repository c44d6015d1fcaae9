#include "fields/GraphIndicatorsImageStorage.h"

namespace {

const char *const kImageFiles[] = {
    ":/GUI/Icons/GraphIndicators/bullet_ball_green.png",    ":/GUI/Icons/GraphIndicators/bullet_ball_glass_green.png",
    ":/GUI/Icons/GraphIndicators/bullet_ball_yellow.png",   ":/GUI/Icons/GraphIndicators/bullet_ball_glass_yellow.png",
    ":/GUI/Icons/GraphIndicators/bullet_ball_red.png",      ":/GUI/Icons/GraphIndicators/bullet_ball_glass_red.png",
    ":/GUI/Icons/GraphIndicators/bullet_ball_blue.png",     ":/GUI/Icons/GraphIndicators/bullet_ball_glass_blue.png",
    ":/GUI/Icons/GraphIndicators/bullet_ball_grey.png",     ":/GUI/Icons/GraphIndicators/bullet_ball_glass_grey.png",
    ":/GUI/Icons/GraphIndicators/bullet_square_green.png",  ":/GUI/Icons/GraphIndicators/bullet_square_yellow.png",
    ":/GUI/Icons/GraphIndicators/bullet_square_red.png",    ":/GUI/Icons/GraphIndicators/bullet_square_blue.png",
    ":/GUI/Icons/GraphIndicators/bullet_square_grey.png",   ":/GUI/Icons/GraphIndicators/bullet_triangle_green.png",
    ":/GUI/Icons/GraphIndicators/bullet_triangle_yellow.png", ":/GUI/Icons/GraphIndicators/bullet_triangle_red.png",
    ":/GUI/Icons/GraphIndicators/bullet_triangle_blue.png", ":/GUI/Icons/GraphIndicators/bullet_triangle_grey.png",
};

}  // namespace

// The images are compiled into the fields library; an archive member holding only the resource
// initialiser would be dropped by the linker, so it is pulled in here (outside any namespace, as
// the macro requires).
static void initIndicatorResources() { Q_INIT_RESOURCE(kvt_indicators); }

CGraphIndicatorsImageStorage::CGraphIndicatorsImageStorage() {
    initIndicatorResources();
    for (const char *file : kImageFiles) {
        QPixmap image;
        if (image.load(QString::fromLatin1(file)))
            images.append(image);
    }
}
