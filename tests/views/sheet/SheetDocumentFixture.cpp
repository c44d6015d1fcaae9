#include "SheetDocumentFixture.h"

#include "storage/ComObject.h"
#include "storage/ISqlStorage.h"

#include <QTemporaryDir>

#include <map>

namespace kvt::test {

const char *const kSheetPlanSql = R"SQL(
INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Task_Notes, Task_Hyperlink, Task_Type, Constraint_Type,
                   Priority, Estimated_Flag, Milestone_Flag, Fixed_Cost) VALUES
  (2, 1, 1, 'Design', 'Check <b>specs</b> & rules', 'http://example.com/?a=1&b=2', 1, 1, 700, 'false', 'false', 0),
  (3, 1, 2, 'Build', NULL, NULL, 1, 1, 500, 'false', 'false', 0),
  (4, 3, 3, 'Wall', NULL, NULL, 1, 1, 300, 'false', 'false', 0),
  (5, 3, 4, 'Roof', NULL, NULL, 1, 1, 500, 'false', 'true', 0),
  (6, 1, 5, 'Task 5', NULL, NULL, 1, 1, 505, 'false', 'false', 0),
  (7, 1, 6, 'Task 6', NULL, NULL, 1, 1, 506, 'false', 'false', 0),
  (8, 1, 7, 'Task 7', NULL, NULL, 1, 1, 507, 'false', 'false', 0),
  (9, 1, 8, 'Task 8', NULL, NULL, 1, 1, 508, 'false', 'false', 0),
  (10, 1, 9, 'Task 9', NULL, NULL, 1, 1, 509, 'false', 'false', 0),
  (12, 1, 11, 'Task 11', NULL, NULL, 1, 1, 511, 'false', 'false', 0),
  (13, 1, 12, 'Task 12', NULL, NULL, 1, 1, 512, 'false', 'false', 0);
INSERT INTO Tasks_Attributes (Task_ID, Expanded_Flag, Rollup_Flag) VALUES
  (2, 'true', 'false'), (3, 'true', 'false'), (4, 'true', 'false'), (5, 'true', 'false'), (6, 'true', 'false'),
  (7, 'true', 'false'), (8, 'true', 'false'), (9, 'true', 'false'), (10, 'true', 'false'), (12, 'true', 'false'),
  (13, 'true', 'false');
INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (20, 1, NULL);
INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Type, Max_Units, Calendar_ID) VALUES
  (2, 1, 'Ann', 1, 100, 20);
INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) VALUES (20, 2, 'A', 'true');
INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units) VALUES
  (102, 2, 1, 1, 100), (104, 4, 2, 20, 100), (105, 5, 1, 1, 100), (106, 6, 1, 1, 100), (107, 7, 1, 1, 100),
  (108, 8, 1, 1, 100), (109, 9, 1, 1, 100), (110, 10, 1, 1, 100), (112, 12, 1, 1, 100), (113, 13, 1, 1, 100);
INSERT INTO Time_Phased (Assignment_ID, Time_Type, Duration, Load, Load_Units) VALUES
  (102, 2, 28800, 28800, 1), (104, 2, 57600, 57600, 1), (105, 2, 0, 0, 1), (106, 2, 86400, 86400, 1),
  (107, 2, 28800, 28800, 1), (108, 2, 57600, 57600, 1), (109, 2, 86400, 86400, 1), (110, 2, 28800, 28800, 1),
  (112, 2, 86400, 86400, 1), (113, 2, 28800, 28800, 1);
)SQL";

QString largePlanSql(int tasks) {
    return QStringLiteral(R"SQL(
WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1)
INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Task_Notes, Task_Type, Constraint_Type, Priority,
                   Estimated_Flag, Milestone_Flag, Fixed_Cost)
  SELECT n + 1, 1, n, 'Task ' || n, CASE WHEN n % 5 = 0 THEN 'Note ' || n ELSE NULL END, 1, 1, 500 + n % 7,
         'false', CASE WHEN n % 10 = 0 THEN 'true' ELSE 'false' END, 0 FROM seq;
WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1)
INSERT INTO Tasks_Attributes (Task_ID, Expanded_Flag, Rollup_Flag) SELECT n + 1, 'true', 'false' FROM seq;
WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1)
INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units) SELECT n + 1, n + 1, 1, 1, 100 FROM seq;
WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1)
INSERT INTO Time_Phased (Assignment_ID, Time_Type, Duration, Load, Load_Units)
  SELECT n + 1, 2, CASE WHEN n % 10 = 0 THEN 0 ELSE (n % 7 + 1) * 28800 END,
         CASE WHEN n % 10 = 0 THEN 0 ELSE (n % 7 + 1) * 28800 END, 1 FROM seq;
)SQL")
        .arg(tasks);
}

std::shared_ptr<CBaseDocument> sheetDocumentFromSql(const QString &path, const QString &sql) {
    if (!sql.isEmpty()) {
        auto document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
        document->GetStorage()->ExecuteScript(sql);
        document->Save(path);
    }
    auto document = CHeapComObject<CBaseDocument>::Create();
    document->Initialize();
    document->Open(path);
    return document;
}

CTestCallDispatcher::CTestCallDispatcher() { setDelayedCallDispatcher(this); }

CTestCallDispatcher::~CTestCallDispatcher() { setDelayedCallDispatcher(nullptr); }

void CTestCallDispatcher::functionDispatcher(DelayedFunctionType function) {
    if (function)
        function();
}

CBaseDocument &sharedLargePlan(int tasks) {
    static QTemporaryDir dir;
    static std::map<int, std::shared_ptr<CBaseDocument>> documents;
    auto &document = documents[tasks];
    if (!document)
        document = sheetDocumentFromSql(dir.filePath(QStringLiteral("plan%1.kvt").arg(tasks)), largePlanSql(tasks));
    return *document;
}

}  // namespace kvt::test
