#include "ui/MessageBox.h"
#include "ui/DelayedCall.h"
#include "ui/TitledWarningMessage.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStringListModel>
#include <QStyle>

#include <algorithm>

namespace {
std::shared_ptr<IMessageBoxSink> &currentMessageBoxSink() {
    static std::shared_ptr<IMessageBoxSink> sink = std::make_shared<CMessageBoxDialogSink>();
    return sink;
}

std::function<QIcon()> &iconProvider() {
    static std::function<QIcon()> provider;
    return provider;
}

// A text of more lines than this shows its first line as the box's text and the others in a
// scrolling list under it, as many rows high as this: the box fits any screen however long the
// text. (A label grows with its text, and the box with it, past the screen's bottom.)
constexpr qsizetype kListedLines = 12;
// Lines measured for the list's width: the widest of a long list lies among its first ones as
// well as anywhere, and measuring each of many thousands costs more than the box is worth.
constexpr qsizetype kMeasuredLines = 500;

// The list's lines, every row as wide as the widest: a list of rows of one size takes the first
// row's size for all of them, and its scroll bar would then stop short of a longer line.
class ListedLinesModel : public QStringListModel {
public:
    ListedLinesModel(const QStringList &lines, QSize rowSize, QObject *parent)
        : QStringListModel(lines, parent), m_rowSize(rowSize) {}

    QVariant data(const QModelIndex &index, int role) const override {
        if (role == Qt::SizeHintRole)
            return m_rowSize;
        return QStringListModel::data(index, role);
    }

private:
    QSize m_rowSize;  // of every row: the widest line's advance and one line's height
};

void listLinesAfterTheFirst(QMessageBox &box, const QStringList &lines) {
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    const int at = label && grid ? grid->indexOf(label) : -1;
    if (at < 0)
        return;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
    box.setText(lines.first());
    auto *list = new QListView(&box);
    list->setObjectName(QStringLiteral("messageLines"));
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (qsizetype line = 1; line < std::min(lines.size(), kMeasuredLines + 1); ++line)
        widest = std::max(widest, metrics.horizontalAdvance(lines[line]));
    // Past those, the line of the most characters is measured: no line is wider than the rows.
    qsizetype longest = -1;
    for (qsizetype line = kMeasuredLines + 1; line < lines.size(); ++line)
        if (longest < 0 || lines[line].size() > lines[longest].size())
            longest = line;
    if (longest >= 0)
        widest = std::max(widest, metrics.horizontalAdvance(lines[longest]) + 4 * metrics.averageCharWidth());
    const int margin = 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 2;
    list->setModel(new ListedLinesModel(lines.mid(1), QSize(widest + margin, metrics.height() + 2), list));
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    const int frame = 2 * list->frameWidth();
    const int rows = int(std::min(kListedLines, lines.size() - 1));
    const int rowHeight = std::max(list->sizeHintForRow(0), metrics.height());
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setFixedHeight(std::min(rows * rowHeight + frame + scrollBar, room.height() / 3));
    // As wide as the widest line, up to three quarters of the screen and the width the box keeps
    // to (its own rule: the screen's width less 480, at most 1000, or the whole width of a screen
    // up to 1024 wide); a wider line scrolls. A list wider than the box would be cut at its edge,
    // its scroll bar with it.
    const int wanted =
        std::min(widest + margin + frame + scrollBar + 2 * metrics.averageCharWidth(), room.width() * 3 / 4);
    list->setMinimumWidth(wanted);
    grid->addWidget(list, row + rowSpan, column, 1, columnSpan);
    const int boxLimit = room.width() <= 1024 ? room.width() : std::min(room.width() - 480, 1000);
    grid->invalidate();
    const int excess = grid->totalMinimumSize().width() - boxLimit;
    if (excess > 0)
        list->setMinimumWidth(std::max(wanted - excess, 16 * metrics.averageCharWidth()));
}
}  // namespace

std::unique_ptr<QMessageBox> createMessageBox(const CMessageBoxRequest &request) {
    const QString title = request.title.isEmpty() ? QCoreApplication::applicationName() : request.title;
    auto box = std::make_unique<QMessageBox>(request.icon, title, request.text, request.buttons, nullptr,
                                             Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box->setWindowIcon(messageBoxWindowIcon());
    // Plain text: a message may carry a file name or a database text the user typed.
    box->setTextFormat(Qt::PlainText);
    box->setDetailedText(request.detailedText);
    box->setDefaultButton(request.defaultButton);
    // Return answers the box: the details button never becomes the default, and the default
    // button has the focus.
    const QList<QAbstractButton *> answers = box->buttons();
    for (QPushButton *button : box->findChildren<QPushButton *>())
        if (!answers.contains(button))
            button->setAutoDefault(false);
    box->setWindowFlags(box->windowFlags() | Qt::WindowStaysOnTopHint);
    if (const QStringList lines = request.text.split(u'\n'); lines.size() > kListedLines + 1)
        listLinesAfterTheFirst(*box, lines);
    if (QPushButton *button = box->defaultButton())
        button->setFocus();
    return box;
}

int CMessageBoxDialogSink::exec(const CMessageBoxRequest &request) {
    const std::unique_ptr<QMessageBox> box = createMessageBox(request);
    return box->exec();
}

std::shared_ptr<IMessageBoxSink> setMessageBoxSink(std::shared_ptr<IMessageBoxSink> sink) {
    if (!sink)
        sink = std::make_shared<CMessageBoxDialogSink>();
    std::swap(currentMessageBoxSink(), sink);
    return sink;
}

void setMessageBoxIconProvider(std::function<QIcon()> provider) {
    iconProvider() = std::move(provider);
}

QIcon messageBoxWindowIcon() {
    QIcon icon;
    if (iconProvider())
        icon = iconProvider()();
    if (icon.isNull())
        icon = QIcon(QStringLiteral(":/GUI/Icons/WindowIcon16.PNG"));
    return icon;
}

int execMessageBox(const QString &text, const QString &detailedText, QMessageBox::Icon icon,
                   QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    if (text.isEmpty())
        return 0;
    // Keep the sink alive while its box runs, even when the box replaces the sink.
    const std::shared_ptr<IMessageBoxSink> sink = currentMessageBoxSink();
    return sink->exec(CMessageBoxRequest{text, detailedText, icon, buttons, defaultButton});
}

int showMessageBox(const QString &text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                   QMessageBox::StandardButton defaultButton) {
    return execMessageBox(text, QString(), icon, buttons, defaultButton);
}

int showQuestionMessage(const QString &text, QMessageBox::StandardButtons buttons,
                        QMessageBox::StandardButton defaultButton) {
    return execMessageBox(text, QString(), QMessageBox::Question, buttons, defaultButton);
}

int showTitledQuestionMessage(const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
                              QMessageBox::StandardButton defaultButton) {
    if (text.isEmpty())
        return 0;
    const std::shared_ptr<IMessageBoxSink> sink = currentMessageBoxSink();
    return sink->exec(CMessageBoxRequest{text, QString(), QMessageBox::Question, buttons, defaultButton, title});
}

void showInformationMessage(const QString &text) {
    execMessageBox(text, QString(), QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
}

void showWarningMessage(const QString &text) {
    execMessageBox(text, QString(), QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
}

void postWarningMessage(const QString &text) {
    if (text.isEmpty())
        return;
    if (!postDelayedCall([text] { showWarningMessage(text); }))
        showWarningMessage(text);
}

void showTitledWarningMessage(const QString &title, const QString &text) {
    if (text.isEmpty())
        return;
    const std::shared_ptr<IMessageBoxSink> sink = currentMessageBoxSink();
    sink->exec(CMessageBoxRequest{text, QString(), QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, title});
}

void showCriticalMessage(const QString &text) {
    execMessageBox(text, QString(), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
}

int showCriticalMessageWithDetails(const QString &text, const QString &detailedText) {
    return execMessageBox(text, detailedText, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
}

void showUnknownErrorMessage() {
    showCriticalMessage(QCoreApplication::translate("", "Unknown error"));
}
