#include "app/base/GuiHelpers.h"

#include <QAction>
#include <QHash>
#include <QPalette>
#include <QWidget>

#include <map>

QColor invertedColor(const QColor &color) {
    if (!color.isValid())
        return color;
    return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue(), color.alpha());
}

void setInactiveHighlightFromActive(QWidget *widget) {
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    widget->setPalette(palette);
}

QUuid viewGroupIdOf(const QUuid &viewId) {
    static const QHash<QUuid, QUuid> groups = [] {
        const QUuid gantt("{24fbfe93-5b07-4706-ab5b-ef7914b4ac1d}");
        const QUuid resourceGraph("{46F44434-28E9-462b-878E-7778C18A255B}");
        const QUuid taskUsage("{a3a3f0e4-13b4-45f3-b3f7-f6eb14b4bea0}");
        const QUuid resourceUsage("{f3d8a0d6-336d-49c2-ab02-59c6893bda39}");
        const QUuid rollup("{62ba144f-e682-416f-add2-729bbbc54c19}");
        const QUuid dateRollup("{3d650bd6-9e56-4397-b019-bdf57917f27e}");
        return QHash<QUuid, QUuid>{
            {QUuid("{73fe556d-70f4-4633-a891-9ee6cbc83055}"), gantt},
            {QUuid("{9d6422dd-a237-40b5-9f0b-1e6bde70a09a}"), gantt},
            {QUuid("{1f22620f-761e-471b-9e65-55a49225e761}"), resourceGraph},
            {QUuid("{863C225A-40D0-4a5e-9CF5-20E4CF21A24B}"), resourceGraph},
            {QUuid("{D8DA7551-863F-4065-BC69-5E5830C9AB65}"), taskUsage},
            {QUuid("{54A2DC8D-DECA-4af1-B9E1-115B393597EA}"), taskUsage},
            {QUuid("{0BEC9AD7-5535-45c6-A022-4F15F82E60C4}"), resourceUsage},
            {QUuid("{63DF9455-FB38-4146-AE1A-C4F94EB3EABC}"), resourceUsage},
            {QUuid("{87AD7A32-B10E-40e4-A952-8749FF026700}"), rollup},
            {QUuid("{6C5CFD78-50F7-4503-88A8-1B8B301714ED}"), rollup},
            {QUuid("{2D29BC99-2BD4-4360-A6E6-174151BF8E2B}"), dateRollup},
            {QUuid("{723395F5-1354-4f03-941A-5BA90043DA99}"), dateRollup},
        };
    }();
    return groups.value(viewId, viewId);
}

void sortActionsByText(QWidget *widget) {
    if (!widget)
        return;
    const QList<QAction *> actions = widget->actions();
    std::multimap<QString, QAction *> sorted;
    for (QAction *action : actions) {
        if (action)
            sorted.emplace(action->text(), action);  // after equal keys: equal texts keep order
    }
    if (sorted.empty())
        return;
    for (QAction *action : actions)
        widget->removeAction(action);
    for (const auto &entry : sorted)
        widget->addAction(entry.second);
}
