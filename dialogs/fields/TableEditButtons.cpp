#include "dialogs/fields/TableEditButtons.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>
#include <QKeySequence>
#include <QToolButton>

QToolButton *makeTableEditButton(QWidget *parent, const QString &objectName, const QString &caption,
                                 const QString &shortcut, const QString &iconPath, bool textBeside) {
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolTip(caption);
    if (!shortcut.isEmpty())
        button->setShortcut(QKeySequence(shortcut));
    button->setIcon(QIcon(iconPath));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(textBeside ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    return button;
}

RowEditButtons makeRowEditButtons(QWidget *parent, const char *context, bool textBeside) {
    auto tr = [context](const char *text) { return QCoreApplication::translate(context, text); };
    return {makeTableEditButton(parent, QStringLiteral("tbCut"), tr("Cut Row"), QStringLiteral("Ctrl+X"),
                                QStringLiteral(":/GUI/Icons/Cut.png"), textBeside),
            makeTableEditButton(parent, QStringLiteral("tbCopy"), tr("Copy Row"), QStringLiteral("Ctrl+C"),
                                QStringLiteral(":/GUI/Icons/Copy.png"), textBeside),
            makeTableEditButton(parent, QStringLiteral("tbPaste"), tr("Paste Row"), QStringLiteral("Ctrl+V"),
                                QStringLiteral(":/GUI/Icons/Paste.png"), textBeside),
            makeTableEditButton(parent, QStringLiteral("tbInsertRow"), tr("Insert Row"), QStringLiteral("Ctrl++"),
                                QStringLiteral(":/GUI/Icons/24x24-add_row.png"), textBeside),
            makeTableEditButton(parent, QStringLiteral("tbRemoveRow"), tr("Delete Row "), QStringLiteral("Ctrl+-"),
                                QStringLiteral(":/GUI/Icons/24x24-delete_row.png"), textBeside)};
}

QGroupBox *makeMoveButtonsBox(QWidget *parent, const char *context, QToolButton *&moveUp, QToolButton *&moveDown) {
    auto *box = new QGroupBox(parent);
    box->setObjectName(QStringLiteral("gbTableNavigation"));
    auto *layout = new QVBoxLayout(box);
    moveUp = makeTableEditButton(box, QStringLiteral("tbMoveUp"), QCoreApplication::translate(context, "Move Up "),
                                 QString(), moveUpIconPath(), false);
    auto *hint = new QLabel(QCoreApplication::translate(context, "Move"), box);
    hint->setObjectName(QStringLiteral("lbMoveHint"));
    hint->setAlignment(Qt::AlignCenter);
    moveDown = makeTableEditButton(box, QStringLiteral("tbMoveDown"), QCoreApplication::translate(context, "Move Down"),
                                   QString(), moveDownIconPath(), false);
    layout->addWidget(moveUp, 0, Qt::AlignHCenter);
    layout->addWidget(hint);
    layout->addWidget(moveDown, 0, Qt::AlignHCenter);
    return box;
}

QString moveUpIconPath() { return QStringLiteral(":/qt-project.org/styles/commonstyle/images/up-32.png"); }

QString moveDownIconPath() { return QStringLiteral(":/qt-project.org/styles/commonstyle/images/down-32.png"); }

void enableRowButtons(const std::set<int> &selectedRows, int count, QWidget *insertRow, QWidget *removeRow,
                      QWidget *moveUp, QWidget *moveDown) {
    if (selectedRows.empty()) {
        for (QWidget *button : {insertRow, removeRow, moveUp, moveDown})
            button->setEnabled(false);
        return;
    }
    const int first = *selectedRows.begin();
    const int last = *selectedRows.rbegin();
    insertRow->setEnabled(first < count);
    removeRow->setEnabled(first < count);
    moveUp->setEnabled(first > 0 && first < count);
    moveDown->setEnabled(first < count - 1 && last < count - 1);
}
