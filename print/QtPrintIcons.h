#pragma once
// Qt's own pictures of its print preview dialog and common style, which the printing dialogs
// show, and the texts they take from Qt's translation catalogue.

#include <QCoreApplication>
#include <QIcon>
#include <QString>

// An image of Qt's print preview dialog, for example "page-setup-24.png" (Qt 6 names: the fit
// buttons are "zoom-fit-width" and "zoom-fit-page", the modes "view-pages-single" and
// "view-pages-overview", printing "printer").
inline QIcon qtPreviewIcon(const char *file) {
    return QIcon(QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/") + QLatin1String(file));
}

// An image of Qt's common style, for example "left-16.png".
inline QIcon qtStyleIcon(const char *file) {
    return QIcon(QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + QLatin1String(file));
}

// A text in Qt's context "QPrintPreviewDialog", translated by Qt's own catalogue.
inline QString qtPreviewText(const char *text) { return QCoreApplication::translate("QPrintPreviewDialog", text); }
