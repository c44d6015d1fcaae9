#pragma once
// What a plan holds that the workbook's four sheets cannot carry, named before it is exported:
// working time other than the project calendar, split tasks, link lags, task constraints and
// recorded progress. Each entry is one translated line; an empty list means the workbook carries
// the plan as the import reads it back.

#include <QStringList>

class CXmlNode;

// The losses of exporting the project XML tree (its "Project" element anywhere below the root).
QStringList workbookLosses(CXmlNode &tree);
