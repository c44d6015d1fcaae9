#include "app/ProgressDelegateImpl.h"

#include "pluginhost/PluginText.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>

namespace plugin {

ProgressDelegateImpl::ProgressDelegateImpl(QProgressDialog *window, int maximum)
    : m_window(window), m_span(maximum), m_maximum(maximum) {}

void ProgressDelegateImpl::setValue(int percent) {
    const int p = std::clamp(percent, 0, 100);
    int value = static_cast<int>(p * m_span / 100.0 + m_offset);
    value = std::min(value, m_maximum);
    if (value == m_lastValue)
        return;
    m_window->setValue(value);
    m_lastValue = value;
}

void ProgressDelegateImpl::setText(const CPluginString &text) {
    m_window->setLabelText(fromPluginUtf8(text));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool ProgressDelegateImpl::wasCanceled() { return m_window->wasCanceled(); }

}  // namespace plugin
