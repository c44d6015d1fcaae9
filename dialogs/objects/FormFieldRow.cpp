#include "dialogs/objects/FormFieldRow.h"

#include <QHBoxLayout>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QString>
#include <QWidget>

QHBoxLayout *formFieldRow(const char *name, std::initializer_list<QWidget *> widgets, QWidget *stretched) {
    auto *row = new QHBoxLayout;
    row->setObjectName(QString::fromLatin1(name));
    for (QWidget *widget : widgets) {
        if (widget)
            row->addWidget(widget, widget == stretched ? 1 : 0);
        else
            row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    }
    return row;
}
