#pragma once
// CHyperLinkEditor: the cell editor of a CHyperLinkEditData: a line edit that completes the link
// targets already used in the document, with a checkable browse button at its right end that
// opens the hyperlink panel as a frameless pop-up below the editor (above it near the bottom of
// the screen). The panel follows and writes the editor's text; Return or Escape anywhere closes it.

#include "views/sheet/editing/BaseEditorData.h"
#include "widgets/hyperlink/HyperLinkEditPanel.h"

#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QVariant>

class IDocument;
class QToolButton;

class CHyperLinkEditor : public QLineEdit, private CBaseEditorData {
    Q_OBJECT
    Q_PROPERTY(QVariant editorData READ editorData WRITE setEditorData USER true)

public:
    explicit CHyperLinkEditor(QWidget *parent = nullptr);
    ~CHyperLinkEditor() override;

    QVariant editorData() const { return text(); }
    void setEditorData(const QVariant &value);

    QToolButton *browseButton() const { return m_browseButton; }
    // The open browse panel; null while it is closed.
    CHyperLinkEditPanel *browsePanel() const { return m_panel; }
    // Whether the panel is open and visible and the widget is this editor or lies inside it.
    bool keepsFocusWithin(const QWidget *widget) const;

private slots:
    void onBrowse(bool checked);
    void onModelDataChanged();
    void hideBrowsePopup();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeBrowsePanel();

    QToolButton *m_browseButton;
    QPointer<CHyperLinkEditPanel> m_panel;  // owned; open between onBrowse(true) and hideBrowsePopup
    IDocument *m_document = nullptr;        // not owned
};

// Where a pop-up of the given size goes for an editor whose lower and upper anchors (global
// bottom and top corners on the reading side) are given, on a screen area: below the editor,
// kept inside the area, and above the editor when it would leave the bottom.
QPoint browsePanelPosition(const QPoint &below, const QPoint &above, const QSize &size, const QRect &screen,
                           bool rightToLeft);
