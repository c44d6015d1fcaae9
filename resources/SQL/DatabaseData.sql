-- Initial rows of a new document: the calendars with their weeks, days and shifts, the project,
-- the project summary task and the placeholder resource "Unassigned".

INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (1, 'NULL', 'Standard');
INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (2, 1, 'Unassigned');
INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (4, 'NULL', '24Hours');
INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (5, 'NULL', 'NightShift');

INSERT INTO Projects (Calendar_ID) VALUES (1);

INSERT INTO Work_Weeks (ID, Calendar_ID) VALUES (1, 1);
INSERT INTO Work_Weeks (ID, Calendar_ID) VALUES (2, 2);
INSERT INTO Work_Weeks (ID, Calendar_ID) VALUES (4, 4);
INSERT INTO Work_Weeks (ID, Calendar_ID) VALUES (5, 5);

INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (1, 1, 0, 1);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (2, 1, 0, 2);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (3, 1, 0, 3);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (4, 1, 0, 4);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (5, 1, 0, 5);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (6, 1, 0, 6);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (7, 1, 0, 7);

INSERT INTO Day_Calendars (Work_Week_ID, Use_Base, Day_Number) VALUES (2, 1, 1);
INSERT INTO Day_Calendars (Work_Week_ID, Use_Base, Day_Number) VALUES (2, 1, 2);
INSERT INTO Day_Calendars (Work_Week_ID, Use_Base, Day_Number) VALUES (2, 1, 3);
INSERT INTO Day_Calendars (Work_Week_ID, Use_Base, Day_Number) VALUES (2, 1, 4);
INSERT INTO Day_Calendars (Work_Week_ID, Use_Base, Day_Number) VALUES (2, 1, 5);
INSERT INTO Day_Calendars (Work_Week_ID, Use_Base, Day_Number) VALUES (2, 1, 6);
INSERT INTO Day_Calendars (Work_Week_ID, Use_Base, Day_Number) VALUES (2, 1, 7);

INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (22, 4, 0, 1);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (23, 4, 0, 2);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (24, 4, 0, 3);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (25, 4, 0, 4);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (26, 4, 0, 5);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (27, 4, 0, 6);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (28, 4, 0, 7);

INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (29, 5, 0, 1);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (30, 5, 0, 2);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (31, 5, 0, 3);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (32, 5, 0, 4);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (33, 5, 0, 5);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (34, 5, 0, 6);
INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (35, 5, 0, 7);

INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (1, '14:00:00', '18:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (1, '09:00:00', '13:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (2, '14:00:00', '18:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (2, '09:00:00', '13:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (3, '14:00:00', '18:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (3, '09:00:00', '13:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (4, '14:00:00', '18:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (4, '09:00:00', '13:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (5, '14:00:00', '18:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (5, '09:00:00', '13:00:00');

INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (22, '00:00:00', '00:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (23, '00:00:00', '00:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (24, '00:00:00', '00:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (25, '00:00:00', '00:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (26, '00:00:00', '00:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (27, '00:00:00', '00:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (28, '00:00:00', '00:00:00');

INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (29, '23:00:00', '00:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (30, '23:00:00', '00:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (30, '04:00:00', '08:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (30, '00:00:00', '03:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (31, '23:00:00', '00:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (31, '04:00:00', '08:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (31, '00:00:00', '03:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (32, '23:00:00', '00:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (32, '04:00:00', '08:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (32, '00:00:00', '03:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (33, '23:00:00', '00:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (33, '04:00:00', '08:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (33, '00:00:00', '03:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (34, '04:00:00', '08:00:00');
INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (34, '00:00:00', '03:00:00');

INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Task_Notes, Task_Type, Constraint_Type, Constraint_Date, Priority, Estimated_Flag, Milestone_Flag)
	VALUES (1, NULL, 0, 'Summary', '', 1, 2, NULL, 500, 'False', 'False');
INSERT INTO Tasks_Attributes (Task_ID, Expanded_Flag) VALUES (1, 'True');

INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Initials, Resource_MaterialLabel, Resource_Group, Resource_Code, Resource_Notes, Resource_Hyperlink, Resource_Address, Resource_SubAddress, Resource_Type, Resource_Accrue_Type, Max_Units, Calendar_ID)
	VALUES (1, 0, 'Unassigned', '', NULL, '', '', '', NULL, NULL, NULL, 1, 3, 0, 2);
INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) VALUES (1, 1, 'Unassigned', 'True');
INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units, Assignment_Notes) VALUES (1, 1, 1, 1, 100, '');
