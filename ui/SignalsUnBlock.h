#pragma once
// CSignalsUnBlock: unblocks an object's signals when the guard goes, if they are still blocked. It
// does not block them itself: the caller blocks before a batch of edits and the guard makes sure
// no path out of the batch leaves the object silent. The object is watched, not owned: a guard
// over an object that died meanwhile does nothing.

#include <QObject>
#include <QPointer>

class CSignalsUnBlock {
public:
    explicit CSignalsUnBlock(QObject *object) : m_object(object) {}
    virtual ~CSignalsUnBlock() { unblock(); }
    CSignalsUnBlock(const CSignalsUnBlock &) = delete;
    CSignalsUnBlock &operator=(const CSignalsUnBlock &) = delete;

    QObject *object() const { return m_object.data(); }

protected:
    void unblock() {
        if (m_object && m_object->signalsBlocked())
            m_object->blockSignals(false);
    }

private:
    QPointer<QObject> m_object;  // null when none was given or it died
};
