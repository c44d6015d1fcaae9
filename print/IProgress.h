#pragma once
// The callbacks through which a long print job learns of a cancel (ICancel) and reports its
// progress (IProgress). Implementations that show a window let Qt process pending events in step
// and setValue, so that their Cancel button can be pressed.

#include <QString>

struct ICancel {
    virtual ~ICancel() = default;
    // True once the user asked to stop.
    virtual bool wasCanceled() = 0;
};

struct IProgress : public ICancel {
    // Advances the value by one.
    virtual void step() = 0;
    // The job has count steps.
    virtual void setRange(int count) = 0;
    // Maximum minus minimum.
    virtual int range() = 0;
    virtual void setValue(int value) = 0;
    virtual int value() = 0;
    // Text of the bar with the placeholders of QProgressBar (%p, %v, %m); may be ignored.
    virtual void setFormat(const QString &format) = 0;
};
