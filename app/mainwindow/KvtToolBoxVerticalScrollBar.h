#pragma once
// CKvtToolBoxVerticalScrollBar: the vertical scroll bar of a tool-box page. It takes no room of
// its own and scrolls with two small arrow buttons laid over the top and bottom right corners of
// the page's scroll area.

#include <QAbstractScrollArea>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>

class CKvtToolBoxVerticalScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit CKvtToolBoxVerticalScrollBar(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QToolButton *upButton() const { return m_upButton; }
    QToolButton *downButton() const { return m_downButton; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void onDownClicked();
    void onUpClicked();
    void onValueChanged(int value);

private:
    void placeButtons();

    QPointer<QToolButton> m_upButton;             // child of the scroll area; made on first show
    QPointer<QToolButton> m_downButton;           // likewise
    QPointer<QAbstractScrollArea> m_scrollArea;   // nearest scroll-area ancestor
};
