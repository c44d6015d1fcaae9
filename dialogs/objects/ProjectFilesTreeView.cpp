/*
 * Lets the base view handle a mouse release first and then, for the right button, signals the
 * index under the pointer.
 */
#include "dialogs/objects/ProjectFilesTreeView.h"

#include "ui/ExceptionReport.h"

#include <QMouseEvent>

CProjectFilesTreeView::CProjectFilesTreeView(QWidget *parent) : QTreeView(parent) {}

void CProjectFilesTreeView::mouseReleaseEvent(QMouseEvent *event) {
    runReportingExceptions([&] {
        QTreeView::mouseReleaseEvent(event);
        if (event->button() == Qt::RightButton)
            emit itemMenuCalled(indexAt(event->position().toPoint()));
    });
}
