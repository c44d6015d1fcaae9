#include "app/mainwindow/MenuWidget.h"

#include "app/mainwindow/UndoRedoView.h"

#include <QLineEdit>
#include <QVBoxLayout>

CMenuWidget::CMenuWidget(QWidget *parent) : QMenu(parent) {}

void CMenuWidget::addWidget(QWidget *widget) {
    auto *box = qobject_cast<QVBoxLayout *>(layout());
    if (!box) {
        box = new QVBoxLayout(this);
        box->setContentsMargins(1, 1, 1, 1);
        box->setSpacing(0);
    }
    box->addWidget(widget);
}

void CMenuWidget::onUpdateWidgetGeometry(const QString &text, int count) {
    clear();  // deletes the placeholders, which the menu owns
    for (int i = 0; i < count; ++i)
        addAction(new QAction(text, this));
}

CMenuWidget *CMenuWidget::createUndoDropDown(QWidget *window, QUndoGroup *group, int direction) {
    auto *menu = new CMenuWidget(window);
    auto *view = new CUndoRedoView(menu, group, direction);
    view->setFrameShape(QFrame::NoFrame);
    auto *status = new QLineEdit(menu);
    menu->addWidget(view);
    menu->addWidget(status);
    status->setEnabled(true);
    status->setCursor(Qt::ArrowCursor);
    status->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    status->setReadOnly(true);
    status->setFrame(false);
    menu->m_view = view;
    menu->m_status = status;
    connect(view, &CUndoRedoView::onSelectionMessage, status, &QLineEdit::setText);
    connect(menu, &QMenu::aboutToShow, view, &CUndoRedoView::onAboutToShow);
    connect(view, &QAbstractItemView::clicked, menu, &QMenu::close);
    connect(view, &CUndoRedoView::onCorrectViewGeometry, menu, &CMenuWidget::onUpdateWidgetGeometry);
    return menu;
}
