#pragma once
// CBaseTableViewHeader: the column header of every table view. Its context menu switches the
// sheet's named column table ("Table: "), shows and hides columns ("Show/Hide Column", custom
// columns under "More Columns...") and opens the column settings dialog; each change is an undo
// step on the document's undo stack. It binds the model's column container, which orders, shows
// and hides its sections as the active table says.

#include "views/sheet/table/SizeRollbackHeader.h"

#include <QPointer>
#include <QUuid>

class CTablesColumnContainerEx;
class ISqlStorage;
class QMenu;

class CBaseTableViewHeader : public CSizeRollbackHeader {
    Q_OBJECT

public:
    // Menu flags.
    enum { ColumnVisibilityMenu = 1, TablesMenu = 2, ColumnSettingsEntry = 4, AllMenus = 7 };

    CBaseTableViewHeader(QWidget *parent, int menuFlags);
    ~CBaseTableViewHeader() override;

    int menuFlags() const { return m_menuFlags; }
    void setMenuFlags(int flags) { m_menuFlags = flags; }

    // Detaches the previous container and lets the new one (may be null) arrange the sections.
    void setColumnContainer(CTablesColumnContainerEx *container);
    CTablesColumnContainerEx *columnContainer() const { return m_container; }

    void setViewClassId(const QUuid &id) { m_viewClassId = id; }
    const QUuid &viewClassId() const { return m_viewClassId; }
    void setStorage(ISqlStorage *storage) { m_storage = storage; }
    ISqlStorage *storage() const { return m_storage; }

    // Runs the column settings dialog modally, preselecting the column type.
    void showColumnSettingsDialog(int columnType);

    // The menus; null when there is nothing to offer. The caller owns them (parent aside).
    QMenu *tablesMenu(QWidget *parent);
    QMenu *columnVisibilityMenu(QWidget *parent);
    QMenu *contextMenu(int flags, QWidget *parent);

    // After a restore of the header state: resets a header whose section count differs from the
    // container's, then loads the view's stored tables.
    void syncWithContainer();
    // The container's active table name; empty without a container.
    QString activeTableName() const;

    // Where the mouse last went down, in header coordinates.
    const QPoint &lastPressPosition() const { return m_pressPosition; }

public slots:
    void setActiveTable(const QString &name);
    void onChangeColumnVisibility(int columnType);
    void onShowColumnSettingsDialog();
    void onShowAllColumns() {}

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int m_menuFlags;
    QPointer<CTablesColumnContainerEx> m_container;  // the model's; null = none
    QUuid m_viewClassId;
    ISqlStorage *m_storage = nullptr;  // the document's; not owned
    QPoint m_pressPosition;
};
