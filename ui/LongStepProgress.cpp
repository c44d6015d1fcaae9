#include "ui/LongStepProgress.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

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
    m_dialog->show();
    // The dialog is shown and painted now, before the step holds the thread; what the user types
    // or clicks meanwhile waits for the step's end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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
    // The bar paints its new value at once, without the event loop.
    m_bar->setValue(percent);
    m_sincePaint.start();
}
