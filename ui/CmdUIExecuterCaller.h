#pragma once
// CCmdUIExecuterCaller: the relay of one registered command. Its signals are connected to the
// receiver's slots; calling a bool signal answers what the connected slot returned, and false
// when no slot is connected (or its receiver is gone).

#include <QObject>
#include <QVariant>

class CCmdUIExecuterCaller : public QObject {
    Q_OBJECT

public:
    CCmdUIExecuterCaller() = default;

signals:
    bool isAcceptable();
    bool isChecked();
    void execute(const QVariant &value);
};
