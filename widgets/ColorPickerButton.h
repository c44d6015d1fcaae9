#pragma once
// CColorPickerButton: a tool button with a drop-down grid of colour swatches (CColorPicker made of
// CColorPickerItem buttons), an "Auto" colour and "More Colors...". Kind 1 (background) and 2
// (foreground) show the current colour in the button's icon; kind 0 leaves the icon alone.

#include <QColor>
#include <QIcon>
#include <QList>
#include <QToolButton>
#include <QWidget>

class CColorPickerButton;
class QButtonGroup;
class QMenu;

// One swatch: icon only, checkable; its text and tool tip are the colour's name, or its components
// when it has none.
class CColorPickerItem : public QToolButton {
public:
    CColorPickerItem(const QColor &color, const QString &name, QWidget *parent);
    const QColor &color() const { return m_color; }

private:
    QColor m_color;
};

// The grid of swatches: the named colours, then the colours added later, in an exclusive group.
class CColorPicker : public QWidget {
public:
    CColorPicker(QWidget *parent, CColorPickerButton *owner);

    CColorPickerItem *addItem(const QColor &color, const QString &name);
    // The first item of the colour, or null.
    CColorPickerItem *findItem(const QColor &color) const;
    // Takes the item out of the list (it stays a hidden child of the picker); false when absent.
    bool takeItem(CColorPickerItem *item);
    // Arranges the items row by row, ceil(sqrt(n)) columns unless a column count is set.
    void layoutItems();
    void setColumnCount(int columns) { m_columns = columns; }
    int columnCount() const;
    const QList<CColorPickerItem *> &items() const { return m_items; }
    QButtonGroup *buttonGroup() const { return m_group; }

private:
    void fillNamedColors();

    QList<CColorPickerItem *> m_items;
    int m_columns = -1;  // -1: automatic
    QButtonGroup *m_group;
};

class CColorPickerButton : public QToolButton {
    Q_OBJECT

public:
    enum Kind { Plain = 0, Background = 1, Foreground = 2 };

    explicit CColorPickerButton(QWidget *parent = nullptr, int kind = Plain);

    const QColor &currentColor() const { return m_currentColor; }
    const QColor &autoColor() const { return m_autoColor; }
    int kind() const { return m_kind; }
    CColorPicker *picker() const { return m_picker; }
    QMenu *pickerMenu() const { return m_menu; }

    void setAutoButtonIcon(const QIcon &icon);
    void setMoreButtonIcon(const QIcon &icon);
    QIcon autoButtonIcon() const;
    QIcon moreButtonIcon() const;
    // Takes the colour's swatch out of the grid; the auto colour takes the place of a removed
    // current colour. Nothing for the auto colour or a colour without a swatch.
    void removeColor(const QColor &color);

    // The 16 x 16 icon of a colour for a kind: a bucket or a letter over a colour bar.
    static QIcon makeColorIcon(const QColor &color, int kind);

signals:
    void clicked(const QColor &color);
    void colorChanged(const QColor &color);

public slots:
    void setCurrentColor(const QColor &color);
    void setAutoColor(const QColor &color);
    void setAutoColorAsCurrent();

private slots:
    void onSelectAutoColor();
    void onMoreColorsClicked();
    void onSelectColor(QAbstractButton *button);
    void onSelfClicked();

protected:
    bool event(QEvent *event) override;

private:
    void buildMenu();
    void showColor(const QColor &color);
    QIcon menuButtonIcon(const char *name) const;
    void setMenuButtonIcon(const char *name, const QIcon &icon);
    void assertButtonStyle();

    CColorPicker *m_picker = nullptr;
    QMenu *m_menu = nullptr;
    QColor m_currentColor;  // invalid until one is set
    QColor m_autoColor;
    int m_kind;
};
