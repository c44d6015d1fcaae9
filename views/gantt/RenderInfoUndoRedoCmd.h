#pragma once
// CRenderInfoUndoRedoCmd: an undo command over a style class R (chart, bar or box style) that
// keeps the style before and after an edit and writes one or the other into the live style, then
// repaints the scene S (a QGraphicsScene). The live style belongs to the view that owns the scene
// (the scene is the view's Qt child): once the scene is gone the command does nothing, so a
// command left on the document's undo stack never reaches a destroyed view.

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPointer>
#include <QRect>
#include <QUndoCommand>

#include <memory>

template <class R, class S>
class CRenderInfoUndoRedoCmd : public QUndoCommand {
public:
    // target: the live style (may be null: the subclass finds it); undoValue and redoValue are
    // taken over; an invalid updateRect repaints the whole scene.
    CRenderInfoUndoRedoCmd(R *target, R *undoValue, R *redoValue, S *scene, const QRect &updateRect = QRect(0, 0, -1, -1))
        : m_target(target), m_undoValue(undoValue), m_redoValue(redoValue), m_scene(scene), m_updateRect(updateRect) {}

    void undo() override { apply(m_undoValue.get()); }
    void redo() override { apply(m_redoValue.get()); }

    // Repaints the update rectangle (the whole scene when invalid) and lets the paint happen.
    virtual void refresh() {
        if (!m_scene)
            return;
        if (m_updateRect.isValid())
            static_cast<QGraphicsScene *>(m_scene.data())->update(QRectF(m_updateRect));
        else
            static_cast<QGraphicsScene *>(m_scene.data())->update();
        QCoreApplication::processEvents();
    }

    R *undoValue() const { return m_undoValue.get(); }
    R *redoValue() const { return m_redoValue.get(); }
    // The scene; null once its view is gone.
    S *scene() const { return m_scene.data(); }

private:
    void apply(R *value) {
        if (!m_target || !m_scene)
            return;
        m_target->copyFrom(value);
        refresh();
    }

    R *m_target;                     // the live style; not owned
    std::unique_ptr<R> m_undoValue;  // values before the edit
    std::unique_ptr<R> m_redoValue;  // values after the edit
    QPointer<S> m_scene;             // repainted; null once destroyed
    QRect m_updateRect;              // invalid: the whole scene
};
