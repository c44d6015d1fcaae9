#pragma once
// QSplitterEx: a splitter with opaque resizing, handles drawn with end arrows and grip dots, and a
// signal for a left-button double click on a handle.

#include <QList>
#include <QRect>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStyle>

// Where a handle draws its parts, in handle coordinates.
struct SplitterHandleLayout {
    QRect inner;         // the handle shortened by 20 pixels at both ends along it
    QRect firstArrow;    // the 20 pixels at the start of inner, along it
    QRect lastArrow;     // the 20 pixels at its end
    QList<QRect> dots;   // the dark 2 x 2 squares of the grip (the light ones sit 1 pixel down-right)
};

class CKvtSplitterHandle : public QSplitterHandle {
public:
    CKvtSplitterHandle(Qt::Orientation orientation, QSplitter *parent);

    QSize sizeHint() const override;
    // The layout of a handle rectangle for a splitter orientation.
    static SplitterHandleLayout layoutFor(const QRect &rect, Qt::Orientation orientation);
    // The arrow primitive of the first (and last) arrow for the splitter's state.
    QStyle::PrimitiveElement arrowElement() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class QSplitterEx : public QSplitter {
    Q_OBJECT

public:
    explicit QSplitterEx(Qt::Orientation orientation, QWidget *parent = nullptr);

    // True when the second pane (index 1) is collapsed to size 0. A splitter with fewer than two
    // panes warns "QSplitter::isCollapsible: Index 1 out of range" and answers false.
    bool isSecondPaneCollapsed() const;

signals:
    void mouseDblClickOnSplitter();

protected:
    QSplitterHandle *createHandle() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
