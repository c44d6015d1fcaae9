#pragma once
// CFormatToolBar: the cell-format controls of the main window's "Formatting" tool bar and the
// commands behind them. Font family and size, bold, italic, underline and strikeout, the three
// horizontal alignments and the text and background colours apply to the selected cells of the
// active table (the main window's cellFormatTarget), each change one undo step of the active
// document. The controls show the formats of the selected cells; a mixed selection shows every
// attribute and alignment that one of its cells has.
//
// The sheets' own Format menu reaches the same commands through the table view's format applier,
// which the tool bar installs while it lives.

#include "widgets/ColorPickerButton.h"

#include <QActionGroup>
#include <QColor>
#include <QComboBox>
#include <QFontComboBox>
#include <QFont>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

class CMainWindow;
class ITableCellFormatSupport;
class QAction;
class QIcon;
class QPalette;
class QSize;
class QUndoStack;

class CFormatToolBar : public QObject {
    Q_OBJECT

public:
    // Builds the controls into the window's formatToolBar (nothing when it has none).
    explicit CFormatToolBar(CMainWindow *window);
    ~CFormatToolBar() override;

    // The default cell format the controls start from: Tahoma 10 pt, left and vertically centred.
    static QFont defaultCellFont();
    static constexpr int DefaultCellAlignment = 0x81;

    // A size x size transparent picture with the text's first character centred in the font and
    // the palette's active text colour.
    static QIcon renderLetterIcon(const QSize &size, const QFont &font, const QPalette &palette, const QString &text);

    QFontComboBox *fontComboBox() const { return m_fontComboBox; }
    QComboBox *fontSizeComboBox() const { return m_fontSizeComboBox; }
    QActionGroup *alignmentGroup() const { return m_alignmentGroup; }
    QActionGroup *attributeGroup() const { return m_attributeGroup; }
    CColorPickerButton *foregroundColorButton() const { return m_foregroundColorButton; }
    CColorPickerButton *backgroundColorButton() const { return m_backgroundColorButton; }

    // Enables or disables every control together.
    void setEnabledTableCellFormatActions(bool enabled);
    // The font (role 6) for the selection of the active table; undoText empty: "Format Font".
    void setFontForTableSelection(const QFont &font, const QString &undoText);
    // The font with the size and the four attributes the tool bar shows.
    void applyFormatToolBarFont(const QFont &font, const QString &undoText);

    // The controls from the active table's selection.
    void OnTableSelectionChanged();
    void updateFontControls(const QList<QModelIndex> &cells);
    void updateAlignmentControls(const QList<QModelIndex> &cells);
    void updateColorControls(const QList<QModelIndex> &cells);
    void setFontSizeText(int pointSize);

    // A new application palette: its window and text colours become the colour buttons'
    // defaults, and the buttons show the selection again (the palette's colours without one).
    void applicationPaletteChanged();

public slots:
    void on_CellFontChanged(const QFont &font);
    void on_CellFontSizeChanged(const QString &text);
    void on_CellFontAttrChanged(QAction *action);
    void on_CellAlignChanged(QAction *action);
    void setBackColorForTableSelection(const QColor &color);
    void setForeColorForTableSelection(const QColor &color);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Pushes one format command for the active table; nothing when a precondition fails.
    void pushFormatCommand(const QVariant &value, int role, const QString &text,
                           void (CFormatToolBar::*refresh)(const QList<QModelIndex> &));
    // Pushes one format command for the table's selection onto the stack.
    void pushFormatCommandTo(ITableCellFormatSupport *support, QUndoStack *stack, const QVariant &value, int role,
                             const QString &text, void (CFormatToolBar::*refresh)(const QList<QModelIndex> &));
    // The undo stack of the active document window's document, or null.
    QUndoStack *activeUndoStack() const;
    // The views' own Format menu: a font or colour for the view's selection.
    void applyFromView(ITableCellFormatSupport *support, QUndoStack *stack, int role, const QVariant &value);
    void createControls();

    CMainWindow *m_window;                              // the owner
    QPointer<QFontComboBox> m_fontComboBox;             // children of the tool bar's container
    QPointer<QComboBox> m_fontSizeComboBox;
    QPointer<QActionGroup> m_alignmentGroup;            // children of the window
    QPointer<QActionGroup> m_attributeGroup;
    QPointer<CColorPickerButton> m_foregroundColorButton;
    QPointer<CColorPickerButton> m_backgroundColorButton;
};
