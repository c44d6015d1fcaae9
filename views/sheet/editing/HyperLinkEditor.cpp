#include "views/sheet/editing/HyperLinkEditor.h"

#include "fields/EditorData.h"
#include "widgets/hyperlink/HyperLinkEditPanel.h"
#include "widgets/hyperlink/HyperLinkPlace.h"
#include "widgets/hyperlink/RecentlyUsedLinksModel.h"

#include <QApplication>
#include <QCompleter>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>

CHyperLinkEditor::CHyperLinkEditor(QWidget *parent) : QLineEdit(parent), m_browseButton(new QToolButton(this)) {
    initHyperLinkResources();
    m_browseButton->setObjectName(QStringLiteral("browseButton"));
    m_browseButton->setIcon(QIcon(QStringLiteral(":/GUI/Icons/hyperlink.png")));
    m_browseButton->setToolTip(tr("Browse"));
    m_browseButton->setCheckable(true);
    m_browseButton->setFixedWidth(m_browseButton->minimumSizeHint().width());
    m_browseButton->setAutoRaise(true);
    m_browseButton->setFocusPolicy(Qt::NoFocus);
    m_browseButton->setCursor(Qt::ArrowCursor);
    connect(m_browseButton, &QToolButton::clicked, this, &CHyperLinkEditor::onBrowse);
    setFocusPolicy(Qt::StrongFocus);
}

CHyperLinkEditor::~CHyperLinkEditor() {
    delete m_panel.data();
}

void CHyperLinkEditor::resizeEvent(QResizeEvent *event) {
    QLineEdit::resizeEvent(event);
    QMargins margins = textMargins();
    margins.setRight(m_browseButton->width());
    setTextMargins(margins);
    m_browseButton->setGeometry(width() - m_browseButton->width() - 1, 0, m_browseButton->width(), height());
    if (m_browseButton->isHidden())
        m_browseButton->show();
}

void CHyperLinkEditor::setEditorData(const QVariant &value) {
    // QLineEdit deletes a completer it owns when it is replaced: the own one is taken out of its
    // hands first and goes once the current event is done (a completer's signal may be running).
    if (QCompleter *old = completer()) {
        if (old->parent() == this) {
            old->setParent(nullptr);
            old->deleteLater();
        }
        setCompleter(nullptr);
    }
    m_document = nullptr;
    dropCell();
    if (!holdsEditorData<CHyperLinkEditData>(value)) {
        setText(value.toString());
        return;
    }
    const CHyperLinkEditData data = value.value<CHyperLinkEditData>();
    setText(data.text);
    m_document = data.document;
    if (m_document) {
        if (CRecentlyUsedLinksModel *links = collectRecentLinks(
                m_document, RecentEmailLinks | RecentWebLinks | RecentDocumentLinks, this)) {
            auto *completer = new QCompleter(links, this);
            links->setParent(completer);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            setCompleter(completer);
        }
    }
    followCell(this, data.model, data.row, data.column, [this] { onModelDataChanged(); });
}

void CHyperLinkEditor::onModelDataChanged() {
    applyCellLook(this);
}

bool CHyperLinkEditor::keepsFocusWithin(const QWidget *widget) const {
    if (!m_panel || !m_panel->isVisible() || !widget)
        return false;
    return widget == this || widget == m_panel || m_panel->isAncestorOf(widget);
}

void CHyperLinkEditor::onBrowse(bool checked) {
    setFocus();
    activateWindow();
    if (!checked) {
        hideBrowsePopup();
        return;
    }
    if (m_panel)
        return;
    m_panel = new CHyperLinkEditPanel(m_document, text(), parentWidget());
    m_panel->setWindowFlags(m_panel->windowFlags() | Qt::SplashScreen);
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_panel->setFrameShadow(QFrame::Sunken);
    m_panel->setBackgroundRole(QPalette::Window);
    m_panel->setAddressEdit(this);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        auto *shortcut = new QShortcut(QKeySequence(key), m_panel);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, &CHyperLinkEditor::hideBrowsePopup);
    }
    placeBrowsePanel();
    m_panel->show();
}

void CHyperLinkEditor::hideBrowsePopup() {
    if (m_panel) {
        CHyperLinkEditPanel *panel = m_panel;
        m_panel = nullptr;
        panel->hide();
        panel->deleteLater();
    }
    if (m_browseButton->isChecked())
        m_browseButton->setChecked(false);
}

void CHyperLinkEditor::placeBrowsePanel() {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QPoint below = mapToGlobal(rtl ? rect().bottomRight() : rect().bottomLeft());
    const QPoint above = mapToGlobal(rtl ? rect().topRight() : rect().topLeft());
    QScreen *screen = QGuiApplication::screenAt(below);
    if (!screen)
        screen = this->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    m_panel->move(browsePanelPosition(below, above, m_panel->sizeHint(), area, rtl));
}

QPoint browsePanelPosition(const QPoint &below, const QPoint &above, const QSize &size, const QRect &screen,
                           bool rightToLeft) {
    int x;
    if (!rightToLeft) {
        x = below.x();
        if (x + size.width() > screen.right())
            x = screen.right() - size.width();
        x = std::max(x, screen.left());
    } else {
        x = below.x() - size.width();
        if (x < screen.left())
            x = screen.left();
        else if (below.x() > screen.right())
            x = std::min(below.x() - 2 * size.width(), screen.right() - size.width());
    }
    int y = below.y();
    if (y + size.height() > screen.bottom())
        y = above.y() - size.height();
    y = std::max(y, screen.top());
    if (y + size.height() > screen.bottom())
        y = screen.bottom() - size.height();
    return {x, y};
}
