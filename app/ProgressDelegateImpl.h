#pragma once
// plugin::ProgressDelegateImpl: the progress callback of an import or export over one progress
// window. The caller reports 0 to 100; the delegate maps that onto [offset, offset + span] of the
// window, so a run of two steps in one window lets each step report 0 to 100 of its own:
//   QProgressDialog window; window.setMaximum(400);
//   plugin::ProgressDelegateImpl progress(&window, 400);
//   progress.setSpan(100);                 // step one: 0..100 -> 0..100
//   ...; progress.setOffset(100); progress.setSpan(300);   // step two: 0..100 -> 100..400

#include "pluginhost/IProgressDelegate.h"

class QProgressDialog;

namespace plugin {

class ProgressDelegateImpl : public IProgressDelegate {
public:
    // Span and maximum both start at the window's maximum, the offset at 0.
    ProgressDelegateImpl(QProgressDialog *window, int maximum);

    // Clamps to 0..100, maps and limits to the maximum; the window is touched only on a change.
    void setValue(int percent) override;
    // The window's label (UTF-8 text); then pending events are served, user input excluded, so
    // nothing can close the document under the run.
    void setText(const CPluginString &text) override;
    bool wasCanceled() override;

    void setOffset(int offset) { m_offset = offset; }
    void setSpan(int span) { m_span = span; }

private:
    QProgressDialog *m_window;  // not owned
    int m_lastValue = 0;
    int m_span;
    int m_offset = 0;
    int m_maximum;
};

}  // namespace plugin
