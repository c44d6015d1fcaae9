#pragma once
// The picture of a sheet's indicator icon: drawn at 16 pixels at most, whatever size the shared
// icon file has.

#include <QPixmap>
#include <QString>

inline QPixmap indicatorPixmap(const QString &path) {
    QPixmap pixmap(path);
    if (pixmap.height() > 16)
        pixmap = pixmap.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pixmap;
}
