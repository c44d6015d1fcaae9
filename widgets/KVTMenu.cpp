#include "widgets/KVTMenu.h"

#include "widgets/RoundRectItem.h"

#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int CellSize = 128;
constexpr int HalfCell = CellSize / 2;
const QColor TileColor(206, 255, 226, 128);
const QColor PanelColor(206, 255, 226, 64);

QPointer<CKVTMenu> &panelInstance() {
    static QPointer<CKVTMenu> panel;
    return panel;
}

}  // namespace

void CKVTMenu::createInstance(QWidget *mainWindow, const CKVTMenuActionList &commands) {
    if (panelInstance() || commands.isEmpty())
        return;
    panelInstance() = new CKVTMenu(mainWindow, commands);
}

CKVTMenu *CKVTMenu::instance() {
    return panelInstance();
}

CKVTMenu::CKVTMenu(QWidget *mainWindow, const CKVTMenuActionList &commands)
    : QGraphicsView(static_cast<QWidget *>(nullptr)), m_commands(commands) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCacheMode(QGraphicsView::CacheBackground);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setWindowFlags(Qt::SplashScreen);
    setWindowModality(Qt::ApplicationModal);
    setFrameShape(QFrame::NoFrame);
    grabBackground(mainWindow);

    for (const CKVTMenuActionPtr &command : m_commands) {
        if (command->column() < 0 || command->row() < 0)
            continue;  // a command without a cell gets no tile
        m_columns = std::max(m_columns, command->column() + 1);
        m_rows = std::max(m_rows, command->row() + 1);
    }
    const int width = this->width();
    const int height = this->height();
    m_panelRect = QRectF(width / 2 - m_columns * HalfCell, height / 2 - m_rows * HalfCell,
                         m_columns * CellSize, m_rows * CellSize);

    const QRectF windowRect(0, 0, width, height);
    m_scene = new QGraphicsScene(windowRect, this);
    setScene(m_scene);
    setSceneRect(windowRect);
    m_panel = new RoundRectItem(m_panelRect, PanelColor);
    m_scene->addItem(m_panel);
    m_selection = new RoundRectItem(QRectF(-48, -48, 96, 96), QBrush(Qt::gray), m_panel);
    m_selection->setZValue(-1);
    m_selectionStart = cellCentre(0, 0);
    m_selection->setPos(m_selectionStart);
    m_selectionEnd = m_selectionStart;

    m_grid.fill(QVector<RoundRectItem *>(m_columns, nullptr), m_rows);
    for (const CKVTMenuActionPtr &command : m_commands) {
        if (command->column() < 0 || command->row() < 0)
            continue;
        auto *tile = new RoundRectItem(QRectF(-32, -32, 64, 64), TileColor, m_panel,
                                       command->pixmap());
        tile->setPos(cellCentre(command->column(), command->row()));
        tile->setFlag(QGraphicsItem::ItemIsFocusable);
        m_grid[command->row()][command->column()] = tile;
        connect(tile, &RoundRectItem::activated, command.get(), &CKVTMenuAction::activate);
        connect(command.get(), &CKVTMenuAction::activated, this, &CKVTMenu::OnActivate);
    }

    if (RoundRectItem *first = tileAt(0, 0))
        first->setFocus();
    connect(&m_selectionTimeLine, &QTimeLine::valueChanged, this, &CKVTMenu::updateSelectionStep);
    updateSelectionStep(0);
    show();
    setFocus();

    m_panelAnimation = new QPropertyAnimation(m_panel, "geometry", this);
    m_panelAnimation->setStartValue(windowRect);
    m_panelAnimation->setEndValue(m_panelRect);
    m_panelAnimation->setDuration(2500);
    m_panelAnimation->setEasingCurve(QEasingCurve::OutElastic);
    m_panelAnimation->start();
}

CKVTMenu::~CKVTMenu() {
    // The scene owns the items; the commands' buttons and actions belong to the main window.
    m_selectionTimeLine.stop();
    for (const CKVTMenuActionPtr &command : m_commands)
        disconnect(command.get(), nullptr, this, nullptr);
}

void CKVTMenu::grabBackground(QWidget *mainWindow) {
    if (!mainWindow)
        return;
    QPixmap picture;
    QPoint position;
    if (mainWindow->parentWidget()) {
        picture = mainWindow->grab(mainWindow->rect());
        position = mainWindow->mapToGlobal(QPoint(0, 0));
    } else {
        if (QScreen *screen = mainWindow->screen())
            picture = screen->grabWindow(mainWindow->winId());
        position = mainWindow->pos();
    }
    move(position);
    setBackgroundBrush(picture);
    resize(mainWindow->size());
}

RoundRectItem *CKVTMenu::tileAt(int column, int row) const {
    if (row < 0 || row >= m_grid.size() || column < 0 || column >= m_grid.at(row).size())
        return nullptr;
    return m_grid.at(row).at(column);
}

QPointF CKVTMenu::cellCentre(int column, int row) const {
    return {m_panelRect.left() + column * CellSize + HalfCell,
            m_panelRect.top() + row * CellSize + HalfCell};
}

CKVTMenuAction *CKVTMenu::commandAt(int column, int row) const {
    for (const CKVTMenuActionPtr &command : m_commands) {
        if (command->column() == column && command->row() == row)
            return command.get();
    }
    return nullptr;
}

void CKVTMenu::moveSelectionTo(int column, int row) {
    m_column = column;
    m_row = row;
    if (RoundRectItem *tile = tileAt(column, row))
        tile->setFocus();
    m_selectionTimeLine.stop();
    m_selectionStart = m_selection->pos();
    m_selectionEnd = cellCentre(column, row);
    m_selectionTimeLine.start();
}

void CKVTMenu::updateSelectionStep(qreal step) {
    const QPointF position = m_selectionStart + (m_selectionEnd - m_selectionStart) * step;
    m_selection->setPos(position);

    const QPointF first = cellCentre(0, 0);
    const QPointF last = cellCentre(m_columns - 1, m_rows - 1);
    m_tiltY = m_columns > 1 ? (position.x() - first.x()) * 20 / (last.x() - first.x()) - 10 : 0;
    m_tiltX = m_rows > 1 ? (position.y() - first.y()) * 20 / (last.y() - first.y()) - 10 : 0;

    const QPointF centre = m_panelRect.center();
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.rotate(m_tiltY, Qt::YAxis);
    transform.rotate(m_tiltX, Qt::XAxis);
    transform.translate(-centre.x(), -centre.y());
    m_panel->setTransform(transform);
}

void CKVTMenu::finishAnimations() {
    if (m_panelAnimation && m_panelAnimation->state() != QAbstractAnimation::Stopped)
        m_panelAnimation->setCurrentTime(m_panelAnimation->duration());
    if (m_selectionTimeLine.state() != QTimeLine::NotRunning) {
        m_selectionTimeLine.stop();
        m_selectionTimeLine.setCurrentTime(m_selectionTimeLine.duration());
    }
}

void CKVTMenu::keyPressEvent(QKeyEvent *event) {
    if (m_columns == 0 || m_rows == 0) {
        if (event->key() == Qt::Key_Escape)
            closePanel();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        closePanel();
        return;
    case Qt::Key_Return:
        QGraphicsView::keyPressEvent(event);  // to the focused tile
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        int column = m_column;
        int row = m_row;
        if (event->key() == Qt::Key_Left)
            column = (column + m_columns - 1) % m_columns;
        else if (event->key() == Qt::Key_Right)
            column = (column + m_columns + 1) % m_columns;
        else if (event->key() == Qt::Key_Up)
            row = (row + m_rows - 1) % m_rows;
        else
            row = (row + m_rows + 1) % m_rows;
        if (tileAt(column, row))
            moveSelectionTo(column, row);
        else
            moveSelectionTo(m_column, m_row);
        return;
    }
    default:
        moveSelectionTo(m_column, m_row);
        return;
    }
}

bool CKVTMenu::cellAt(const QPoint &position, int &column, int &row) const {
    const QList<QGraphicsItem *> hits = items(position);
    for (QGraphicsItem *hit : hits) {
        auto *tile = dynamic_cast<RoundRectItem *>(hit);
        if (!tile || tile == m_panel || tile == m_selection)
            continue;
        for (int r = 0; r < m_grid.size(); ++r) {
            const int c = int(m_grid.at(r).indexOf(tile));
            if (c >= 0) {
                column = c;
                row = r;
                return true;
            }
        }
    }
    return false;
}

void CKVTMenu::mousePressEvent(QMouseEvent *event) {
    QGraphicsView::mousePressEvent(event);
    int column = 0;
    int row = 0;
    if (cellAt(event->position().toPoint(), column, row))
        moveSelectionTo(column, row);
}

void CKVTMenu::mouseDoubleClickEvent(QMouseEvent *event) {
    QGraphicsView::mouseDoubleClickEvent(event);
    int column = 0;
    int row = 0;
    if (!cellAt(event->position().toPoint(), column, row))
        return;
    if (CKVTMenuAction *command = commandAt(m_column, m_row))
        command->activate();
}

void CKVTMenu::OnActivate() {
    closePanel();
}

void CKVTMenu::closePanel() {
    hide();
    deleteLater();  // after the event that asked for it has been handled
}
