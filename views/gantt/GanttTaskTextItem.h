#pragma once
// CBaseGanttTaskTextItem: a label beside a bar showing one task field in bold. Kind 1 ends a
// label gap left of its anchor x, kind 3 starts a gap right of it; kinds 2 and 4 end at their
// anchor y (roll-up charts). A label without text is hidden. Qt paints the text itself.

#include "views/gantt/GanttTaskComponentItem.h"

#include <QGraphicsTextItem>
#include <QVariant>

class CBaseGanttTaskTextItem : public CBaseGanttTaskItemBase, public QGraphicsTextItem {
public:
    CBaseGanttTaskTextItem(GanttUnitPtr unit, CGanttChartContentPEV2 *painter, int kind,
                           CBaseGanttTaskComponentItem *owner, int fieldId);

    using CBaseGanttAbstractItem::contains;
    using QGraphicsTextItem::contains;
    void updateGeometry() override;
    int type() const override;
    void paintContent(QPainter *painter) override;
    CBaseGanttTaskComponentItem *parentComponent() override { return nullptr; }
    void rebuildChildren() override { setZValue(type()); }
    double getZValue() const override { return zValue(); }
    QGraphicsItem *graphicsItem() override { return this; }
    // The text of the field, on one line.
    virtual void refreshText();

    int kind() const { return m_kind; }
    double anchor() const { return m_anchor; }
    void setAnchor(double anchor) { m_anchor = anchor; }
    int fieldId() const { return m_fieldId; }
    void setFieldId(int fieldId) { m_fieldId = fieldId; }
    const QVariant &textFormat() const { return m_textFormat; }
    void setTextFormat(const QVariant &format) { m_textFormat = format; }

protected:
    // Shows the text (empty: hidden at the next updateGeometry).
    void setLabelText(const QString &text) {
        if (text != m_text) {
            m_text = text;
            setPlainText(text);
        }
    }

private:
    double m_anchor = 0.0;                   // x (kinds 1, 3) or y (kinds 2, 4) given by the owner
    int m_kind;                              // position relative to the owner
    int m_fieldId;                           // the task field shown
    CBaseGanttTaskComponentItem *m_owner;    // the bar; not owned
    QVariant m_textFormat;                   // format passed to the field text
    QString m_text;                          // the text shown; empty: hidden
};
