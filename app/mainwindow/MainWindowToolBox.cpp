#include "app/mainwindow/MainWindowToolBox.h"

#include "app/mainwindow/KvtToolBoxVerticalScrollBar.h"
#include "views/framework/ViewsDispatcher.h"
#include "widgets/ToolButtonEx.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QVBoxLayout>

namespace {

const char *const markedAsVisible = "markedAsVisible";

QAbstractScrollArea *scrollAreaOf(QWidget *widget) {
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
            return area;
    return nullptr;
}

bool isMarkedInvisible(const QObject *object) {
    const QVariant mark = object->property(markedAsVisible);
    return mark.typeId() == QMetaType::Bool && !mark.toBool();
}

}  // namespace

CMainWindowToolBox::CMainWindowToolBox(QWidget *parent) : QToolBox(parent) {
    layout()->setSpacing(0);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setStyleSheet(QStringLiteral("QToolBox::tab:selected { font: bold; }"));
    if (CViewsDispatcher::instance().viewIds().isEmpty())
        return;
    const QList<QUuid> groups[] = {mainViews(), moreViews(), formViews(), otherViews()};
    if (groups[0].isEmpty() && groups[1].isEmpty() && groups[2].isEmpty() && groups[3].isEmpty())
        return;
    static const char *const titles[] = {QT_TRANSLATE_NOOP("CMainWindowToolBox", "Main Views"),
                                         QT_TRANSLATE_NOOP("CMainWindowToolBox", "More Views"),
                                         QT_TRANSLATE_NOOP("CMainWindowToolBox", "Forms"),
                                         QT_TRANSLATE_NOOP("CMainWindowToolBox", "Other")};
    QWidget **pages[] = {&mainPage, &morePage, &formsPage, &otherPage};
    int width = 0;
    for (int i = 0; i < 4; ++i) {
        if (groups[i].isEmpty())
            continue;
        auto *page = new QWidget(this);
        page->setWindowTitle(QCoreApplication::translate("CMainWindowToolBox", titles[i]));
        *pages[i] = page;
        fillPage(page, groups[i], width);
        addPage(page);
    }
    if (width != 0) {
        const QList<QToolButtonEx *> buttons = findChildren<QToolButtonEx *>();
        for (QToolButtonEx *button : buttons) {
            button->setMinimumWidth(width);
            connect(button, &QToolButton::toggled, this, &CMainWindowToolBox::onToolButtonToggled);
            connect(button, &QToolButton::clicked, this, &CMainWindowToolBox::onToolButtonClicked);
            buttonMapper.setMapping(button, button->viewId().toString());
        }
    }
    fixWidth();
}

void CMainWindowToolBox::fixWidth() {
    ensurePolished();
    setFixedWidth(sizeHint().width());
}

QList<QUuid> CMainWindowToolBox::viewsOfGroup(int groupFlag) {
    const CViewsDispatcher &dispatcher = CViewsDispatcher::instance();
    QList<QUuid> ids;
    for (const QUuid &id : dispatcher.viewIds()) {
        const int flags = dispatcher.getViewFlags(id);
        if (!id.isNull() && flags != 0 && (flags & groupFlag) == groupFlag)
            ids.append(id);
    }
    return ids;
}

QList<QUuid> CMainWindowToolBox::mainViews() { return viewsOfGroup(MainViewsSection); }
QList<QUuid> CMainWindowToolBox::moreViews() { return viewsOfGroup(MoreViewsSection); }
QList<QUuid> CMainWindowToolBox::formViews() { return viewsOfGroup(FormsSection); }
QList<QUuid> CMainWindowToolBox::otherViews() { return viewsOfGroup(OtherViewsSection); }

void CMainWindowToolBox::fillPage(QWidget *page, const QList<QUuid> &views, int &width) {
    const CViewsDispatcher &dispatcher = CViewsDispatcher::instance();
    QList<QUuid> bands[4];
    for (const QUuid &id : views) {
        const int flags = id.isNull() ? 0 : dispatcher.getViewFlags(id);
        bands[(flags & 1) ? 0 : (flags & 2) ? 1 : (flags & 4) ? 2 : 3].append(id);
    }
    auto *layout = qobject_cast<QVBoxLayout *>(page->layout());
    if (!layout)
        layout = new QVBoxLayout(page);
    layout->setSpacing(-2);
    page->show();
    if (page->styleSheet().isEmpty())
        page->setStyleSheet(QStringLiteral("background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 "
                                           "#dadbde, stop: 1 rgba( 11, 120, 28, 128 ))"));
    for (const QList<QUuid> &band : bands) {
        for (const QUuid &id : band) {
            auto *action = new QAction(dispatcher.getViewIcon(id), dispatcher.getViewName(id), page);
            auto *button = new QToolButtonEx(page);
            button->setText(action->text());
            button->setToolTip(action->text());
            button->setIcon(action->icon());
            button->setIconSize(QSize(32, 32));
            button->setViewId(id);
            button->setAction(action);
            QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            policy.setHeightForWidth(button->sizePolicy().hasHeightForWidth());
            button->setSizePolicy(policy);
            button->setMaximumSize(QSize(73, 16777215));
            width = std::max(width, button->minimumSizeHint().width());
            layout->addWidget(button);
        }
    }
    layout->addStretch();
}

void CMainWindowToolBox::addPage(QWidget *page) {
    if (addItem(page, page->windowTitle()) < 0)
        return;
    if (QAbstractScrollArea *area = scrollAreaOf(page)) {
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBar(new CKvtToolBoxVerticalScrollBar(area));
    }
}

QToolButtonEx *CMainWindowToolBox::viewButton(const QUuid &viewId) const {
    return qobject_cast<QToolButtonEx *>(buttonMapper.mapping(viewId.toString()));
}

void CMainWindowToolBox::applyViewFilter(bool resourceViewsOnly) {
    const CViewsDispatcher &dispatcher = CViewsDispatcher::instance();
    const QList<QToolButtonEx *> buttons = findChildren<QToolButtonEx *>();
    for (QToolButtonEx *button : buttons) {
        const QUuid id = button->viewId();
        const bool visible = !resourceViewsOnly ||
                             (!id.isNull() && (id == QUuid(QStringLiteral("{f3d8a0d6-336d-49c2-ab02-59c6893bda39}")) ||
                                               (dispatcher.getViewFlags(id) & 2)));
        button->setVisible(visible);
        button->setProperty(markedAsVisible, visible);
        if (button->action())
            button->action()->setVisible(visible);
    }
    for (QWidget *page : {mainPage, morePage, formsPage, otherPage}) {
        if (!page)
            continue;
        bool any = false;
        for (QToolButtonEx *button : page->findChildren<QToolButtonEx *>())
            if (!resourceViewsOnly || !isMarkedInvisible(button))
                any = true;
        page->setProperty(markedAsVisible, any);
    }
}

void CMainWindowToolBox::updateViewFilter(bool resourceViewsOnly) {
    applyViewFilter(resourceViewsOnly);
    QWidget *pages[] = {mainPage, morePage, formsPage, otherPage};
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        QWidget *page = pages[i];
        if (!page)
            continue;
        const bool visible = page->property(markedAsVisible).toBool();
        const int index = indexOf(page);
        if (visible && index < 0) {
            insertItem(i, page, page->windowTitle());
            page->show();
            changed = true;
        } else if (!visible && index >= 0) {
            page->hide();
            removeItem(index);
            changed = true;
        }
    }
    if (changed)
        fixWidth();
}

void CMainWindowToolBox::onToolButtonToggled(bool checked) {
    auto *button = qobject_cast<QToolButtonEx *>(sender());
    if (checked && button && button->parentWidget() && button->parentWidget() != currentWidget())
        setCurrentWidget(button->parentWidget());
}

void CMainWindowToolBox::onToolButtonClicked(bool checked) {
    auto *button = qobject_cast<QToolButtonEx *>(sender());
    if (button && checked)
        emit viewButtonSelected(button->viewId());
}
