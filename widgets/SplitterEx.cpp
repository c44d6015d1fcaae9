#include "widgets/SplitterEx.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

CKvtSplitterHandle::CKvtSplitterHandle(Qt::Orientation orientation, QSplitter *parent)
    : QSplitterHandle(orientation, parent) {
    setMouseTracking(true);
}

QSize CKvtSplitterHandle::sizeHint() const {
    QSize hint = QSplitterHandle::sizeHint();
    if (orientation() == Qt::Horizontal)
        hint.rwidth() += 4;
    else
        hint.rheight() += 4;
    return hint;
}

SplitterHandleLayout CKvtSplitterHandle::layoutFor(const QRect &rect, Qt::Orientation orientation) {
    SplitterHandleLayout layout;
    const bool horizontal = orientation == Qt::Horizontal;  // the handle runs vertically
    layout.inner = horizontal ? rect.adjusted(0, 20, 0, -20) : rect.adjusted(20, 0, -20, 0);
    const QRect &r = layout.inner;
    if (horizontal) {
        layout.firstArrow = QRect(r.left(), r.top(), r.width(), 20);
        layout.lastArrow = QRect(r.left(), r.bottom() - 19, r.width(), 20);
    } else {
        layout.firstArrow = QRect(r.left(), r.top(), 20, r.height());
        layout.lastArrow = QRect(r.right() - 19, r.top(), 20, r.height());
    }
    const int first = horizontal ? r.top() : r.left();
    const int last = horizontal ? r.bottom() : r.right();
    const int span = last - first;
    const int count = span > 0 ? (span - 39) / 5 : 0;
    const int middle = horizontal ? r.left() + r.width() / 2 - 1 : r.top() + r.height() / 2 - 1;
    for (int i = 0; i < count; ++i) {
        const int along = first + 20 + i * 5;
        layout.dots.append(horizontal ? QRect(middle, along, 2, 2) : QRect(along, middle, 2, 2));
    }
    return layout;
}

QStyle::PrimitiveElement CKvtSplitterHandle::arrowElement() const {
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const auto *splitterEx = dynamic_cast<const QSplitterEx *>(splitter());
    if (!splitterEx) {
        if (orientation() == Qt::Horizontal)
            return rightToLeft ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowLeft;
        return QStyle::PE_IndicatorArrowUp;
    }
    const bool collapsed = splitterEx->isSecondPaneCollapsed();
    if (orientation() == Qt::Horizontal) {
        if (collapsed != rightToLeft)
            return QStyle::PE_IndicatorArrowLeft;
        return QStyle::PE_IndicatorArrowRight;
    }
    return collapsed ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown;
}

void CKvtSplitterHandle::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const SplitterHandleLayout layout = layoutFor(rect(), orientation());
    QWidget *owner = parentWidget() ? parentWidget() : this;
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);

    painter.setPen(Qt::NoPen);
    painter.fillRect(layout.inner, owner->palette().color(QPalette::Light).darker(120));
    painter.setPen(dark);
    const QRect &r = layout.inner;
    if (orientation() == Qt::Horizontal) {
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    } else {
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.drawLine(r.topRight(), r.bottomRight());
    }

    const QStyle::PrimitiveElement arrow = arrowElement();
    for (const QRect &arrowRect : {layout.firstArrow, layout.lastArrow}) {
        QStyleOption option;
        option.initFrom(this);
        option.rect = arrowRect;
        owner->style()->drawPrimitive(arrow, &option, &painter, this);
    }

    for (const QRect &dot : layout.dots) {
        painter.fillRect(dot, dark);
        painter.fillRect(dot.translated(1, 1), light);
    }
}

// ---------------------------------------------------------------------------------------------

QSplitterEx::QSplitterEx(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent) {
    setOpaqueResize(true);
}

bool QSplitterEx::isSecondPaneCollapsed() const {
    if (count() < 2) {
        qWarning("QSplitter::isCollapsible: Index %d out of range", 1);
        return false;
    }
    return sizes().at(1) == 0;
}

QSplitterHandle *QSplitterEx::createHandle() {
    auto *handle = new CKvtSplitterHandle(orientation(), this);
    handle->installEventFilter(this);
    return handle;
}

bool QSplitterEx::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        emit mouseDblClickOnSplitter();
    return QSplitter::eventFilter(watched, event);
}
