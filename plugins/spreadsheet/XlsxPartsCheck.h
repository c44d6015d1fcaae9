#pragma once
// Reads back an .xlsx file just written and tells whether every part of it came out whole. The
// writer assembles the parts in temporary files whose writes it does not check: a full temporary
// folder or a file-size limit leaves parts cut short or empty inside a file that still opens as a
// zip. Every part must be complete XML, and worksheet N ("xl/worksheets/sheetN.xml") must hold
// the number of cells written to it, cellsBySheet[N - 1].
//   if (!xlsxPartsComplete(path, cells)) report(...);  // the file must not replace anything

#include <QString>

#include <vector>

bool xlsxPartsComplete(const QString &path, const std::vector<qint64> &cellsBySheet);
