#pragma once
// CMainWindowToolBox: the view tool box at the left of the main window. One page per group of
// registered view kinds (Main Views, More Views, Forms, Other), one checkable button per kind
// ordered by band, arrow buttons instead of scroll bars, and a filter that shows only resource
// views while a resource pool is active.

#include <QList>
#include <QSignalMapper>
#include <QToolBox>
#include <QUuid>

class QToolButtonEx;

class CMainWindowToolBox : public QToolBox {
    Q_OBJECT

public:
    explicit CMainWindowToolBox(QWidget *parent = nullptr);

    // The button of that view kind, or null.
    QToolButtonEx *viewButton(const QUuid &viewId) const;
    // Shows every group and button (false) or only the resource views (true).
    void updateViewFilter(bool resourceViewsOnly);

    // Registered view kinds of one group flag, in registration order.
    static QList<QUuid> viewsOfGroup(int groupFlag);
    static QList<QUuid> mainViews();
    static QList<QUuid> moreViews();
    static QList<QUuid> formViews();
    static QList<QUuid> otherViews();

signals:
    void viewButtonSelected(QUuid viewId);

private slots:
    void onToolButtonToggled(bool checked);
    void onToolButtonClicked(bool checked);

private:
    // Fills a page with the group's buttons, band by band; widens width to the widest button.
    void fillPage(QWidget *page, const QList<QUuid> &views, int &width);
    void addPage(QWidget *page);
    void applyViewFilter(bool resourceViewsOnly);
    void fixWidth();

    QSignalMapper buttonMapper;   // button -> view identifier text; a lookup table
    QWidget *mainPage = nullptr;  // null when the group is empty
    QWidget *morePage = nullptr;
    QWidget *formsPage = nullptr;
    QWidget *otherPage = nullptr;
};
