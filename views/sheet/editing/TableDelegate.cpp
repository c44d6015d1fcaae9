#include "views/sheet/editing/TableDelegate.h"

#include "storage/IConfig.h"
#include "ui/ExpandCollapseBitmaps.h"
#include "ui/MainFrame.h"

#include <QMouseEvent>
#include <QPainter>

CTableDelegate::CTableDelegate(IConfig *config, const bool *showOutlineSymbols, QObject *parent)
    : CBaseDelegate(parent), m_showOutlineSymbols(showOutlineSymbols), m_bitmaps(CExpandCollapseBitmaps::instance()) {
    if (auto *source = dynamic_cast<QObject *>(config))
        connect(source, SIGNAL(OnPropertyChanged(QVariant, QString)), this,
                SLOT(OnProjectConfigChanged(QVariant, QString)));
}

CTableDelegate::~CTableDelegate() = default;

void CTableDelegate::OnProjectConfigChanged(const QVariant &value, const QString &name) {
    if (name == QLatin1String("show_summary_task"))
        m_showSummaryTask = value.toBool();
}

void CTableDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const {
    setModelDataReportingErrors(editor, model, index);
}

QRect CTableDelegate::outlineSymbolRect(const QRect &cell, const COutliningData &outline) const {
    if (!m_bitmaps)
        return QRect();
    QRect symbol = m_bitmaps->minus.rect();
    const int w = symbol.width();
    const int h = symbol.height();
    symbol.moveCenter(QPoint(cell.left() + 1 + w / 2, cell.top() + 4 + h / 2));
    const int level = outline.level - (m_showSummaryTask ? 0 : 1);
    symbol.moveCenter(QPoint((symbol.left() + symbol.right()) / 2 + 2 * w * level, symbol.center().y()));
    return symbol.adjusted(-1, 0, 1, 0);
}

bool CTableDelegate::symbolsShown(const COutliningData &outline) const {
    return outline.childCount != 0 && m_bitmaps && m_showOutlineSymbols && *m_showOutlineSymbols;
}

QRect CTableDelegate::outlineTextRect(const QRect &cell, const COutliningData &outline) const {
    const QRect symbol = outlineSymbolRect(cell, outline);
    QRect text = cell;
    if (symbolsShown(outline))
        text.setLeft(symbol.right());
    else if (outline.level > 1)
        text.setLeft(symbol.left());
    return text;
}

bool CTableDelegate::hitOutlineSymbol(const QModelIndex &index, const QStyleOptionViewItem &option,
                                      const QPoint &point, COutliningData &outline) const {
    if (!index.isValid())
        return false;
    const QVariant data = index.data(OutlineDataRole);
    if (!holdsEditorData<COutliningData>(data))
        return false;
    outline = data.value<COutliningData>();
    return outline.childCount != 0 && outlineSymbolRect(option.rect, outline).contains(point);
}

void CTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const QVariant data = index.isValid() ? index.data(OutlineDataRole) : QVariant();
    if (holdsEditorData<COutliningData>(data))
        paintOutlineCell(painter, option, index, data.value<COutliningData>());
    else
        CBaseDelegate::paint(painter, option, index);
}

void CTableDelegate::paintOutlineCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                                      const COutliningData &outline) const {
    QStyleOptionViewItem opt(option);
    opt.decorationAlignment |= Qt::AlignTop;
    painter->save();
    painter->setClipRect(opt.rect);
    drawBackground(painter, opt, index);
    if (isUpdatesLocked())
        drawReadOnlyBackground(painter, opt, opt.rect);
    const QRect symbol = outlineSymbolRect(opt.rect, outline);
    int textLeft = symbol.right();
    if (symbolsShown(outline))
        drawDecoration(painter, opt, symbol, outline.expanded ? m_bitmaps->minus : m_bitmaps->plus);
    else if (outline.level > 1)
        textLeft = symbol.left();
    const QVariant display = index.data(Qt::DisplayRole);
    if (display.isValid()) {
        const QRect textRect(QPoint(textLeft, opt.rect.top()), opt.rect.bottomRight());
        QStyleOptionViewItem textOption = QItemDelegate::setOptions(index, opt);
        drawDisplay(painter, textOption, textRect, display.toString());
        drawFocus(painter, textOption, textRect);
    } else {
        drawFocus(painter, opt, opt.rect);
    }
    painter->restore();
}

bool CTableDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        COutliningData outline;
        if (mouse->button() == Qt::LeftButton && hitOutlineSymbol(index, option, mouse->position().toPoint(), outline)) {
            if (event->type() == QEvent::MouseButtonRelease)
                return true;
            outline.expanded = !outline.expanded;
            model->setData(index, QVariant::fromValue(outline), OutlineDataRole);
            return false;
        }
    }
    return CBaseDelegate::editorEvent(event, model, option, index);
}
