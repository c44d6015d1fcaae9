#pragma once
// QToolButtonEx: the button of one view kind in the main window's view tool box. Checkable, its
// caption the view's name wrapped into lines under the icon, coloured by a style sheet, in one
// exclusive group with every other such button, optionally mirrored by a checkable action.
//
// The view names come from a provider the application registers (the views dispatcher sits
// above the widgets); so does the main window's tool box.

#include <QPointer>
#include <QToolButton>
#include <QUuid>

#include <functional>

class QAction;
class QButtonGroup;
class QToolBox;

class QToolButtonEx : public QToolButton {
    Q_OBJECT

public:
    using ViewNameProvider = std::function<QString(const QUuid &viewId)>;

    // page: the tool box page that holds the button (its parent).
    explicit QToolButtonEx(QWidget *page);
    ~QToolButtonEx() override;

    // Keeps the identifier and sets the caption from the view's name.
    void setViewId(const QUuid &viewId);
    const QUuid &viewId() const { return m_viewId; }
    // Links a checkable action that follows the button and drives it.
    void setAction(QAction *action);
    QAction *action() const { return m_action; }

    // Enables or disables every button of the group (and their actions); disabling unchecks them.
    static void setButtonsEnabled(bool enabled);
    // The group of all buttons; null while no button exists.
    static QButtonGroup *buttonGroup();
    // The main window's tool box (registered and cleared by the main window).
    static void setToolBox(QToolBox *toolBox);
    static void setViewNameProvider(ViewNameProvider provider);
    // The view name broken into the caption's lines.
    static QString captionFromName(const QString &name);

    static const QString &uncheckedStyleSheet();
    static const QString &checkedStyleSheet();

protected:
    bool event(QEvent *event) override;

private slots:
    void updateButtonUi();

private:
    QUuid m_viewId;                  // null until set
    QPointer<QAction> m_action;      // not owned; may be null
    QWidget *m_page;                 // the tool box page
};
