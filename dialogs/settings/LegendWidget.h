#pragma once
// The colour key beside the month view: "Working", "Nonworking", "Exception day" and "Nondefault
// work week", one band each, with a 10 x 10 swatch at the band's left.

#include <QWidget>

class CLegendWidget : public QWidget {
    Q_OBJECT

public:
    explicit CLegendWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
