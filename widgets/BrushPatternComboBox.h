#pragma once
// CBrushPatternComboBox: fill patterns, Qt brush styles 1 (uniform colour) to 14 (crossing
// diagonal lines), each drawn as a sample rectangle in the pattern colour.

#include "widgets/PatternComboBox.h"

class CBrushPatternComboBox : public CPatternComboBox {
    Q_OBJECT

public:
    explicit CBrushPatternComboBox(QWidget *parent = nullptr);

    // The name of a brush style 0 to 14; empty for other values.
    static QString styleName(int value);

    QString patternName(int row) const override;
    void paintPattern(QPainter *painter, const QStyleOptionViewItem &option,
                      const QModelIndex &index) const override;
};
