#pragma once
// The day a dated window opens at: today while the plan runs (or without a plan), else the
// plan's first day, so that a plan of another year does not open on months it never touches.

#include <QDate>

class IProject;

QDate planOpeningDay(const IProject *project, const QDate &today);
