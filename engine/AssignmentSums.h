#pragma once
// Sums of one assignment value over a list of assignments, in list order, from 0.0.

#include "model/IAssignment.h"

#include <QList>

template <class Getter>
double sumOverAssignments(const QList<IAssignment *> &assignments, Getter getter) {
    double sum = 0.0;
    for (const IAssignment *assignment : assignments)
        sum += (assignment->*getter)();
    return sum;
}
