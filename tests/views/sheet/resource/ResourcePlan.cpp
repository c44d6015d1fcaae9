#include "ResourcePlan.h"

namespace kvt::test {

const char *const kResourcePlanSql = R"SQL(
INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Task_Type, Constraint_Type, Priority, Estimated_Flag,
                   Milestone_Flag, Fixed_Cost) VALUES
  (2, 1, 1, 'Pour', 1, 1, 500, 'false', 'false', 0),
  (3, 1, 2, 'Mix', 1, 1, 500, 'false', 'false', 0),
  (4, 1, 3, 'Plan', 1, 1, 500, 'false', 'false', 0);
INSERT INTO Tasks_Attributes (Task_ID, Expanded_Flag, Rollup_Flag) VALUES
  (2, 'true', 'false'), (3, 'true', 'false'), (4, 'true', 'false');
INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES
  (20, 1, NULL), (21, 1, NULL), (22, 1, NULL), (23, 1, NULL), (24, 1, NULL);
INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_MaterialLabel, Resource_Group, Resource_Notes,
                       Resource_Hyperlink, Resource_Type, Max_Units, Calendar_ID, External_ID, External_Path) VALUES
  (2, 1, 'Ann', NULL, 'B', 'Lead <b>x</b> & co', NULL, 1, 100, 20, NULL, NULL),
  (3, 2, 'Bob', NULL, 'A', NULL, NULL, 1, 100, 21, NULL, NULL),
  (4, 3, 'Cement', 'kg', 'A', NULL, NULL, 2, 100, 22, NULL, NULL),
  (5, 4, 'Dan', NULL, 'C', NULL, 'http://example.com/dan', 1, 50, 23, 7, 'pool.kvt'),
  (6, 5, 'Eve', NULL, 'A', NULL, NULL, 1, 100, 24, 0, 'pool.kvt');
INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) VALUES
  (20, 2, 'A', 'true'), (21, 3, 'A', 'true'), (22, 4, 'A', 'true'), (23, 5, 'A', 'true'), (24, 6, 'A', 'true');
INSERT INTO Resource_Rates (Group_ID, Standard_Rate, Overtime_Rate, Cost_Per_Use) VALUES
  (20, 20, 30, 5), (21, 10, 50, 0), (22, 4, 0, 1), (23, 15, 20, 2), (24, 12, 40, 3);
INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units) VALUES
  (102, 2, 4, 22, 250), (103, 3, 4, 22, 250), (104, 4, 5, 23, 100);
INSERT INTO Time_Phased (Assignment_ID, Time_Type, Duration, Load, Load_Units) VALUES
  (102, 2, 57600, 57600, 1), (103, 2, 14400, 14400, 1), (104, 2, 28800, 28800, 1);
)SQL";

QString manyResourcesSql(int resources) {
    return QStringLiteral(R"SQL(
WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1)
INSERT INTO Calendars (ID, Base_Calendar_ID, Name) SELECT 100 + n, 1, NULL FROM seq;
WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1)
INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Type, Max_Units, Calendar_ID)
  SELECT n + 1, n, 'R' || n, 1, 100, 100 + n FROM seq;
WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1)
INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag)
  SELECT n + 1, n + 1, 'A', 'true' FROM seq;
)SQL")
        .arg(resources);
}

}  // namespace kvt::test
