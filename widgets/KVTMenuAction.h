#pragma once
// The commands of the animated panel menu (CKVTMenu): each wraps a push button or an action, knows
// the grid cell of its tile, gives the tile's 64 x 64 picture and runs the command.

#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <memory>

class QAbstractButton;
class QAction;

class CKVTMenuAction : public QObject {
    Q_OBJECT

public:
    CKVTMenuAction(int column, int row) : m_column(column), m_row(row) {}

    int column() const { return m_column; }
    int row() const { return m_row; }

    virtual QPixmap pixmap() const = 0;
    virtual QString text() const = 0;

signals:
    void activated();

public slots:
    // Runs the command, then emits activated().
    virtual void activate() { emit activated(); }

private:
    int m_column;  // grid cell of the tile
    int m_row;
};

using CKVTMenuActionPtr = std::shared_ptr<CKVTMenuAction>;
using CKVTMenuActionList = QList<CKVTMenuActionPtr>;

// A push button's command: the button's icon and text; running it clicks the button.
class CKVTPushButton : public CKVTMenuAction {
public:
    CKVTPushButton(QAbstractButton *button, int column, int row);
    QPixmap pixmap() const override;
    QString text() const override;
    void activate() override;

private:
    QPointer<QAbstractButton> m_button;  // not owned
};

// An action's command: the action's icon and text; running it triggers the action.
class CKVTAction : public CKVTMenuAction {
public:
    CKVTAction(QAction *action, int column, int row);
    QPixmap pixmap() const override;
    QString text() const override;
    void activate() override;

private:
    QPointer<QAction> m_action;  // not owned
};
