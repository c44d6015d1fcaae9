/*
 * Turns counts of work done into thousandths of the whole for the current thread's sink. Sink
 * scopes and spans save the thread's state and put it back when they end, so they must end in the
 * reverse order of their start.
 */
#include "platform/ProgressReport.h"

#include <algorithm>
#include <exception>

namespace kvt::platform {

namespace {

struct ProgressState {
    IProgressSink *sink = nullptr;
    double from = 0;   // the current span in fractions of the whole
    double width = 1;
    int told = -1;     // the last value the sink heard
};

thread_local ProgressState progressState;

void tell(double fraction) {
    ProgressState &state = progressState;
    const int permille = int(std::clamp(state.from + state.width * fraction, 0.0, 1.0) * 1000);
    if (permille <= state.told)
        return;
    state.told = permille;
    state.sink->progressed(permille);
}

}  // namespace

CProgressSinkScope::CProgressSinkScope(IProgressSink *sink) {
    ProgressState &state = progressState;
    m_saved = {state.sink, state.from, state.width, state.told};
    // Starting told at -1 lets a first value of 0 through.
    state = ProgressState{sink, 0, 1, -1};
}

CProgressSinkScope::~CProgressSinkScope() {
    progressState = ProgressState{m_saved.sink, m_saved.from, m_saved.width, m_saved.told};
}

CProgressSpan::CProgressSpan(double from, double to) : m_exceptions(std::uncaught_exceptions()) {
    ProgressState &state = progressState;
    m_from = state.from;
    m_width = state.width;
    state.from = m_from + m_width * std::clamp(from, 0.0, 1.0);
    // Inside a span covering 0.5 to 1, a span of 0.5 to 1 starts at 0.75 with width 0.25. Reversed
    // bounds give width zero.
    state.width = m_width * std::max(0.0, std::clamp(to, 0.0, 1.0) - std::clamp(from, 0.0, 1.0));
}

CProgressSpan::~CProgressSpan() {
    ProgressState &state = progressState;
    // Comparing counts lets a span begun during unwinding still report its end.
    if (state.sink && std::uncaught_exceptions() == m_exceptions)
        tell(1);
    state.from = m_from;
    state.width = m_width;
}

bool progressWanted() { return progressState.sink != nullptr; }

void reportProgress(std::int64_t done, std::int64_t total) {
    if (!progressState.sink || total <= 0)
        return;
    tell(double(std::clamp<std::int64_t>(done, 0, total)) / double(total));
}

}  // namespace kvt::platform
