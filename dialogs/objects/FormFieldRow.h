#pragma once
// One row of a form's fields laid out on its own, so that the fields of one row never widen the
// columns of another.

#include <initializer_list>

class QHBoxLayout;
class QWidget;

// The widgets left to right, a null entry standing for a space that takes what room is left; the
// widget `stretched` (when given) takes the rest of the row instead. The layout is named `name`.
QHBoxLayout *formFieldRow(const char *name, std::initializer_list<QWidget *> widgets, QWidget *stretched = nullptr);
