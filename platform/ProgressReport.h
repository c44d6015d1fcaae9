#pragma once
// How far a long step (reading a large document, scheduling it) has come, told to whoever shows
// it. The code doing the work reports counts of a total with reportProgress(); a CProgressSpan
// maps the reports made while it lives onto a part of the enclosing span, so a reader does not
// need to know what runs before or after it. The one receiving the whole, installed with a
// CProgressSinkScope, hears it in thousandths, only when the value grows. Without a sink a report
// costs a test. The reports and the sink belong to the thread that installed it.

#include <cstdint>

namespace kvt::platform {

class IProgressSink {
public:
    virtual ~IProgressSink() = default;
    // The whole is done to permille thousandths (0..1000), more than last told.
    virtual void progressed(int permille) = 0;
};

// Installs sink for the thread while it lives; the one before comes back afterwards.
class CProgressSinkScope {
public:
    explicit CProgressSinkScope(IProgressSink *sink);
    ~CProgressSinkScope();
    CProgressSinkScope(const CProgressSinkScope &) = delete;
    CProgressSinkScope &operator=(const CProgressSinkScope &) = delete;

private:
    struct Saved {
        IProgressSink *sink;
        double from, width;
        int told;
    } m_saved;
};

// The reports made while it lives cover from..to (fractions 0..1) of the enclosing span. Its end
// reports the span done, unless an exception ends it.
class CProgressSpan {
public:
    CProgressSpan(double from, double to);
    ~CProgressSpan();
    CProgressSpan(const CProgressSpan &) = delete;
    CProgressSpan &operator=(const CProgressSpan &) = delete;

private:
    double m_from, m_width;  // the enclosing span's
    int m_exceptions;         // exceptions in flight when it began
};

// Whether anybody listens: callers may skip counting when not.
bool progressWanted();
// done of total of the current span (nothing when total is not positive).
void reportProgress(std::int64_t done, std::int64_t total);

}  // namespace kvt::platform
