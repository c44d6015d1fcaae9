#include "views/calendar/CalendarDelegat.h"

#include "engine/IDocument.h"
#include "engine/ScheduleEngine.h"
#include "fields/DurationParser.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/calendar/CalendarDayGeometry.h"
#include "views/calendar/CalendarDayLanes.h"
#include "views/calendar/CalendarModel.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <exception>

// --- render infos -----------------------------------------------------------------------------------

CCalendarDelegat::CCalendarRenderInfo::CCalendarRenderInfo(int kind) : m_kind(kind) { applyKindColours(); }

void CCalendarDelegat::CCalendarRenderInfo::setDefaults() {
    CBaseRenderInfo::setDefaults();
    setPenWidth(1.0);
    setPenStyle(Qt::SolidLine);
    setCapStyle(Qt::SquareCap);
    setJoinStyle(Qt::BevelJoin);
    applyKindColours();
}

void CCalendarDelegat::CCalendarRenderInfo::copyFrom(const CBaseBrushRenderInfo *other) {
    CBaseRenderInfo::copyFrom(other);
    if (const auto *calendar = dynamic_cast<const CCalendarRenderInfo *>(other))
        m_kind = calendar->m_kind;
}

CBaseBrushRenderInfo *CCalendarDelegat::CCalendarRenderInfo::clone() const {
    auto *copy = new CCalendarRenderInfo(m_kind);
    copy->copyFrom(this);
    return copy;
}

void CCalendarDelegat::CCalendarRenderInfo::applyKindColours() {
    setPenWidth(1.0);
    setPenStyle(Qt::SolidLine);
    setCapStyle(Qt::SquareCap);
    setJoinStyle(Qt::BevelJoin);
    switch (m_kind) {
    case 0:
        setPenColor(QColor(Qt::blue));
        if (color() != QColor(186, 207, 232) || style() != Qt::Dense1Pattern)
            setColorAndStyle(QColor(186, 207, 232), Qt::Dense1Pattern);
        break;
    case 1:
        setPenColor(QColor(Qt::red));
        if (color() != QColor(255, 210, 209) || style() != Qt::Dense1Pattern)
            setColorAndStyle(QColor(255, 210, 209), Qt::Dense1Pattern);
        break;
    default:
        setPenColor(QColor(Qt::black));
        setGradientColors(QColor(Qt::darkGray), QColor(Qt::white));
        break;
    }
}

// --- delegate -----------------------------------------------------------------------------------------

CCalendarDelegat::CCalendarDelegat(IDocument *document, QObject *parent)
    : QItemDelegate(parent),
      m_document(document),
      m_milestone(std::make_unique<CCalendarRenderInfo>(2)),
      m_normal(std::make_unique<CCalendarRenderInfo>(0)),
      m_critical(std::make_unique<CCalendarRenderInfo>(1)) {}

CCalendarDelegat::~CCalendarDelegat() = default;

QDate CCalendarDelegat::today() const {
    if (m_document)
        if (auto *engine = dynamic_cast<CScheduleEngine *>(m_document->GetScheduleEngine()))
            return engine->wallClockNow().date();
    return QDate::currentDate();
}

void CCalendarDelegat::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    painter->save();
    try {
        const QVariant raw = index.data(Qt::DisplayRole);
        const CCalendarDelegatData value =
            raw.canConvert<CCalendarDelegatData>() ? raw.value<CCalendarDelegatData>() : CCalendarDelegatData();
        const QRect cell = option.rect;
        auto *model = qobject_cast<CCalendarModel *>(const_cast<QAbstractItemModel *>(index.model()));
        if (m_pass == PaintLabelsOnly) {
            paintLabels(painter, cell, value, index.column(), model);
            painter->restore();
            return;
        }
        if (painter->hasClipping() && painter->clipRegion().contains(cell))
            painter->setClipRect(cell, Qt::IntersectClip);
        else
            painter->setClipRect(cell, Qt::ReplaceClip);
        m_width = cell.width();
        paintDayBackground(painter, cell, value);
        paintDayHeader(painter, cell, value.date.date());
        painter->setBrush(QBrush(Qt::transparent, Qt::SolidPattern));
        paintTasks(painter, cell, value, index.column(), model);
    } catch (const std::exception &) {
        // A task that went away meanwhile: the next rebuild repaints the cell.
    }
    painter->restore();
}

QSize CCalendarDelegat::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const {
    const QVariant raw = index.data(Qt::DisplayRole);
    int level = 1;
    if (raw.canConvert<CCalendarDelegatData>())
        for (const CCalendarDelegatData::Entry &entry : raw.value<CCalendarDelegatData>().entries)
            level = std::max(level, entry.level);
    return QSize(m_width, 20 * level + 40);
}

ITask *CCalendarDelegat::entryTask(IProject *project, const DBOID &id) {
    try {
        return project->GetTask(id);
    } catch (const std::exception &) {
        return nullptr;
    }
}

QString CCalendarDelegat::barText(ITask *task) {
    QString text = task->GetName();
    if (text.isEmpty())
        text = QCoreApplication::translate("QItemDelegate", "Task ID: ") + QString::number(task->GetNumber());
    return text + QStringLiteral("; ") + CBaseDurationParser(task, false).toString();
}

void CCalendarDelegat::paintDayBackground(QPainter *painter, const QRect &cell,
                                          const CCalendarDelegatData &value) const {
    const QDate date = value.date.date();
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    ICalendar *calendar = project ? project->GetProjectCalendar() : nullptr;
    painter->setPen(Qt::NoPen);
    painter->fillRect(cell, QColor(213, 229, 244));
    QBrush brush(Qt::white, Qt::SolidPattern);
    if (value.selectedDay == 1) {
        brush = QBrush(Qt::white, Qt::SolidPattern);
    } else if (date.isValid() && date == today()) {
        brush = QBrush(QColor(220, 220, 220), Qt::SolidPattern);
    } else if (calendar && date.isValid()) {
        const int resolved = int(std::get<1>(calendar->dayCalendar(date)));
        if (calendar->isDayOff(date))
            brush = QBrush(Qt::gray, Qt::SolidPattern);
        else if (resolved == 1 || resolved == 2)
            brush = QBrush(Qt::green, Qt::Dense2Pattern);
        else if (resolved == 3 || resolved == 4)
            brush = QBrush(Qt::yellow, Qt::Dense2Pattern);
    }
    painter->setBrush(brush);
    painter->setPen(QPen(QBrush(Qt::black), value.selectedDay == 1 ? 3 : 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawRoundedRect(cell, 10, 10, Qt::AbsoluteSize);
}

void CCalendarDelegat::paintDayHeader(QPainter *painter, const QRect &cell, const QDate &date) const {
    if (cell.height() < 20)
        return;
    QLinearGradient gradient(0, cell.top(), 0, cell.top() + 20);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, QColor(150, 150, 150));
    painter->setBrush(gradient);
    painter->drawRect(QRect(cell.left(), cell.top(), cell.width(), 20));
    painter->setPen(QPen(Qt::black, 1));
    // The date in Qt's text form; in a cell too narrow for it (a printed page), a shorter form that
    // fits, so that neighbouring headers never run together.
    const QFontMetrics metrics(painter->font());
    QString text = date.toString(Qt::TextDate);
    for (const QString format : {QStringLiteral("ddd MMM d"), QStringLiteral("MMM d"), QStringLiteral("d")}) {
        if (metrics.horizontalAdvance(text) <= cell.width() - 4)
            break;
        text = QLocale::c().toString(date, format);
    }
    painter->drawText(QRect(cell.left(), cell.top(), cell.width(), 19), Qt::AlignCenter, text);
}

void CCalendarDelegat::paintTasks(QPainter *painter, const QRect &cell, const CCalendarDelegatData &value, int column,
                                  CCalendarModel *model) const {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project)
        return;
    const QDate date = value.date.date();
    int highest = -1;
    for (const CCalendarDelegatData::Entry &entry : value.entries)
        highest = std::max(highest, entry.level);
    const int shown = calendarShownLevels(cell.height(), highest);
    int hidden = 0;
    for (const CCalendarDelegatData::Entry &entry : value.entries) {
        if (entry.level >= shown) {
            ++hidden;
            continue;
        }
        ITask *task = entryTask(project, entry.taskId);
        if (!task)
            return;
        const QDate start = task->GetStart().date();
        const QDate finish = task->GetFinish().date();
        ESegment segment = SegmentStart;
        if (start < date && date < finish)
            segment = SegmentThrough;
        else if (date != start)
            segment = SegmentEnd;
        else if (date == finish)
            segment = SegmentWhole;
        paintTaskBar(painter, cell, task, segment, entry.level, entry.selected, date, column, model);
    }
    if (hidden > 0 && m_pass == PaintAll) {
        // The day lists more tasks than its cell holds: it says how many are left out.
        painter->setPen(QPen(Qt::black, 1));
        painter->drawText(calendarMoreMarkRect(cell, shown), Qt::AlignRight | Qt::AlignVCenter,
                          QCoreApplication::translate("CCalendarDelegat", "+%1 more").arg(hidden));
    }
}

QRect CCalendarDelegat::taskTextRect(const QDate &date, const QDate &start, const QDate &finish, float startFraction,
                                     float finishFraction, int column, int left, int right, int top, int bottom) {
    const int width = right - left;
    const int s = int(start.daysTo(date));
    const int r = int(date.daysTo(finish));
    int textLeft = left - width * std::min(column, s);
    if (s <= column)
        textLeft += int(float(width) * startFraction);
    int textRight = right + width * std::min(6 - column, r);
    if (r <= 6 - column)
        textRight -= int((1.0f - finishFraction) * float(width));
    return QRect(QPoint(textLeft + 5, top), QPoint(std::max(textLeft, textRight) - 5, bottom));
}

void CCalendarDelegat::paintTaskBar(QPainter *painter, const QRect &cell, ITask *task, ESegment segment, int level,
                                    bool selected, const QDate &date, int column, CCalendarModel *model) const {
    CCalendarRenderInfo *info = task->IsMilestone() ? m_milestone.get()
                                : task->IsCritical() ? m_critical.get()
                                                     : m_normal.get();
    const QPen pen = info->makePen(selected);
    painter->setPen(pen);
    const int left = cell.left();
    const int right = cell.right();
    const int top = cell.top() + 20 * level + 23;
    const int bottom = cell.top() + 20 * level + 37;
    // The fractions ask the calendar: only the cells that show a bar's end or its text need them.
    const QDate startDate = task->GetStart().date();
    const QDate finishDate = task->GetFinish().date();
    const bool startInRow = startDate.daysTo(date) <= column;
    const bool finishInRow = date.daysTo(finishDate) <= 6 - column;
    const float startFraction = startInRow ? taskStartDayFraction(task) : 0.0f;
    const float finishFraction = finishInRow ? taskFinishDayFraction(task) : 0.0f;
    const int startX = left + int(float(right - left + 1) * startFraction) + 5;
    const int finishX = (left + 5) + int(float(right - left - 9) * finishFraction);
    int x1 = left;
    int x2 = right + 1;
    CCalendarModel::BarExtent *extent = model ? &model->barExtent(task->GetID()) : nullptr;
    switch (segment) {
    case SegmentWhole:
        x1 = startX;
        x2 = task->GetStart() == task->GetFinish() ? x1 + 5 : finishX;
        painter->drawLine(x1, top, x1, bottom);
        painter->drawLine(x2, top, x2, bottom);
        if (extent)
            *extent = {x1, x2, x1, x2};
        break;
    case SegmentStart:
        x1 = startX;
        painter->drawLine(x1, top, x1, bottom);
        if (extent) {
            extent->startDayLeft = x1;
            extent->startDayRight = x2;
        }
        break;
    case SegmentEnd:
        x2 = finishX;
        painter->drawLine(x2, top, x2, bottom);
        if (extent) {
            extent->finishDayLeft = x1;
            extent->finishDayRight = x2;
        }
        break;
    case SegmentThrough:
        break;
    }
    bool filled = task->IsMilestone();
    const DateTimeRanges &chunks = task->GetChunks();
    if (chunks.isEmpty())
        filled = true;
    for (const DateTimeRange &chunk : chunks)
        if (chunk.first.date() <= date && date <= chunk.second.date())
            filled = true;
    if (filled) {
        painter->setPen(QPen(Qt::transparent, 1));
        painter->setBrush(info->isGradient() ? info->getBrush(bottom - top, selected) : info->getSolidBrush(selected));
        painter->drawRect(QRect(x1 + 1, top, x2 - x1 - 1, bottom - top));
    }
    painter->setPen(pen);
    painter->drawLine(x1, top, x2, top);
    painter->drawLine(x1, bottom, x2, bottom);
    if (x2 - x1 < 21 || m_pass == PaintWithoutLabels)
        return;
    QString text = barText(task);
    const QRect textRect = taskTextRect(date, startDate, finishDate, startFraction,
                                        finishFraction, column, left, right, top, bottom - 1);
    if (textRect.left() == textRect.right())
        return;
    // A text wider than the bar is cut at its end, so that it still reads from its start.
    if (painter->fontMetrics().horizontalAdvance(text) > textRect.width())
        text = painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
    // The text is centred over the whole extent: most cells of a long bar show none of it.
    const int textWidth = painter->fontMetrics().horizontalAdvance(text);
    const int centre = textRect.center().x();
    if (textWidth < textRect.width() && (centre + textWidth / 2 + 1 < left || centre - textWidth / 2 - 1 > right))
        return;
    painter->setPen(QPen(selected ? Qt::white : Qt::black, 1));
    painter->drawText(textRect, Qt::AlignCenter, text);
}
