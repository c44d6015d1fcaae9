#pragma once
// The text of a task field by field identifier: what every sheet, form, chart label and formula
// reads. Free functions over the model interfaces; they keep nothing between calls.
//
// Handled: the common fields 1-27, the task fields 4097-4148 and the project values
// 0x6000-0x6008 and 0x7000-0x7002; every other identifier gives an empty text. Missing objects
// (null task, null document, no project or configuration, links to unknown tasks) give empty
// texts, never errors.
//
// hideUnset  suppresses values that mean "nothing set": zero costs, negative durations, variances
//            and baseline values of a task without a baseline, negative lags.
// option     per-call option, never null: a bool true sums costs over the subtree and hides zero
//            numbers; a QString is the date-time format of dates. An invalid QVariant: none.
// raw        codes and plain numbers (seconds, unformatted cost) instead of display texts.

#include "fields/ColumnTypes.h"

#include <QString>
#include <QVariant>

class IFieldDocument;
class ITask;

QString taskFieldText(e_ColumnType field, ITask *task, IFieldDocument *document, bool hideUnset,
                      const QVariant *option, bool raw);

// The text of a project value 0x6000-0x6008 or 0x7000-0x7002; empty for any other identifier.
QString projectValueText(e_ColumnType field, IFieldDocument *document, bool hideUnset, const QVariant *option,
                         bool raw);
