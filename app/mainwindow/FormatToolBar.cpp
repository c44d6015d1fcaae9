#include "app/mainwindow/FormatToolBar.h"

#include "app/mainwindow/ActionState.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/TableViewAttributesUndoAction.h"
#include "engine/IDocument.h"
#include "ui/ExceptionReport.h"
#include "views/framework/ITableInterfaces.h"
#include "views/sheet/table/BaseTableView.h"
#include "widgets/ColorPickerButton.h"

#include <QActionGroup>
#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>
#include <QUndoStack>

namespace {

// The horizontal alignment flags the tool bar knows, each with the vertical centre.
constexpr int kFormatAlignLeft = 0x01;
constexpr int kFormatAlignRight = 0x02;
constexpr int kFormatAlignCenter = 0x04;
constexpr int kFormatVCenter = 0x80;

// The tool bar's texts belong to the main window's translation context.
QString formatTr(const char *text) {
    return QCoreApplication::translate("CMainWindow", text);
}

bool formatCellCounts(const QModelIndex &cell) {
    return cell.row() >= 0 && cell.column() >= 0 && cell.model();
}

// An alignment value stored as an int (or as Qt's alignment flags), else nothing.
bool formatAlignmentOf(const QVariant &value, int *alignment) {
    if (value.typeId() == QMetaType::Int) {
        *alignment = value.toInt();
        return true;
    }
    if (value.metaType() == QMetaType::fromType<Qt::Alignment>()) {
        *alignment = int(value.value<Qt::Alignment>());
        return true;
    }
    return false;
}

// A colour value: a colour, a brush's colour or anything that converts to a valid colour.
bool formatColorOf(const QVariant &value, QColor *color) {
    if (!value.isValid())
        return false;
    if (value.typeId() == QMetaType::QColor) {
        *color = value.value<QColor>();
        return true;
    }
    if (value.typeId() == QMetaType::QBrush) {
        *color = value.value<QBrush>().color();
        return true;
    }
    if (!value.canConvert<QColor>())
        return false;
    const QColor converted = value.value<QColor>();
    if (!converted.isValid())
        return false;
    *color = converted;
    return true;
}

// The tool bar whose applier the table views use: the last one built.
CFormatToolBar *&formatApplierOwner() {
    static CFormatToolBar *owner = nullptr;
    return owner;
}

void formatSetButtonColor(CColorPickerButton *button, const QColor &color) {
    const QSignalBlocker blocker(button);
    button->setCurrentColor(color);
}

}  // namespace

CFormatToolBar::CFormatToolBar(CMainWindow *window) : QObject(window), m_window(window) {
    createControls();
    QPointer<CFormatToolBar> self(this);
    CBaseTableView::setFormatApplier([self](CBaseTableView &view, int role, const QVariant &value) {
        if (!self)
            return;
        IDocument *document = view.document();
        self->applyFromView(&view, document ? document->GetUndoStack() : nullptr, role, value);
    });
    formatApplierOwner() = this;
    qApp->installEventFilter(this);
}

CFormatToolBar::~CFormatToolBar() {
    if (formatApplierOwner() != this)
        return;
    formatApplierOwner() = nullptr;
    CBaseTableView::setFormatApplier({});
}

QFont CFormatToolBar::defaultCellFont() {
    QFont font(QStringLiteral("Tahoma"), 10);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

QIcon CFormatToolBar::renderLetterIcon(const QSize &size, const QFont &font, const QPalette &palette,
                                       const QString &text) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    if (!text.isEmpty()) {
        QPainter painter(&pixmap);
        painter.setFont(font);
        painter.setPen(palette.color(QPalette::Active, QPalette::Text));
        painter.drawText(pixmap.rect(), Qt::AlignCenter, text.left(1));
    }
    return QIcon(pixmap);
}

void CFormatToolBar::createControls() {
    CMainWindowUi &ui = m_window->ui();
    QToolBar *bar = ui.formatToolBar;
    if (!bar || m_alignmentGroup || m_fontComboBox || m_fontSizeComboBox)
        return;
    const QFont cellFont = defaultCellFont();
    for (QAction *action : {ui.action_Format_Bold_Font, ui.action_Format_ItalicFont, ui.action_Format_Underline_Font,
                            ui.action_Format_Strikeout_Font, ui.action_Format_Align_Left, ui.action_Format_Align_Center,
                            ui.action_Format_Align_Right})
        markBuilt(action);

    auto *container = new QWidget(m_window);
    auto *layout = new QHBoxLayout(container);
    m_fontComboBox = new QFontComboBox(container);
    m_fontComboBox->setObjectName(QStringLiteral("fontComboBox"));
    m_fontComboBox->setCurrentFont(cellFont);
    connect(m_fontComboBox, &QFontComboBox::currentFontChanged, this, &CFormatToolBar::on_CellFontChanged);
    m_fontComboBox->setEnabled(false);
    layout->addWidget(m_fontComboBox);

    m_fontSizeComboBox = new QComboBox(container);
    m_fontSizeComboBox->setObjectName(QStringLiteral("fontSizeComboBox"));
    m_fontSizeComboBox->setEditable(true);
    for (int size = 8; size <= 28; size += 2)
        m_fontSizeComboBox->addItem(QString::number(size), QVariant());
    m_fontSizeComboBox->setValidator(new QIntValidator(2, 64, m_fontSizeComboBox));
    connect(m_fontSizeComboBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { on_CellFontSizeChanged(m_fontSizeComboBox->itemText(index)); });
    m_fontSizeComboBox->setEnabled(false);
    setFontSizeText(cellFont.pointSize());
    layout->addWidget(m_fontSizeComboBox);

    QAction *bold = ui.action_Format_Bold_Font;
    layout->setContentsMargins(0, 0, container->style()->pixelMetric(QStyle::PM_LayoutRightMargin), 0);
    bar->insertWidget(bold, container);
    bar->insertSeparator(bold);

    m_alignmentGroup = new QActionGroup(m_window);
    m_alignmentGroup->setExclusive(true);
    for (QAction *action : {ui.action_Format_Align_Left, ui.action_Format_Align_Center, ui.action_Format_Align_Right}) {
        m_alignmentGroup->addAction(action);
        action->setEnabled(false);
    }
    connect(m_alignmentGroup, &QActionGroup::triggered, this, &CFormatToolBar::on_CellAlignChanged);
    ui.action_Format_Align_Left->setChecked(DefaultCellAlignment & kFormatAlignLeft);
    ui.action_Format_Align_Center->setChecked(DefaultCellAlignment & kFormatAlignCenter);
    ui.action_Format_Align_Right->setChecked(DefaultCellAlignment & kFormatAlignRight);

    m_attributeGroup = new QActionGroup(m_window);
    m_attributeGroup->setExclusive(false);
    const struct {
        QAction *action;
        QString letter;
        void (QFont::*set)(bool);
        bool (QFont::*has)() const;
    } attributes[] = {
        {ui.action_Format_Bold_Font, formatTr("B"), &QFont::setBold, &QFont::bold},
        {ui.action_Format_ItalicFont, formatTr("I"), &QFont::setItalic, &QFont::italic},
        {ui.action_Format_Underline_Font, formatTr("U"), &QFont::setUnderline, &QFont::underline},
        {ui.action_Format_Strikeout_Font, formatTr("S"), &QFont::setStrikeOut, &QFont::strikeOut},
    };
    for (const auto &attribute : attributes) {
        QFont letterFont = m_window->font();
        letterFont.setFamily(QStringLiteral("Tahoma"));
        letterFont.setPointSize(12);
        (letterFont.*attribute.set)(true);
        attribute.action->setIcon(renderLetterIcon(QSize(24, 24), letterFont, m_window->palette(), attribute.letter));
        m_attributeGroup->addAction(attribute.action);
        attribute.action->setEnabled(false);
        attribute.action->setChecked((cellFont.*attribute.has)());
    }
    connect(m_attributeGroup, &QActionGroup::triggered, this, &CFormatToolBar::on_CellFontAttrChanged);

    const QIcon more(QStringLiteral(":/GUI/Icons/colorize.png"));
    const QIcon automatic(QStringLiteral(":/GUI/Icons/color_swatch.png"));
    auto addColorButton = [&](int kind, const QString &name, void (CFormatToolBar::*apply)(const QColor &)) {
        auto *button = new CColorPickerButton(m_window, kind);
        button->setObjectName(name);
        button->setMoreButtonIcon(more);
        button->setAutoButtonIcon(automatic);
        bar->addWidget(button);
        // A colour chosen in the popup and a click on the button both apply.
        connect(button, &CColorPickerButton::colorChanged, this, apply);
        connect(button, &CColorPickerButton::clicked, this, apply);
        button->setEnabled(false);
        return button;
    };
    m_foregroundColorButton = addColorButton(CColorPickerButton::Foreground, QStringLiteral("foregroundColorButton"),
                                             &CFormatToolBar::setForeColorForTableSelection);
    m_backgroundColorButton = addColorButton(CColorPickerButton::Background, QStringLiteral("backgroundColorButton"),
                                             &CFormatToolBar::setBackColorForTableSelection);
}

void CFormatToolBar::setEnabledTableCellFormatActions(bool enabled) {
    CMainWindowUi &ui = m_window->ui();
    if (m_fontComboBox)
        m_fontComboBox->setEnabled(enabled);
    if (m_fontSizeComboBox)
        m_fontSizeComboBox->setEnabled(enabled);
    for (QAction *action : {ui.action_Format_Bold_Font, ui.action_Format_ItalicFont, ui.action_Format_Underline_Font,
                            ui.action_Format_Strikeout_Font, ui.action_Format_Align_Left, ui.action_Format_Align_Center,
                            ui.action_Format_Align_Right})
        enable(action, enabled);
    for (CColorPickerButton *button : {m_foregroundColorButton.data(), m_backgroundColorButton.data()})
        if (button)
            button->setEnabled(enabled);
}

// --- commands ----------------------------------------------------------------------------------------

QUndoStack *CFormatToolBar::activeUndoStack() const {
    CMdiChild *child = m_window->activeDocumentWindow();
    IDocument *document = child ? child->document() : nullptr;
    return document ? document->GetUndoStack() : nullptr;
}

void CFormatToolBar::pushFormatCommand(const QVariant &value, int role, const QString &text,
                                       void (CFormatToolBar::*refresh)(const QList<QModelIndex> &)) {
    pushFormatCommandTo(m_window->cellFormatTarget(), activeUndoStack(), value, role, text, refresh);
}

void CFormatToolBar::pushFormatCommandTo(ITableCellFormatSupport *support, QUndoStack *stack, const QVariant &value,
                                         int role, const QString &text,
                                         void (CFormatToolBar::*refresh)(const QList<QModelIndex> &)) {
    if (!stack || !support || !support->formatModel())
        return;
    const QList<QModelIndex> cells = support->selectedCells();
    if (cells.isEmpty())
        return;
    CMainWindow *window = m_window;
    // The controls follow the active table only: a change undone on another table leaves them.
    auto onChange = [this, window, support, refresh](const QList<QModelIndex> &selection) {
        if (window->cellFormatTarget() == support)
            (this->*refresh)(selection);
    };
    auto *command = new CTableViewAttributesUndoAction(support, cells, value, role, this, onChange);
    command->setText(text);
    stack->push(command);
}

void CFormatToolBar::applyFromView(ITableCellFormatSupport *support, QUndoStack *stack, int role,
                                   const QVariant &value) {
    switch (role) {
    case Qt::FontRole:
        pushFormatCommandTo(support, stack, value, role, formatTr("Format Font"), &CFormatToolBar::updateFontControls);
        break;
    case Qt::BackgroundRole:
        pushFormatCommandTo(support, stack, value, role, formatTr("Background Color"), &CFormatToolBar::updateColorControls);
        break;
    case Qt::ForegroundRole:
        pushFormatCommandTo(support, stack, value, role, formatTr("Foreground Color"), &CFormatToolBar::updateColorControls);
        break;
    default:
        break;
    }
}

void CFormatToolBar::setFontForTableSelection(const QFont &font, const QString &undoText) {
    runReportingExceptions([&] {
        if (!m_fontSizeComboBox)
            return;
        pushFormatCommand(font, Qt::FontRole, undoText.isEmpty() ? formatTr("Format Font") : undoText,
                          &CFormatToolBar::updateFontControls);
    });
}

void CFormatToolBar::applyFormatToolBarFont(const QFont &font, const QString &undoText) {
    runReportingExceptions([&] {
        if (!m_fontSizeComboBox || undoText.isEmpty())
            return;
        QFont copy = font;
        const int size = m_fontSizeComboBox->currentText().toInt();
        if (size > 0)
            copy.setPointSize(size);
        const CMainWindowUi &ui = m_window->ui();
        copy.setBold(ui.action_Format_Bold_Font->isChecked());
        copy.setItalic(ui.action_Format_ItalicFont->isChecked());
        copy.setUnderline(ui.action_Format_Underline_Font->isChecked());
        copy.setStrikeOut(ui.action_Format_Strikeout_Font->isChecked());
        setFontForTableSelection(copy, undoText);
    });
}

void CFormatToolBar::on_CellFontChanged(const QFont &font) { applyFormatToolBarFont(font, formatTr("Format Font")); }

void CFormatToolBar::on_CellFontSizeChanged(const QString &) {
    if (m_fontComboBox)
        applyFormatToolBarFont(m_fontComboBox->currentFont(), formatTr("Format Font"));
}

void CFormatToolBar::on_CellFontAttrChanged(QAction *action) {
    if (action && m_fontComboBox)
        applyFormatToolBarFont(m_fontComboBox->currentFont(), action->text());
}

void CFormatToolBar::on_CellAlignChanged(QAction *action) {
    runReportingExceptions([&] {
        if (!action)
            return;
        const CMainWindowUi &ui = m_window->ui();
        int flag = 0;
        QString text;
        if (action == ui.action_Format_Align_Left) {
            flag = kFormatAlignLeft;
            text = formatTr("Left Alignment");
        } else if (action == ui.action_Format_Align_Center) {
            flag = kFormatAlignCenter;
            text = formatTr("Center Alignment");
        } else if (action == ui.action_Format_Align_Right) {
            flag = kFormatAlignRight;
            text = formatTr("Right Alignment");
        } else {
            return;
        }
        pushFormatCommand(int(flag | kFormatVCenter), Qt::TextAlignmentRole, text,
                          &CFormatToolBar::updateAlignmentControls);
    });
}

void CFormatToolBar::setBackColorForTableSelection(const QColor &color) {
    runReportingExceptions([&] {
        if (color.isValid())
            pushFormatCommand(color, Qt::BackgroundRole, formatTr("Background Color"), &CFormatToolBar::updateColorControls);
    });
}

void CFormatToolBar::setForeColorForTableSelection(const QColor &color) {
    runReportingExceptions([&] {
        if (color.isValid())
            pushFormatCommand(color, Qt::ForegroundRole, formatTr("Foreground Color"), &CFormatToolBar::updateColorControls);
    });
}

// --- showing the selection -----------------------------------------------------------------------------

void CFormatToolBar::OnTableSelectionChanged() {
    runReportingExceptions([this] {
        ITableCellFormatSupport *support = m_window->cellFormatTarget();
        if (!support || !support->formatModel())
            return;
        const QList<QModelIndex> cells = support->selectedCells();
        updateFontControls(cells);
        updateAlignmentControls(cells);
        updateColorControls(cells);
    });
}

void CFormatToolBar::updateFontControls(const QList<QModelIndex> &cells) {
    if (!m_fontComboBox || !m_fontSizeComboBox)
        return;
    QList<QFont> fonts;
    if (m_window->cellFormatTarget()) {
        for (const QModelIndex &cell : cells) {
            if (!formatCellCounts(cell))
                continue;
            const QVariant value = cell.data(Qt::FontRole);
            if (value.typeId() == QMetaType::QFont && !fonts.contains(value.value<QFont>()))
                fonts.append(value.value<QFont>());
        }
    }
    const CMainWindowUi &ui = m_window->ui();
    QAction *const attributeActions[] = {ui.action_Format_Bold_Font, ui.action_Format_ItalicFont,
                                         ui.action_Format_Underline_Font, ui.action_Format_Strikeout_Font};
    const bool found = !fonts.isEmpty();
    if (found) {
        bool has[4] = {};
        bool oneFamily = true;
        bool oneSize = true;
        for (const QFont &font : std::as_const(fonts)) {
            has[0] = has[0] || font.bold();
            has[1] = has[1] || font.italic();
            has[2] = has[2] || font.underline();
            has[3] = has[3] || font.strikeOut();
            oneFamily = oneFamily && font.family() == fonts.first().family();
            oneSize = oneSize && font.pointSize() == fonts.first().pointSize();
        }
        for (int i = 0; i < 4; ++i)
            attributeActions[i]->setChecked(has[i]);
        {
            const QSignalBlocker blocker(m_fontComboBox);
            m_fontComboBox->setCurrentFont(QFont());
            if (oneFamily)
                m_fontComboBox->setCurrentFont(QFont(fonts.first().family()));
        }
        if (oneSize)
            setFontSizeText(fonts.first().pointSize());
    }
    m_fontComboBox->setEnabled(found);
    m_fontSizeComboBox->setEnabled(found);
    for (QAction *action : attributeActions)
        enable(action, found);
}

void CFormatToolBar::updateAlignmentControls(const QList<QModelIndex> &cells) {
    if (!m_alignmentGroup)
        return;
    int flags = 0;
    if (m_window->cellFormatTarget()) {
        for (const QModelIndex &cell : cells) {
            int alignment = 0;
            if (formatCellCounts(cell) && formatAlignmentOf(cell.data(Qt::TextAlignmentRole), &alignment))
                flags |= alignment & (kFormatAlignLeft | kFormatAlignRight | kFormatAlignCenter);
        }
    }
    const CMainWindowUi &ui = m_window->ui();
    if (flags) {
        const int count = ((flags & kFormatAlignLeft) ? 1 : 0) + ((flags & kFormatAlignRight) ? 1 : 0) +
                          ((flags & kFormatAlignCenter) ? 1 : 0);
        // Every flag is unchecked first, so that an exclusive group never holds two checks.
        m_alignmentGroup->setExclusive(false);
        for (QAction *action : m_alignmentGroup->actions())
            action->setChecked(false);
        ui.action_Format_Align_Left->setChecked(flags & kFormatAlignLeft);
        ui.action_Format_Align_Center->setChecked(flags & kFormatAlignCenter);
        ui.action_Format_Align_Right->setChecked(flags & kFormatAlignRight);
        m_alignmentGroup->setExclusive(count == 1);
    }
    for (QAction *action : m_alignmentGroup->actions())
        enable(action, flags != 0);
}

void CFormatToolBar::updateColorControls(const QList<QModelIndex> &cells) {
    if (!m_foregroundColorButton || !m_backgroundColorButton)
        return;
    ITableCellFormatSupport *support = m_window->cellFormatTarget();
    if (!support || !support->formatModel() || cells.isEmpty()) {
        m_foregroundColorButton->setEnabled(false);
        m_backgroundColorButton->setEnabled(false);
        return;
    }
    QColor background;
    QColor foreground;
    for (const QModelIndex &cell : cells) {
        if (background.isValid() && foreground.isValid())
            break;
        if (!formatCellCounts(cell))
            continue;
        QColor color;
        if (!background.isValid() && formatColorOf(cell.data(Qt::BackgroundRole), &color))
            background = color;
        if (!foreground.isValid() && formatColorOf(cell.data(Qt::ForegroundRole), &color))
            foreground = color;
    }
    const QPalette palette = QApplication::palette(m_window);
    formatSetButtonColor(m_backgroundColorButton, background.isValid() ? background : palette.color(QPalette::Window));
    formatSetButtonColor(m_foregroundColorButton, foreground.isValid() ? foreground : palette.color(QPalette::Text));
    m_foregroundColorButton->setEnabled(true);
    m_backgroundColorButton->setEnabled(true);
}

void CFormatToolBar::setFontSizeText(int pointSize) {
    if (!m_fontSizeComboBox)
        return;
    const QSignalBlocker blocker(m_fontSizeComboBox);
    const int item = m_fontSizeComboBox->findText(QString::number(pointSize), Qt::MatchExactly);
    if (item >= 0)
        m_fontSizeComboBox->setCurrentIndex(item);
    else
        m_fontSizeComboBox->setEditText(QString::number(pointSize));
}

bool CFormatToolBar::eventFilter(QObject *watched, QEvent *event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        runReportingExceptions([this] { applicationPaletteChanged(); });
    return QObject::eventFilter(watched, event);
}

void CFormatToolBar::applicationPaletteChanged() {
    if (!m_foregroundColorButton || !m_backgroundColorButton)
        return;
    // The window's palette may not follow the application's yet: the new colours are the
    // application's for the window.
    const QPalette palette = QApplication::palette(m_window);
    {
        const QSignalBlocker foreground(m_foregroundColorButton);
        const QSignalBlocker background(m_backgroundColorButton);
        // Making the new colours the defaults replaces the old palette's entries.
        m_backgroundColorButton->setAutoColor(palette.color(QPalette::Window));
        m_foregroundColorButton->setAutoColor(palette.color(QPalette::Text));
    }
    ITableCellFormatSupport *support = m_window->cellFormatTarget();
    if (support && support->formatModel()) {
        updateColorControls(support->selectedCells());
    } else {
        formatSetButtonColor(m_backgroundColorButton, palette.color(QPalette::Window));
        formatSetButtonColor(m_foregroundColorButton, palette.color(QPalette::Text));
    }
}
