#pragma once
// CZoomEdit: the line edit of the print preview's zoom box. It has no context menu, remembers its
// text when it gains the focus and when Return is pressed, and goes back to that text when it
// loses the focus holding input its validator does not accept. Return stays in the box: it applies
// the zoom and presses no button of the dialog.

#include <QLineEdit>

class CZoomEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CZoomEdit(QWidget *parent = nullptr);

    const QString &rememberedText() const { return m_remembered; }

public slots:
    void handleReturnPressed();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_remembered;  // the last text known to be good
};
