#include "WidgetShots.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>

namespace {
QString shotPath(const char *name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/shots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png");
}
}  // namespace

void saveWidgetShot(QWidget &widget, const char *name) {
    if (!widget.isVisible() && !widget.parentWidget())
        widget.show();
    widget.grab().save(shotPath(name));
}

void saveOpenedComboShot(QComboBox &box, const char *name) {
    if (!box.isVisible())
        box.show();
    box.showPopup();
    QWidget *popup = box.view()->window();
    popup->grab().save(shotPath(name));
    box.hidePopup();
}
