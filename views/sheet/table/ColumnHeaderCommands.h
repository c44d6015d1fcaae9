#pragma once
// The undo steps of the column header's menu: switching the named column table ("Switch Table")
// and showing or hiding a column ("Column Show [...]", "Column Hide [...]").

#include <QPoint>
#include <QPointer>
#include <QUndoCommand>

class CTablesColumnContainerEx;
class QAction;
class QHeaderView;
class QWidget;

class CSwitchViewTableCmd : public QUndoCommand {
public:
    CSwitchViewTableCmd(QWidget *tableView, CTablesColumnContainerEx *container, const QString &newName,
                        const QString &oldName);
    void redo() override { apply(m_newName); }
    void undo() override { apply(m_oldName); }

private:
    void apply(const QString &name);

    QPointer<QWidget> m_tableView;
    QPointer<CTablesColumnContainerEx> m_container;
    QString m_newName;
    QString m_oldName;
};

class CShowHideColumnCmd : public QUndoCommand {
public:
    CShowHideColumnCmd(const QString &baseText, QHeaderView *header, CTablesColumnContainerEx *container,
                       int columnType, QAction *action);

protected:
    // The column's logical section; -1 when the active table does not list the type.
    int logicalSection() const;
    // Whether the column was hidden (shown) now.
    bool hideColumn();
    bool showColumn();

    QPointer<QHeaderView> m_header;
    QPointer<CTablesColumnContainerEx> m_container;
    int m_columnType;
    QPointer<QAction> m_action;
};

class CShowColumnCmd : public CShowHideColumnCmd {
public:
    CShowColumnCmd(QHeaderView *header, CTablesColumnContainerEx *container, int columnType, QAction *action,
                   const QPoint &pressPosition);
    void redo() override;
    void undo() override { hideColumn(); }

private:
    QPoint m_pressPosition;
    bool m_moveToPress = true;  // only the first redo moves the column
};

class CHideColumnCmd : public CShowHideColumnCmd {
public:
    CHideColumnCmd(QHeaderView *header, CTablesColumnContainerEx *container, int columnType, QAction *action);
    void redo() override { hideColumn(); }
    void undo() override { showColumn(); }
};
