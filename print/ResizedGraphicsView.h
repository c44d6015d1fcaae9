#pragma once
// CResizedGraphicsView: a graphics view over an empty scene of its own that shows a picture as
// its background (the page setup's header and footer previews) and reports every resize.

#include <QGraphicsView>

class CResizedGraphicsView : public QGraphicsView {
    Q_OBJECT

public:
    explicit CResizedGraphicsView(QWidget *parent = nullptr);

signals:
    void resized(QSize size);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
