#pragma once
// CMenuWidget: the pop-up of the Undo and Redo buttons: the history list above a read-only status
// line. It sizes itself through placeholder actions: as wide as the longest entry, as high as the
// number of rows shown (at most 10).

#include <QMenu>

class CUndoRedoView;
class QLineEdit;
class QUndoGroup;

class CMenuWidget : public QMenu {
    Q_OBJECT

public:
    explicit CMenuWidget(QWidget *parent = nullptr);

    // Appends a widget to the vertical layout (made on first use).
    void addWidget(QWidget *widget);

    // The drop-down of one direction (0 undo, 1 redo) over the undo group, parented to window.
    static CMenuWidget *createUndoDropDown(QWidget *window, QUndoGroup *group, int direction);

    CUndoRedoView *view() const { return m_view; }
    QLineEdit *statusLine() const { return m_status; }

public slots:
    void onUpdateWidgetGeometry(const QString &text, int count);

private:
    CUndoRedoView *m_view = nullptr;  // child; set by createUndoDropDown
    QLineEdit *m_status = nullptr;    // child; set by createUndoDropDown
};
