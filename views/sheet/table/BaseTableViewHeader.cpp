#include "views/sheet/table/BaseTableViewHeader.h"

#include "ui/CommandIds.h"
#include "ui/MainFrame.h"
#include "views/sheet/TablesColumnContainerEx.h"
#include "views/sheet/table/BaseTableView.h"
#include "views/sheet/table/ColumnHeaderCommands.h"
#include "views/sheet/table/ColumnTextData.h"
#include "views/sheet/table/ColumnViewsDialog.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalMapper>
#include <QUndoStack>

#include <algorithm>

CBaseTableViewHeader::CBaseTableViewHeader(QWidget *parent, int menuFlags)
    : CSizeRollbackHeader(Qt::Horizontal, parent), m_menuFlags(menuFlags) {
    setSectionsClickable(true);
    setSectionsMovable(true);
}

CBaseTableViewHeader::~CBaseTableViewHeader() {
    if (m_container && m_container->header() == this)
        m_container->setHeader(nullptr);
}

void CBaseTableViewHeader::setColumnContainer(CTablesColumnContainerEx *container) {
    if (m_container == container)
        return;
    if (m_container) {
        m_container->captureFromHeader();
        m_container->setHeader(nullptr);
    }
    m_container = container;
    if (m_container) {
        m_container->setHeader(this);
        m_container->applyToHeader();
    }
}

QString CBaseTableViewHeader::activeTableName() const {
    return m_container ? m_container->activeTableName() : QString();
}

void CBaseTableViewHeader::mousePressEvent(QMouseEvent *event) {
    m_pressPosition = event->position().toPoint();
    CSizeRollbackHeader::mousePressEvent(event);
}

void CBaseTableViewHeader::contextMenuEvent(QContextMenuEvent *event) {
    if (m_container) {
        m_pressPosition = event->pos();
        if (QMenu *menu = contextMenu(m_menuFlags, this)) {
            menu->exec(event->globalPos());
            menu->deleteLater();
        }
    }
    CSizeRollbackHeader::contextMenuEvent(event);
}

QMenu *CBaseTableViewHeader::tablesMenu(QWidget *parent) {
    if (!m_container)
        return nullptr;
    QStringList names = m_container->tableNames();
    names.removeAll(QString());
    if (names.isEmpty())
        return nullptr;
    std::sort(names.begin(), names.end());
    auto *menu = new QMenu(tr("Table: "), parent);
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    auto *mapper = new QSignalMapper(menu);
    const QString active = m_container->activeTableName();
    for (const QString &name : names) {
        QAction *action = menu->addAction(name);
        action->setCheckable(true);
        action->setChecked(name == active);
        group->addAction(action);
        connect(action, &QAction::triggered, mapper, qOverload<>(&QSignalMapper::map));
        mapper->setMapping(action, name);
    }
    connect(mapper, &QSignalMapper::mappedString, this, &CBaseTableViewHeader::setActiveTable);
    return menu;
}

QMenu *CBaseTableViewHeader::columnVisibilityMenu(QWidget *parent) {
    if (!m_container || m_container->columnTypes().isEmpty())
        return nullptr;
    const QAbstractItemModel *titles = model();
    CTableModelColumnsCollection *table = m_container->activeTable();
    QList<QPair<QString, int>> ordinary;
    QList<int> custom;
    for (int type : m_container->columnTypes()) {
        if (type == 0)
            continue;
        if (isCustomColumn(type))
            custom.append(type);
        else
            ordinary.append({longColumnTitle(titles, type), type});
    }
    if (ordinary.isEmpty())
        return nullptr;
    std::stable_sort(ordinary.begin(), ordinary.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::sort(custom.begin(), custom.end());

    auto *menu = new QMenu(tr("Show/Hide Column"), parent);
    auto *mapper = new QSignalMapper(menu);
    auto addColumnAction = [&](QMenu *into, const QString &text, int type) {
        QAction *action = into->addAction(text);
        action->setCheckable(true);
        action->setChecked(table && table->containsColumn(type));
        connect(action, &QAction::triggered, mapper, qOverload<>(&QSignalMapper::map));
        mapper->setMapping(action, type);
    };
    for (const auto &entry : ordinary)
        addColumnAction(menu, entry.first, entry.second);
    if (!custom.isEmpty()) {
        menu->addSeparator();
        QMenu *more = menu->addMenu(tr("More Columns..."));
        for (int type : custom)
            addColumnAction(more, longColumnTitle(titles, type), type);
    }
    connect(mapper, &QSignalMapper::mappedInt, this, &CBaseTableViewHeader::onChangeColumnVisibility);
    return menu;
}

QMenu *CBaseTableViewHeader::contextMenu(int flags, QWidget *parent) {
    if (!m_container || flags == 0)
        return nullptr;
    QMenu *menu = nullptr;
    if (flags & TablesMenu) {
        if (QMenu *tables = tablesMenu(nullptr)) {
            menu = new QMenu(parent);
            tables->setParent(menu, tables->windowFlags());
            menu->addMenu(tables);
        }
    }
    if (flags & ColumnVisibilityMenu) {
        if (QMenu *columns = columnVisibilityMenu(nullptr)) {
            if (!menu)
                menu = new QMenu(parent);
            columns->setParent(menu, columns->windowFlags());
            menu->addMenu(columns);
        }
    }
    if (flags & ColumnSettingsEntry) {
        auto *view = qobject_cast<CBaseTableView *>(parentWidget());
        IMainFrame *frame = view ? view->mainFrame() : nullptr;
        if (frame) {
            if (menu && !menu->isEmpty()) {
                if (QAction *separator = frame->createAction(QString::fromLatin1(CommandId::Separator))) {
                    separator->setParent(menu);
                    menu->addAction(separator);
                } else {
                    menu->addSeparator();
                }
            } else if (!menu) {
                menu = new QMenu(parent);
            }
            if (QAction *settings = frame->createAction(QString::fromLatin1(CommandId::Format_Column_Views))) {
                QAction *entry = menu->addAction(settings->icon(), settings->text());
                entry->setShortcut(settings->shortcut());
                connect(entry, &QAction::triggered, this, &CBaseTableViewHeader::onShowColumnSettingsDialog);
            }
        }
    }
    return menu;
}

void CBaseTableViewHeader::setActiveTable(const QString &name) {
    if (!m_container || name.isEmpty() || name == m_container->activeTableName() || !undoStack())
        return;
    undoStack()->push(new CSwitchViewTableCmd(parentWidget(), m_container, name, m_container->activeTableName()));
}

void CBaseTableViewHeader::onChangeColumnVisibility(int columnType) {
    if (!m_container || !m_container->activeTable() || m_container->positionOf(columnType) == -1 || !undoStack())
        return;
    auto *mapper = qobject_cast<QSignalMapper *>(sender());
    auto *action = mapper ? qobject_cast<QAction *>(mapper->mapping(columnType)) : nullptr;
    if (!action)
        return;
    const int section = m_container->positionOf(columnType);
    const bool visible = section < count() && !isSectionHidden(section);
    if (visible)
        undoStack()->push(new CHideColumnCmd(this, m_container, columnType, action));
    else
        undoStack()->push(new CShowColumnCmd(this, m_container, columnType, action, m_pressPosition));
}

void CBaseTableViewHeader::onShowColumnSettingsDialog() {
    int type = 0;
    const int section = logicalIndexAt(m_pressPosition);
    if (m_container && section != -1)
        type = m_container->columnTypeAt(section);
    showColumnSettingsDialog(type);
}

void CBaseTableViewHeader::showColumnSettingsDialog(int columnType) {
    if (!m_container || !model())
        return;
    const QString saved = styleSheet();
    setStyleSheet(QStringLiteral(
        " QHeaderView::section {background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1,stop:0 #616161, stop: 0.5 "
        "#505050,stop: 0.6 #434343, stop:1 #656565);color: white;padding-left: 4px;border: 1px solid #6c6c6c;\t}"));
    {
        CColumnViewsDialog dialog(m_container, parentWidget(), model(), columnType);
        runColumnViewsDialog(dialog);
    }
    setStyleSheet(saved);
}

void CBaseTableViewHeader::syncWithContainer() {
    if (!m_container || !m_storage)
        return;
    if (count() != m_container->columnTypes().size())
        reset();
    if (!m_container->loadTables(m_viewClassId, m_storage)) {
        if (auto *view = qobject_cast<CBaseTableView *>(parentWidget()))
            view->initDefaultColumnWidths();
    }
}
