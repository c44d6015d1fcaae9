#pragma once
// The plan of the resource sheet tests: five resources and three tasks, saved as .kvt and opened
// again.
//   1 "Ann"    work, group "B", rates 20/30/5, notes with markup
//   2 "Bob"    work, group "A", rates 10/50/0
//   3 "Cement" material "kg", group "A", rates 4/0/1; 250 on "Pour" (16 h) and on "Mix" (4 h)
//   4 "Dan"    work, max units 50, group "C", pool resource (path and external ID), hyperlink;
//              100 % on "Plan" (8 h): over-allocated
//   5 "Eve"    work, group "A", an external path but external ID 0 (no pool resource)

#include "SheetDocumentFixture.h"

namespace kvt::test {

extern const char *const kResourcePlanSql;

// A plan of n work resources "R1".."Rn" and no tasks.
QString manyResourcesSql(int resources);

}  // namespace kvt::test
