/*
 * Places one piece of a task bar, creates and deletes the items beside it, and decides which mouse
 * action a point on it starts. rebuildChildren finds the piece among the unit's chunks by its
 * dates and makes the neighbours from its place in that list. updateGeometry positions the piece,
 * then computeHandles stores the handle rectangles in scene coordinates, and hitZone tests points
 * against these stored rectangles. hitZone therefore answers for the last layout, so a change of
 * dates, scale or bar position needs a new updateGeometry first.
 */
#include "views/gantt/GanttChunkItem.h"

#include "views/gantt/GanttBarRenderInfo.h"
#include "views/gantt/GanttChunkBuddies.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/IBaseGanttScene.h"
#include "views/gantt/IBaseGanttSceneUnit.h"

#include <algorithm>

CBaseGanttTaskComponentItem *CBaseGanttChunkPrimitive::parentComponent() {
    return dynamic_cast<CBaseGanttTaskComponentItem *>(parentItem());
}

CBaseGanttTaskItemEx *CBaseGanttChunkPrimitive::taskBar() { return dynamic_cast<CBaseGanttTaskItemEx *>(parentItem()); }

double CBaseGanttChunkPrimitive::taskStartX() { return contentPainter()->dateTimeToX(unit()->GetStart()); }

// The dates are fixed here and identify the piece later: isFirst and rebuildChildren look for
// exactly this pair among the unit's chunks. When the task's chunks change, the bar needs new
// pieces.
CBaseGanttChunkItemEx::CBaseGanttChunkItemEx(GanttUnitPtr unit, CBaseGanttTaskItemEx *bar,
                                             CGanttChartContentPEV2 *painter, CGanttBarRenderInfo_X16 *barStyles,
                                             const GanttDates &dates)
    : CBaseGanttChunkPrimitive(std::move(unit), bar, painter),
      m_start(dates.first),
      m_finish(dates.second),
      m_barStyles(barStyles) {}

CBaseGanttChunkItemEx::~CBaseGanttChunkItemEx() = default;

int CBaseGanttChunkItemEx::type() const { return GanttItemType::Chunk; }

CBaseGanttAbstractItem *CBaseGanttChunkItemEx::getChild(int kind) {
    if (kind == GanttChildKind::Before)
        return m_before;
    if (kind == GanttChildKind::After)
        return m_after;
    return nullptr;
}

// Both dates must equal those of the first chunk. A piece whose dates no longer match the unit is
// not first, even if it lies leftmost.
bool CBaseGanttChunkItemEx::isFirst() const {
    const DateTimeRanges &chunks = unit()->GetChunks();
    return !chunks.isEmpty() && chunks.first() == GanttDates(m_start, m_finish);
}

void CBaseGanttChunkItemEx::deleteChildren() {
    IBaseGanttScene *scene = ganttScene();
    for (CBaseGanttChunkPrimitive *child : {static_cast<CBaseGanttChunkPrimitive *>(m_before),
                                            static_cast<CBaseGanttChunkPrimitive *>(m_after)}) {
        // The child leaves the scene before it is deleted. Without a scene it is still deleted,
        // and a null child passes through harmlessly.
        if (child && scene)
            scene->removeItem(child);
        delete child;
    }
    // Reset so that getChild and the next rebuild do not meet deleted items.
    m_before = nullptr;
    m_after = nullptr;
}

// Without a scene the old neighbours stay and just the z value is set. For chunks Mon-Tue and
// Thu-Fri, the first piece gets a spacer from Tue to Thu, the second a finish handle.
void CBaseGanttChunkItemEx::rebuildChildren() {
    IBaseGanttScene *scene = ganttScene();
    if (scene) {
        deleteChildren();
        const DateTimeRanges &chunks = unit()->GetChunks();
        const GanttDates own(m_start, m_finish);
        const auto found = std::find(chunks.begin(), chunks.end(), own);
        CBaseGanttTaskItemEx *bar = taskBar();
        // A piece whose dates are not among the chunks gets no neighbours.
        if (!chunks.isEmpty() && found != chunks.end()) {
            if (found == chunks.begin() && unit()->GetStart() < m_start) {
                m_before = new CBaseGanttChunksSpacer(unit(), bar, contentPainter(), unit()->GetStart(), m_start, this);
                scene->addItem(m_before);
            }
            if (std::next(found) != chunks.end())
                m_after = new CBaseGanttChunksSpacer(unit(), bar, contentPainter(), m_finish, std::next(found)->first, this);
            else
                m_after = new CBaseGanttChunkFinish(unit(), bar, contentPainter(), this);
            scene->addItem(m_after);
        }
    }
    setZValue(type());
}

void CBaseGanttChunkItemEx::computeHandles() {
    CGanttChartContentPEV2 *painter = contentPainter();
    // The geometry is asked for at (0, 0) and shifted by scenePos(), so the position must be set
    // before this runs, as updateGeometry does.
    const GanttChunkGeometry local = painter->chunkGeometry(QPointF(0, 0), unit().get(), GanttDates(m_start, m_finish));
    const QPointF origin = scenePos();
    const bool first = isFirst();
    m_bodyHandle = local.bar.translated(origin);
    m_startHandle = first ? local.startCap.translated(origin) : QRectF();
    m_endHandle = local.endCap.translated(origin);
    const QDateTime &progress = unit()->GetProgressDate();
    const double height = m_bodyHandle.height();
    const QRectF progressRect = local.progress.translated(origin);
    // Work that reaches or passes the end of this piece leaves no handle here. Work ending inside
    // it puts a narrow handle at the right edge of the progress bar. Failing both, the first piece
    // offers a handle at its left to start from: at most 24 wide and at most half the body, so a
    // body of 30 gets 15 and one of 100 gets 24.
    if (m_start < progress && !(progress < m_finish))
        m_progressHandle = QRectF();
    else if (progressRect.width() > 0 && height > 0 && progress < m_finish)
        m_progressHandle = QRectF(progressRect.right(), m_bodyHandle.top(), painter->converter()->dragThreshold(), height);
    else if (first)
        m_progressHandle = QRectF(progressRect.isNull() ? m_bodyHandle.left() : progressRect.left(), m_bodyHandle.top(),
                                  std::min(24.0, m_bodyHandle.width() / 2), height);
    else
        m_progressHandle = QRectF();
    storeSceneRect(local.startCap.translated(origin).united(m_bodyHandle).united(m_endHandle));
}

void CBaseGanttChunkItemEx::updateGeometry() {
    CGanttChartContentPEV2 *painter = contentPainter();
    const double x0 = painter->dateTimeToX(m_start);
    // The position is relative to the bar: with the task start at x 100 and a piece from 160 to
    // 220, it is 60 and the width 60. The lines below read scenePos(), so the bar must have been
    // moved to its own place before its pieces.
    setPos(x0 - taskStartX(), 0);
    setRect(0, 0, painter->dateTimeToX(m_finish) - x0, painter->barHeight());
    setPaintRect(QRectF(scenePos(), rect().size()));
    setSceneRect(QRectF(scenePos(), rect().size()));
    computeHandles();
    refreshChildren();
    clearDrawing();
}

void CBaseGanttChunkItemEx::paintContent(QPainter *painter) {
    if (!m_barStyles)
        return;
    contentPainter()->paintChunk(painter, QPointF(0, 0), unit().get(), GanttDates(m_start, m_finish),
                                 m_barStyles->selectStyle(unit().get()), nullptr);
}

int CBaseGanttChunkItemEx::hitZone(const QPointF &scenePos) {
    // The handle at the end of the work done is taken wherever it lies, the middle of the body
    // included, while the body is wide enough to leave room beside it to move the bar: a task
    // half done has it right in the middle.
    if (m_progressHandle.contains(scenePos) && m_bodyHandle.width() >= 3 * m_progressHandle.width())
        return GanttHitZone::Progress;
    // Else the middle of the body always moves the bar, however short it is drawn: the handles at
    // its ends may cover the rest of it.
    const double core = std::max(m_bodyHandle.width() / 3, std::min(m_bodyHandle.width(), 6.0));
    // The core is a third of the body but at least 6, or the whole body if that is narrower: 30
    // gives 10, 9 gives 6, and 4 gives 4.
    QRectF middle = m_bodyHandle;
    // setLeft moves just the left edge and so changes the width; setWidth has to follow it.
    middle.setLeft(m_bodyHandle.center().x() - core / 2);
    middle.setWidth(core);
    if (middle.contains(scenePos))
        return GanttHitZone::Move;
    // Tested before the end cap, so progress wins where the two overlap. The start cap of the
    // first piece sets progress too.
    if (m_progressHandle.contains(scenePos) || m_startHandle.contains(scenePos))
        return GanttHitZone::Progress;
    if (m_endHandle.contains(scenePos))
        return GanttHitZone::Resize;
    if (m_bodyHandle.contains(scenePos))
        return GanttHitZone::Move;
    return GanttHitZone::None;
}
