#pragma once
// CPatternComboBox: the base of the combo boxes that offer numbered patterns (Qt brush or pen
// styles) drawn as samples instead of text. Every row of its integer list model holds one
// pattern value; derived boxes name and draw the values. The tool tip names the current pattern.

#include "widgets/IntegersListModel.h"

#include <QColor>
#include <QComboBox>
#include <QStyledItemDelegate>

class CPatternComboBox;
class QPainter;

// The model of a pattern box: rows hold values; the tool tip of a row is its pattern's name and
// the display role is empty, so no text is drawn.
class CPatternModel : public CIntegersListModel {
public:
    explicit CPatternModel(CPatternComboBox *box);
    QVariant data(const QModelIndex &index, int role) const override;

private:
    CPatternComboBox *m_box;  // not owned; the box owns the model
};

// Draws every entry through the box's paintPattern.
class CPatternDelegate : public QStyledItemDelegate {
public:
    explicit CPatternDelegate(CPatternComboBox *box);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    CPatternComboBox *m_box;  // not owned; the box owns the delegate
};

class CPatternComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CPatternComboBox(QWidget *parent = nullptr);

    // The value of the current row; 0 when no row is current.
    int currentPatternStyle() const;
    // Makes the row holding the value current, or no row. With the box's signals blocked the tool
    // tip still follows.
    void setCurrentPatternStyle(int value);
    const QColor &patternColor() const { return m_patternColor; }

    // The display name of the pattern in the row.
    virtual QString patternName(int row) const = 0;
    // Draws one entry.
    virtual void paintPattern(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const = 0;

public slots:
    // Stores a colour that differs from the current one (opaque unless transparency is allowed)
    // and repaints.
    void setPatternColor(const QColor &color);

private slots:
    void onChangeIndex(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    // The value of the entry at the index (edit role, as an integer).
    static int entryValue(const QModelIndex &index);
    CIntegersListModel *integerModel() const;

    QColor m_patternColor = Qt::black;  // colour of the samples
    bool m_allowTransparency = false;   // false: colours are made opaque
};

// Line styles: Qt pen styles 1 (solid) to 5 (dash dot dot).
class CPenPatternComboBox : public CPatternComboBox {
    Q_OBJECT

public:
    explicit CPenPatternComboBox(QWidget *parent = nullptr);

    // The name of a pen style; empty for values other than 1 to 5.
    static QString styleName(int value);

    QString patternName(int row) const override;
    void paintPattern(QPainter *painter, const QStyleOptionViewItem &option,
                      const QModelIndex &index) const override;
};
