#include "ui/LongStepProgress.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <utility>

CLongStepProgress::CLongStepProgress(QWidget *window, const QString &text, std::int64_t size, std::int64_t longFrom) {
    if (size < s_longFrom.value_or(longFrom))
        return;
    m_dialog = std::make_unique<QDialog>(window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_dialog->setObjectName(QLatin1String(kDialogName));
    m_dialog->setWindowTitle(QCoreApplication::applicationName());
    m_dialog->setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(m_dialog.get());
    auto *label = new QLabel(text, m_dialog.get());
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    m_bar = new QProgressBar(m_dialog.get());
    m_bar->setObjectName(QLatin1String(kBarName));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setMinimumWidth(300);
    layout->addWidget(m_bar);
    // Laid out, sized and placed over the window before the window system hears of the dialog: a
    // window made from an unsized dialog would come up at the corner of the screen, 100 by 30, and
    // stay so while the step holds the thread.
    m_dialog->adjustSize();
    if (window)
        m_dialog->move(window->window()->frameGeometry().center() - m_dialog->rect().center());
    m_dialog->show();
    // The dialog is shown and painted now, before the step holds the thread: the window system
    // shows it when it gets to it, later on a busy machine, so the events that show it are served
    // until it is (for at most kShowWait). What the user types or clicks meanwhile waits for the
    // step's end.
    QElapsedTimer waiting;
    waiting.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const QWindow *shown = m_dialog->windowHandle();
        if ((shown && shown->isExposed()) || waiting.elapsed() >= kShowWait)
            break;
        QThread::msleep(5);
    }
    m_dialog->repaint();
    m_sincePaint.start();
    m_listening.emplace(this);
}

CLongStepProgress::~CLongStepProgress() {
    m_listening.reset();
    m_dialog.reset();
}

int CLongStepProgress::setPaintInterval(int milliseconds) { return std::exchange(s_paintInterval, milliseconds); }

std::optional<std::int64_t> CLongStepProgress::setLongFrom(std::optional<std::int64_t> size) {
    return std::exchange(s_longFrom, size);
}

void CLongStepProgress::progressed(int permille) {
    const int percent = permille / 10;
    if (!m_bar || percent <= m_bar->value() || m_sincePaint.elapsed() < s_paintInterval)
        return;
    // The dialog paints its new value at once, without the event loop: all of it, so that what the
    // window system dropped meanwhile is drawn again too.
    m_bar->setValue(percent);
    m_dialog->repaint();
    m_sincePaint.start();
}
