-- Schema of a document database. The FOREIGN KEY clauses document the references; the triggers
-- after each table enforce them, since the database runs without foreign-key enforcement.

CREATE TABLE Calendars (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	Base_Calendar_ID integer,
	Name text DEFAULT NULL,
	FOREIGN KEY (Base_Calendar_ID) REFERENCES Calendars(ID)
);

CREATE TABLE Calendar_Exceptions (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	Calendar_ID integer NOT NULL,
	Name text NOT NULL,
	Time_Period_Start datetime NOT NULL,
	Time_Period_Finish datetime,
	Occurrences integer CHECK (Occurrences >= 0),
	Type integer NOT NULL CHECK (Type > 0 AND Type < 10),
	Period integer DEFAULT 1 CHECK (Period >= 0),
	Days_Of_Week smallint,
	Month_Item integer CHECK (Month_Item >= 0 AND Month_Item <= 9),
	Month_Position integer CHECK (Month_Position >= 0 AND Month_Position <= 4),
	Month_Month integer DEFAULT 1 CHECK (Month_Month >= 1 AND Month_Month <= 12),
	Month_Day integer DEFAULT 1 CHECK (Month_Day >= 1 AND Month_Day <= 31),
	FOREIGN KEY (Calendar_ID) REFERENCES Calendars(ID)
);

CREATE TRIGGER Calendar_Exceptions_bi_fk_Calendars BEFORE INSERT ON Calendar_Exceptions FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [Calendar_Exceptions -> Calendars].')
	WHERE (SELECT ID FROM Calendars WHERE ID = NEW.Calendar_ID) IS NULL;
END;
CREATE TRIGGER Calendar_Exceptions_bu_fk_Calendars BEFORE UPDATE OF Calendar_ID ON Calendar_Exceptions FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Calendar_Exceptions -> Calendars].')
	WHERE (SELECT ID FROM Calendars WHERE ID = NEW.Calendar_ID) IS NULL;
END;
CREATE TRIGGER Calendars_bd_fkr_Calendar_Exceptions BEFORE DELETE ON Calendars FOR EACH ROW
BEGIN
	DELETE FROM Calendar_Exceptions WHERE Calendar_ID = OLD.ID;
END;
CREATE TRIGGER Calendars_au_fkr_Calendar_Exceptions AFTER UPDATE OF ID ON Calendars FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Calendar_Exceptions -> Calendars].')
	WHERE (SELECT Calendar_ID FROM Calendar_Exceptions WHERE Calendar_ID = OLD.ID) IS NOT NULL;
END;

CREATE TABLE Work_Weeks (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	Calendar_ID integer NOT NULL,
	Name text,
	Time_Period_Start date,
	Time_Period_Finish date,
	FOREIGN KEY (Calendar_ID) REFERENCES Calendars(ID)
);

CREATE TRIGGER Work_Weeks_bi_fk_Calendars BEFORE INSERT ON Work_Weeks FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [Work_Weeks -> Calendars].')
	WHERE (SELECT ID FROM Calendars WHERE ID = NEW.Calendar_ID) IS NULL;
END;
CREATE TRIGGER Work_Weeks_bu_fk_Calendars BEFORE UPDATE OF Calendar_ID ON Work_Weeks FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Work_Weeks -> Calendars].')
	WHERE (SELECT ID FROM Calendars WHERE ID = NEW.Calendar_ID) IS NULL;
END;
CREATE TRIGGER Calendars_bd_fkr_Work_Weeks BEFORE DELETE ON Calendars FOR EACH ROW
BEGIN
	DELETE FROM Work_Weeks WHERE Calendar_ID = OLD.ID;
END;
CREATE TRIGGER Calendars_au_fkr_Work_Weeks AFTER UPDATE OF ID ON Calendars FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Work_Weeks -> Calendars].')
	WHERE (SELECT Calendar_ID FROM Work_Weeks WHERE Calendar_ID = OLD.ID) IS NOT NULL;
END;

CREATE TABLE Day_Calendars (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	Work_Week_ID integer,
	Use_Base boolean,
	Calendar_Exception_ID integer UNIQUE,
	Day_Number integer,
	UNIQUE (Work_Week_ID, Day_Number),
	CHECK ((Work_Week_ID IS NULL AND Calendar_Exception_ID IS NOT NULL) OR (Work_Week_ID IS NOT NULL AND Calendar_Exception_ID IS NULL)),
	CHECK (Work_Week_ID IS NULL OR (Day_Number >= 1 AND Day_Number <= 7)),
	FOREIGN KEY (Work_Week_ID) REFERENCES Work_Weeks(ID),
	FOREIGN KEY (Calendar_Exception_ID) REFERENCES Calendar_Exceptions(ID)
);

CREATE TRIGGER Day_Calendars_bi_fk_Calendar_Exceptions BEFORE INSERT ON Day_Calendars FOR EACH ROW
WHEN NEW.Calendar_Exception_ID IS NOT NULL
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [Day_Calendars -> Calendar_Exceptions].')
	WHERE (SELECT ID FROM Calendar_Exceptions WHERE ID = NEW.Calendar_Exception_ID) IS NULL;
END;
CREATE TRIGGER Day_Calendars_bu_fk_Calendar_Exceptions BEFORE UPDATE OF Calendar_Exception_ID ON Day_Calendars FOR EACH ROW
WHEN OLD.Calendar_Exception_ID IS NOT NULL
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Day_Calendars -> Calendar_Exceptions].')
	WHERE (SELECT ID FROM Calendar_Exceptions WHERE ID = NEW.Calendar_Exception_ID) IS NULL;
END;
CREATE TRIGGER Calendar_Exceptions_bd_fkr_Day_Calendars BEFORE DELETE ON Calendar_Exceptions FOR EACH ROW
BEGIN
	DELETE FROM Day_Calendars WHERE Calendar_Exception_ID = OLD.ID;
END;
CREATE TRIGGER Calendar_Exceptions_au_fkr_Day_Calendars AFTER UPDATE OF ID ON Calendar_Exceptions FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Day_Calendars -> Calendar_Exceptions].')
	WHERE (SELECT Calendar_Exception_ID FROM Day_Calendars WHERE Calendar_Exception_ID = OLD.ID) IS NOT NULL;
END;
CREATE TRIGGER Day_Calendars_bi_fk_Work_Weeks BEFORE INSERT ON Day_Calendars FOR EACH ROW
WHEN NEW.Work_Week_ID IS NOT NULL
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [Day_Calendars -> Work_Weeks].')
	WHERE (SELECT ID FROM Work_Weeks WHERE ID = NEW.Work_Week_ID) IS NULL;
END;
CREATE TRIGGER Day_Calendars_bu_fk_Work_Weeks BEFORE UPDATE OF Work_Week_ID ON Day_Calendars FOR EACH ROW
WHEN OLD.Work_Week_ID IS NOT NULL
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Day_Calendars -> Work_Weeks].')
	WHERE (SELECT ID FROM Work_Weeks WHERE ID = NEW.Work_Week_ID) IS NULL;
END;
CREATE TRIGGER Work_Weeks_bd_fkr_Day_Calendars BEFORE DELETE ON Work_Weeks FOR EACH ROW
BEGIN
	DELETE FROM Day_Calendars WHERE Work_Week_ID = OLD.ID;
END;
CREATE TRIGGER Work_Weeks_au_fkr_Day_Calendars AFTER UPDATE OF ID ON Work_Weeks FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Day_Calendars -> Work_Weeks].')
	WHERE (SELECT Work_Week_ID FROM Day_Calendars WHERE Work_Week_ID = OLD.ID) IS NOT NULL;
END;

CREATE TABLE Time_Shifts (
	Day_Calendar_ID integer NOT NULL,
	start time NOT NULL,
	finish time,
	FOREIGN KEY (Day_Calendar_ID) REFERENCES Day_Calendars(ID)
);

CREATE TRIGGER Time_Shifts_bi_fk_Day_Calendars BEFORE INSERT ON Time_Shifts FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [Time_Shifts -> Day_Calendars].')
	WHERE (SELECT ID FROM Day_Calendars WHERE ID = NEW.Day_Calendar_ID) IS NULL;
END;
CREATE TRIGGER Time_Shifts_bu_fk_Day_Calendars BEFORE UPDATE OF Day_Calendar_ID ON Time_Shifts FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Time_Shifts -> Day_Calendars].')
	WHERE (SELECT ID FROM Day_Calendars WHERE ID = NEW.Day_Calendar_ID) IS NULL;
END;
CREATE TRIGGER Day_Calendars_bd_fkr_Time_Shifts BEFORE DELETE ON Day_Calendars FOR EACH ROW
BEGIN
	DELETE FROM Time_Shifts WHERE Day_Calendar_ID = OLD.ID;
END;
CREATE TRIGGER Day_Calendars_au_fkr_Time_Shifts AFTER UPDATE OF ID ON Day_Calendars FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Time_Shifts -> Day_Calendars].')
	WHERE (SELECT Day_Calendar_ID FROM Time_Shifts WHERE Day_Calendar_ID = OLD.ID) IS NOT NULL;
END;

CREATE TABLE Projects (
	ID integer PRIMARY KEY ON CONFLICT ROLLBACK AUTOINCREMENT NOT NULL UNIQUE,
	Calendar_ID integer NOT NULL,
	FOREIGN KEY (Calendar_ID) REFERENCES Calendars(ID)
);

CREATE TRIGGER Calendars_bd_fkr_Projects BEFORE DELETE ON Calendars FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'DELETE statement conflicted with COLUMN REFERENCE constraint [Projects -> Calendars].')
	WHERE (SELECT Calendar_ID FROM Projects WHERE Calendar_ID = OLD.ID) IS NOT NULL;
END;
CREATE TRIGGER Calendars_au_fkr_Projects AFTER UPDATE OF ID ON Calendars FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Projects -> Calendars].')
	WHERE (SELECT Calendar_ID FROM Projects WHERE Calendar_ID = OLD.ID) IS NOT NULL;
END;

-- Task numbers are kept unique by the program, not by an index: renumbering every task after an
-- insertion is then one UPDATE (files of earlier versions keep their UNIQUE index).
CREATE TABLE Tasks (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	Parent_ID integer CHECK (Parent_ID != ID),
	Task_Number integer NOT NULL,
	Task_Name text,
	Task_Notes text,
	Task_Hyperlink text,
	Task_Address text,
	Task_Subaddress text,
	Task_Type integer NOT NULL DEFAULT 4 CHECK ((Task_Type >= 1) AND (Task_Type <= 5)),
	Constraint_Type integer NOT NULL DEFAULT 2 CHECK ((Constraint_Type >= 1) AND (Constraint_Type <= 8)),
	Constraint_Date timestamp,
	Actual_Start timestamp,
	Actual_Finish timestamp,
	Priority integer NOT NULL DEFAULT 500 CHECK ((Priority >= 0) AND (Priority <= 1000)),
	Estimated_Flag boolean NOT NULL,
	Milestone_Flag boolean NOT NULL,
	Duration_Display_Type integer NOT NULL DEFAULT 7 CHECK ((Duration_Display_Type >= 1) AND (Duration_Display_Type <= 14)),
	Task_Accrue_Type integer DEFAULT 3 CHECK ((Task_Accrue_Type >= 1) AND (Task_Accrue_Type <= 3)),
	Fixed_Cost real,
	Calendar_ID integer,
	Overtime_Work integer NOT NULL DEFAULT 0,
	Ignore_Resource_Calendars boolean NOT NULL DEFAULT FALSE,
	External_ID integer,
	External_Path text,
	Actual_Stop timestamp,
	FOREIGN KEY (Parent_ID) REFERENCES Tasks(ID),
	FOREIGN KEY (Calendar_ID) REFERENCES Calendars(ID)
);

CREATE TRIGGER Tasks_bi_fk_Calendars BEFORE INSERT ON Tasks FOR EACH ROW
WHEN NEW.Calendar_ID
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [Tasks -> Calendars].')
	WHERE (SELECT ID FROM Calendars WHERE ID = NEW.Calendar_ID) IS NULL;
END;
CREATE TRIGGER Tasks_bu_fk_Calendars BEFORE UPDATE OF Calendar_ID ON Tasks FOR EACH ROW
WHEN NEW.Calendar_ID
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Tasks -> Calendars].')
	WHERE (SELECT ID FROM Calendars WHERE ID = NEW.Calendar_ID) IS NULL;
END;
CREATE TRIGGER Calendars_bd_fkr_Tasks BEFORE DELETE ON Calendars FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'DELETE statement conflicted with COLUMN REFERENCE constraint [Tasks -> Calendars].')
	WHERE (SELECT Calendar_ID FROM Tasks WHERE Calendar_ID = OLD.ID) IS NOT NULL;
END;
CREATE TRIGGER Calendars_au_fkr_Tasks AFTER UPDATE OF ID ON Calendars FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Tasks -> Calendars].')
	WHERE (SELECT Calendar_ID FROM Tasks WHERE Calendar_ID = OLD.ID) IS NOT NULL;
END;
CREATE TRIGGER Tasks_bu_fk_Tasks BEFORE UPDATE OF Parent_ID ON Tasks FOR EACH ROW
WHEN NEW.Parent_ID IS NOT OLD.Parent_ID
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Tasks -> Tasks].')
	WHERE (SELECT ID FROM Tasks WHERE ID = NEW.Parent_ID) IS NULL;
END;
CREATE TRIGGER Tasks_bd_fkr_Tasks BEFORE DELETE ON Tasks FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'DELETE statement conflicted with COLUMN REFERENCE constraint [Tasks -> Tasks].')
	WHERE (SELECT ID FROM Tasks WHERE Parent_ID = OLD.ID LIMIT 1) IS NOT NULL;
END;
CREATE TRIGGER Tasks_au_fkr_Tasks BEFORE UPDATE OF ID ON Tasks FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Tasks -> Tasks].')
	WHERE (SELECT ID FROM Tasks WHERE Parent_ID = OLD.ID LIMIT 1) IS NOT NULL;
END;

CREATE TABLE Tasks_Attributes (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	Task_ID integer NOT NULL UNIQUE,
	Expanded_Flag boolean NOT NULL DEFAULT TRUE,
	Rollup_Flag boolean NOT NULL DEFAULT FALSE,
	Veiw1_Settings blob DEFAULT NULL,
	Veiw2_Settings blob DEFAULT NULL,
	Veiw3_Settings blob DEFAULT NULL,
	Veiw4_Settings blob DEFAULT NULL,
	Veiw5_Settings blob DEFAULT NULL,
	Veiw6_Settings blob DEFAULT NULL,
	Veiw7_Settings blob DEFAULT NULL,
	Veiw8_Settings blob DEFAULT NULL,
	FOREIGN KEY (Task_ID) REFERENCES Tasks(ID)
);

CREATE TRIGGER Tasks_Attributes_bi_fk_Tasks BEFORE INSERT ON Tasks_Attributes FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [Tasks_Attributes -> Tasks].')
	WHERE (SELECT ID FROM Tasks WHERE ID = NEW.Task_ID) IS NULL;
END;
CREATE TRIGGER Tasks_Attributes_bu_fk_Tasks BEFORE UPDATE OF Task_ID ON Tasks_Attributes FOR EACH ROW
WHEN OLD.Task_ID != NEW.Task_ID AND OLD.Task_ID IS NOT NULL
BEGIN
	SELECT RAISE(ABORT, 'UPDATE of Task_ID column is not allowed on Tasks_Attributes table.');
END;
CREATE TRIGGER Tasks_bd_fkr_Tasks_Attributes BEFORE DELETE ON Tasks FOR EACH ROW
BEGIN
	DELETE FROM Tasks_Attributes WHERE Task_ID = OLD.ID;
END;
CREATE TRIGGER Tasks_au_fkr_Tasks_Attributes BEFORE UPDATE OF ID ON Tasks FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Tasks_Attributes -> Tasks].')
	WHERE (SELECT Task_ID FROM Tasks_Attributes WHERE Task_ID = OLD.ID) IS NOT NULL;
END;

CREATE TABLE Tasks_Linkage (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	Predecessor_Task_ID integer NOT NULL,
	Successor_Task_ID integer NOT NULL,
	Linkage_Type integer NOT NULL DEFAULT 1 CHECK ((Linkage_Type >= 1) AND (Linkage_Type <= 4)),
	Lag integer NOT NULL DEFAULT 0,
	UNIQUE (Predecessor_Task_ID, Successor_Task_ID),
	CHECK (Predecessor_Task_ID != Successor_Task_ID),
	FOREIGN KEY (Predecessor_Task_ID) REFERENCES Tasks(ID),
	FOREIGN KEY (Successor_Task_ID) REFERENCES Tasks(ID)
);

CREATE TRIGGER Tasks_Linkage_bi_fk_Tasks_Pred BEFORE INSERT ON Tasks_Linkage FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [Tasks_Linkage -> Tasks].')
	WHERE (SELECT ID FROM Tasks WHERE ID = NEW.Predecessor_Task_ID) IS NULL;
END;
CREATE TRIGGER Tasks_Linkage_bu_fk_Tasks_Pred BEFORE UPDATE OF Predecessor_Task_ID ON Tasks_Linkage FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Tasks_Linkage -> Tasks].')
	WHERE (SELECT ID FROM Tasks WHERE ID = NEW.Predecessor_Task_ID) IS NULL;
END;
CREATE TRIGGER Tasks_bd_fkr_Tasks_Linkage_Pred BEFORE DELETE ON Tasks FOR EACH ROW
BEGIN
	DELETE FROM Tasks_Linkage WHERE Predecessor_Task_ID = OLD.ID;
END;
CREATE TRIGGER Tasks_au_fkr_Tasks_Linkage_Pred BEFORE UPDATE OF ID ON Tasks FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Tasks_Linkage -> Tasks].')
	WHERE (SELECT Predecessor_Task_ID FROM Tasks_Linkage WHERE Predecessor_Task_ID = OLD.ID LIMIT 1) IS NOT NULL;
END;
CREATE TRIGGER Tasks_Linkage_bi_fk_Tasks_Succ BEFORE INSERT ON Tasks_Linkage FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [Tasks_Linkage -> Tasks].')
	WHERE (SELECT ID FROM Tasks WHERE ID = NEW.Successor_Task_ID) IS NULL;
END;
CREATE TRIGGER Tasks_Linkage_bu_fk_Tasks_Succ BEFORE UPDATE OF Successor_Task_ID ON Tasks_Linkage FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Tasks_Linkage -> Tasks].')
	WHERE (SELECT ID FROM Tasks WHERE ID = NEW.Successor_Task_ID) IS NULL;
END;
CREATE TRIGGER Tasks_bd_fkr_Tasks_Linkage_Succ BEFORE DELETE ON Tasks FOR EACH ROW
BEGIN
	DELETE FROM Tasks_Linkage WHERE Successor_Task_ID = OLD.ID;
END;
CREATE TRIGGER Tasks_au_fkr_Tasks_Linkage_Succ BEFORE UPDATE OF ID ON Tasks FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Tasks_Linkage -> Tasks].')
	WHERE (SELECT Successor_Task_ID FROM Tasks_Linkage WHERE Successor_Task_ID = OLD.ID LIMIT 1) IS NOT NULL;
END;

CREATE TABLE Recurrent_Tasks (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	Task_ID integer NOT NULL UNIQUE,
	Pattern integer NOT NULL,
	Duration integer NOT NULL,
	Start_Date date NOT NULL DEFAULT CURRENT_DATE,
	Finish_Date date NOT NULL DEFAULT CURRENT_DATE,
	FOREIGN KEY (Task_ID) REFERENCES Tasks(ID)
);

CREATE TRIGGER Recurrent_Tasks_bi_fk_Tasks BEFORE INSERT ON Recurrent_Tasks FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [Recurrent_Tasks -> Tasks].')
	WHERE (SELECT ID FROM Tasks WHERE ID = NEW.Task_ID) IS NULL;
END;
CREATE TRIGGER Recurrent_Tasks_bu_fk_Tasks BEFORE UPDATE OF Task_ID ON Recurrent_Tasks FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Recurrent_Tasks -> Tasks].')
	WHERE (SELECT ID FROM Tasks WHERE ID = NEW.Task_ID) IS NULL;
END;
CREATE TRIGGER Tasks_bd_fkr_Recurrent_Tasks BEFORE DELETE ON Tasks FOR EACH ROW
BEGIN
	DELETE FROM Recurrent_Tasks WHERE Task_ID = OLD.ID;
END;
CREATE TRIGGER Tasks_au_fkr_Recurrent_Tasks BEFORE UPDATE OF ID ON Tasks FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Recurrent_Tasks -> Tasks].')
	WHERE (SELECT Task_ID FROM Recurrent_Tasks WHERE Task_ID = OLD.ID) IS NOT NULL;
END;

CREATE TABLE Resources (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	Resource_Number integer NOT NULL UNIQUE,
	Resource_Name text,
	Resource_Initials text,
	Resource_MaterialLabel text,
	Resource_Email text,
	Resource_Role text,
	Resource_Department text,
	Resource_JobTitle text,
	Resource_Group text,
	Resource_Code text,
	Resource_Notes text,
	Resource_Hyperlink text,
	Resource_Address text,
	Resource_SubAddress text,
	Resource_Type integer NOT NULL CHECK ((Resource_Type >= 1) AND (Resource_Type <= 2)),
	Resource_Accrue_Type integer DEFAULT 3 CHECK ((Resource_Accrue_Type >= 1) AND (Resource_Accrue_Type <= 3)),
	Max_Units real DEFAULT 100,
	Calendar_ID integer NOT NULL UNIQUE,
	External_ID integer,
	External_Path text,
	FOREIGN KEY (Calendar_ID) REFERENCES Calendars(ID)
);

CREATE TRIGGER Resources_bi_fk_Calendars BEFORE INSERT ON Resources FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [Resources -> Calendars].')
	WHERE (SELECT ID FROM Calendars WHERE ID = NEW.Calendar_ID AND Base_Calendar_ID IS NOT NULL) IS NULL;
END;
CREATE TRIGGER Resources_bu_fk_Calendars BEFORE UPDATE OF Calendar_ID ON Resources FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Resources -> Calendars].')
	WHERE (SELECT ID FROM Calendars WHERE ID = NEW.Calendar_ID AND Base_Calendar_ID IS NOT NULL) IS NULL;
END;
CREATE TRIGGER Calendars_bd_fkr_Resources BEFORE DELETE ON Calendars FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'DELETE statement conflicted with COLUMN REFERENCE constraint [Resources -> Calendars].')
	WHERE (SELECT Calendar_ID FROM Resources WHERE Calendar_ID = OLD.ID) IS NOT NULL;
END;
CREATE TRIGGER Calendars_au_fkr_Resources AFTER UPDATE OF ID ON Calendars FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Resources -> Calendars].')
	WHERE (SELECT Calendar_ID FROM Resources WHERE Calendar_ID = OLD.ID) IS NOT NULL;
END;

CREATE TABLE Resource_Rate_Groups (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	Resource_ID integer NOT NULL,
	Rate_Group_Name text NOT NULL,
	Default_Flag boolean NOT NULL,
	FOREIGN KEY (Resource_ID) REFERENCES Resources(ID)
);

CREATE TRIGGER Resource_Rate_Groups_bi_fk_Resources BEFORE INSERT ON Resource_Rate_Groups FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [Resource_Rate_Groups -> Resources].')
	WHERE (SELECT ID FROM Resources WHERE ID = NEW.Resource_ID) IS NULL;
END;
CREATE TRIGGER Resource_Rate_Groups_bu_fk_Resources BEFORE UPDATE OF Resource_ID ON Resource_Rate_Groups FOR EACH ROW
WHEN OLD.Resource_ID != NEW.Resource_ID AND OLD.Resource_ID IS NOT NULL
BEGIN
	SELECT RAISE(ABORT, 'UPDATE of Resource_ID column is not allowed on Resource_Rate_Groups table.');
END;
CREATE TRIGGER Resources_bd_fkr_Resource_Rate_Groups BEFORE DELETE ON Resources FOR EACH ROW
BEGIN
	DELETE FROM Resource_Rate_Groups WHERE Resource_ID = OLD.ID;
END;
CREATE TRIGGER Resources_au_fkr_Resource_Rate_Groups BEFORE UPDATE OF ID ON Resources FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Resource_Rate_Groups -> Resources].')
	WHERE (SELECT Resource_ID FROM Resource_Rate_Groups WHERE Resource_ID = OLD.ID LIMIT 1) IS NOT NULL;
END;
CREATE TRIGGER Resource_Rate_Groups_ai_fk_DefaultGroup AFTER INSERT ON Resource_Rate_Groups FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement violated the rule of 1 default rate group per resource.')
	WHERE (SELECT COUNT(*) FROM Resource_Rate_Groups WHERE Resource_ID = NEW.Resource_ID AND Default_Flag = 'True' COLLATE NOCASE) > 1;
END;
CREATE TRIGGER Resource_Rate_Groups_au_fk_DefaultGroup AFTER UPDATE ON Resource_Rate_Groups FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement violated the rule of 1 default rate group per resource.')
	WHERE (SELECT COUNT(*) FROM Resource_Rate_Groups WHERE Resource_ID = NEW.Resource_ID AND Default_Flag = 'True' COLLATE NOCASE) > 1;
END;

CREATE TABLE Resource_Rates (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	Group_ID integer NOT NULL,
	Currency integer NOT NULL DEFAULT 1 CHECK ((Currency >= 1) AND (Currency <= 2)),
	Standard_Rate real NOT NULL DEFAULT 0,
	Overtime_Rate real NOT NULL DEFAULT 0,
	Cost_Per_Use real NOT NULL DEFAULT 0,
	Period integer NOT NULL DEFAULT 2 CHECK ((Period >= 1) AND (Period <= 6)),
	Start_Date date,
	Finish_Date date,
	FOREIGN KEY (Group_ID) REFERENCES Resource_Rate_Groups(ID)
);

CREATE TRIGGER Resource_Rates_bi_fk_Resource_Rate_Groups BEFORE INSERT ON Resource_Rates FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [Resource_Rates -> Resource_Rate_Groups].')
	WHERE (SELECT ID FROM Resource_Rate_Groups WHERE ID = NEW.Group_ID) IS NULL;
END;
CREATE TRIGGER Resource_Rates_bu_fk_Resource_Rate_Groups BEFORE UPDATE OF Group_ID ON Resource_Rates FOR EACH ROW
WHEN OLD.Group_ID != NEW.Group_ID AND OLD.Group_ID IS NOT NULL
BEGIN
	SELECT RAISE(ABORT, 'UPDATE of Group_ID column is not allowed on Resource_Rates table.');
END;
CREATE TRIGGER Resource_Rate_Groups_bd_fkr_Resource_Rates BEFORE DELETE ON Resource_Rate_Groups FOR EACH ROW
BEGIN
	DELETE FROM Resource_Rates WHERE Group_ID = OLD.ID;
END;
CREATE TRIGGER Resource_Rate_Groups_au_fkr_Resource_Rates BEFORE UPDATE OF ID ON Resource_Rate_Groups FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Resource_Rates -> Resource_Rate_Groups].')
	WHERE (SELECT Group_ID FROM Resource_Rates WHERE Group_ID = OLD.ID LIMIT 1) IS NOT NULL;
END;

CREATE TABLE Assignments (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	Task_ID integer NOT NULL,
	Resource_ID integer NOT NULL,
	Rate_Group_ID integer NOT NULL,
	Units real NOT NULL DEFAULT 100 CHECK (Units >= 0),
	Request_Demand integer NOT NULL DEFAULT 0,
	Overtime_Work integer NOT NULL DEFAULT 0,
	Assignment_Notes text,
	UNIQUE (Task_ID, Resource_ID),
	FOREIGN KEY (Task_ID) REFERENCES Tasks(ID),
	FOREIGN KEY (Resource_ID) REFERENCES Resources(ID),
	FOREIGN KEY (Rate_Group_ID) REFERENCES Resource_Rate_Groups(ID)
);

CREATE TRIGGER Assignments_bi_fk_Tasks BEFORE INSERT ON Assignments FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [Assignments -> Tasks].')
	WHERE (SELECT ID FROM Tasks WHERE ID = NEW.Task_ID) IS NULL;
END;
CREATE TRIGGER Assignments_bu_fk_Tasks BEFORE UPDATE OF Task_ID ON Assignments FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Assignments -> Tasks].')
	WHERE (SELECT ID FROM Tasks WHERE ID = NEW.Task_ID) IS NULL;
END;
CREATE TRIGGER Tasks_bd_fkr_Assignments BEFORE DELETE ON Tasks FOR EACH ROW
BEGIN
	DELETE FROM Assignments WHERE Task_ID = OLD.ID;
END;
CREATE TRIGGER Tasks_au_fkr_Assignments BEFORE UPDATE OF ID ON Tasks FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Assignments -> Tasks].')
	WHERE (SELECT Task_ID FROM Assignments WHERE Task_ID = OLD.ID LIMIT 1) IS NOT NULL;
END;
CREATE TRIGGER Assignments_bi_fk_Resources BEFORE INSERT ON Assignments FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [Assignments -> Resources].')
	WHERE (SELECT ID FROM Resources WHERE ID = NEW.Resource_ID) IS NULL;
END;
CREATE TRIGGER Assignments_bu_fk_Resources BEFORE UPDATE OF Resource_ID ON Assignments FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Assignments -> Resources].')
	WHERE (SELECT ID FROM Resources WHERE ID = NEW.Resource_ID) IS NULL;
END;
CREATE TRIGGER Resources_bd_fkr_Assignments BEFORE DELETE ON Resources FOR EACH ROW
BEGIN
	DELETE FROM Assignments WHERE Resource_ID = OLD.ID;
END;
CREATE TRIGGER Resources_au_fkr_Assignments BEFORE UPDATE OF ID ON Resources FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Assignments -> Resources].')
	WHERE (SELECT Resource_ID FROM Assignments WHERE Resource_ID = OLD.ID LIMIT 1) IS NOT NULL;
END;
CREATE TRIGGER Assignments_bi_fk_Resource_Rate_Groups BEFORE INSERT ON Assignments FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [Assignments -> Resource_Rate_Groups].')
	WHERE (SELECT ID FROM Resource_Rate_Groups WHERE ID = NEW.Rate_Group_ID AND Resource_ID = NEW.Resource_ID) IS NULL;
END;
CREATE TRIGGER Assignments_bu_fk_Resource_Rate_Groups BEFORE UPDATE OF Rate_Group_ID ON Assignments FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Assignments -> Resource_Rate_Groups].')
	WHERE (SELECT ID FROM Resource_Rate_Groups WHERE ID = NEW.Rate_Group_ID) IS NULL;
END;
CREATE TRIGGER Resource_Rate_Groups_bd_fkr_Assignments BEFORE DELETE ON Resource_Rate_Groups FOR EACH ROW
BEGIN
	DELETE FROM Assignments WHERE Rate_Group_ID = OLD.ID;
END;
CREATE TRIGGER Resource_Rate_Groups_au_fkr_Assignments BEFORE UPDATE OF ID ON Resource_Rate_Groups FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Assignments -> Resource_Rate_Groups].')
	WHERE (SELECT Rate_Group_ID FROM Assignments WHERE Rate_Group_ID = OLD.ID LIMIT 1) IS NOT NULL;
END;
CREATE TRIGGER Assignments_bu_fk_Resource_Resource_Rate_Groups BEFORE UPDATE ON Assignments FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Assignments -> Resource_Rate_Groups].')
	WHERE (SELECT ID FROM Resource_Rate_Groups WHERE ID = NEW.Rate_Group_ID AND Resource_ID = NEW.Resource_ID) IS NULL;
END;

CREATE TABLE Actual_Overtime_Work (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	Assignment_ID integer NOT NULL,
	start timestamp,
	finish timestamp,
	Load integer NOT NULL DEFAULT 0,
	Units real,
	FOREIGN KEY (Assignment_ID) REFERENCES Assignments(ID)
);

CREATE TRIGGER fkdc_Actual_Overtime_Work_Assignment_ID_Assignments_ID BEFORE DELETE ON Assignments FOR EACH ROW
BEGIN
	DELETE FROM Actual_Overtime_Work WHERE Assignment_ID = OLD.ID;
END;
CREATE TRIGGER Assignments_bu_fk_Resources_Actual_Overtime_Work BEFORE UPDATE OF Resource_ID ON Assignments FOR EACH ROW
WHEN NEW.Resource_ID IS NOT OLD.Resource_ID
BEGIN
	DELETE FROM Actual_Overtime_Work WHERE Assignment_ID = OLD.ID;
END;

CREATE TABLE Time_Phased (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	Assignment_ID integer NOT NULL,
	Time_Type integer NOT NULL CHECK ((Time_Type >= 1) AND (Time_Type <= 3)),
	Duration integer NOT NULL,
	Load integer NOT NULL,
	Load_Units integer NOT NULL CHECK ((Load_Units >= 1) AND (Load_Units <= 3)),
	Overtime_Flag boolean NOT NULL DEFAULT FALSE,
	Previous_ID integer,
	FOREIGN KEY (Assignment_ID) REFERENCES Assignments(ID),
	FOREIGN KEY (Previous_ID) REFERENCES Time_Phased(ID)
);

CREATE TRIGGER Time_Phased_bi_fk_Assignments BEFORE INSERT ON Time_Phased FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [Time_Phased -> Assignments].')
	WHERE (SELECT ID FROM Assignments WHERE ID = NEW.Assignment_ID) IS NULL;
END;
CREATE TRIGGER Time_Phased_bu_fk_Assignments BEFORE UPDATE OF Assignment_ID ON Time_Phased FOR EACH ROW
WHEN OLD.Assignment_ID != NEW.Assignment_ID AND OLD.Assignment_ID IS NOT NULL
BEGIN
	SELECT RAISE(ABORT, 'UPDATE of Assignment_ID column is not allowed on Time_Phased table.');
END;
CREATE TRIGGER fkdc_Time_Phased_Assignment_ID_Assignments_ID BEFORE DELETE ON Assignments FOR EACH ROW
BEGIN
	DELETE FROM Time_Phased WHERE Assignment_ID = OLD.ID;
END;
CREATE TRIGGER Assignments_au_fkr_Time_Phased BEFORE UPDATE OF ID ON Assignments FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Time_Phased -> Assignments].')
	WHERE (SELECT Assignment_ID FROM Time_Phased WHERE Assignment_ID = OLD.ID LIMIT 1) IS NOT NULL;
END;
CREATE TRIGGER Time_Phased_bu_fk_Time_Phased BEFORE UPDATE OF Previous_ID ON Time_Phased FOR EACH ROW
WHEN NEW.Previous_ID IS NOT NULL
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Time_Phased -> Time_Phased bu].')
	WHERE (SELECT ID FROM Time_Phased WHERE ID = NEW.Previous_ID) IS NULL;
END;
CREATE TRIGGER Time_Phased_bd_fkr_Time_Phased BEFORE DELETE ON Time_Phased FOR EACH ROW
BEGIN
	DELETE FROM Time_Phased WHERE Previous_ID = OLD.ID;
END;
CREATE TRIGGER Time_Phased_au_fkr_Time_Phased BEFORE UPDATE OF ID ON Time_Phased FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [Time_Phased -> Time_Phased au].')
	WHERE (SELECT Previous_ID FROM Time_Phased WHERE Previous_ID = OLD.ID LIMIT 1) IS NOT NULL;
END;

CREATE TABLE View_Settings (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	View_ID text NOT NULL UNIQUE,
	Vertical_Header blob,
	Horizontal_Header blob,
	Hidden_Objects blob
);

CREATE TABLE View_Tables (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	View_ID text NOT NULL,
	Table_Name text NOT NULL,
	Selected_Flag boolean NOT NULL,
	UNIQUE (View_ID, Table_Name),
	FOREIGN KEY (View_ID) REFERENCES View_Settings(View_ID)
);

CREATE TRIGGER View_Tables_bi_fk_View_Settings BEFORE INSERT ON View_Tables FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [View_Tables -> View_Settings].')
	WHERE (SELECT View_ID FROM View_Settings WHERE View_ID = NEW.View_ID) IS NULL;
END;
CREATE TRIGGER View_Tables_bu_fk_View_Settings BEFORE UPDATE OF View_ID ON View_Tables FOR EACH ROW
WHEN OLD.View_ID != NEW.View_ID AND OLD.View_ID IS NOT NULL
BEGIN
	SELECT RAISE(ABORT, 'UPDATE of View_ID column is not allowed on View_Tables table.');
END;
CREATE TRIGGER View_Settings_bd_fkr_View_Tables BEFORE DELETE ON View_Settings FOR EACH ROW
BEGIN
	DELETE FROM View_Tables WHERE View_ID = OLD.View_ID;
END;
CREATE TRIGGER View_Settings_au_fkr_View_Tables BEFORE UPDATE OF View_ID ON View_Settings FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [View_Tables -> View_Settings].')
	WHERE (SELECT View_ID FROM View_Tables WHERE View_ID = OLD.View_ID LIMIT 1) IS NOT NULL;
END;

CREATE TABLE View_Tables_Settings (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	View_ID text NOT NULL,
	Table_Name text NOT NULL,
	Logical_Index integer NOT NULL,
	Visual_Index integer NOT NULL,
	FOREIGN KEY (View_ID) REFERENCES View_Settings(View_ID),
	FOREIGN KEY (Table_Name) REFERENCES View_Tables(Table_Name)
);

CREATE TRIGGER View_Tables_Settings_bi_fk_View_Settings BEFORE INSERT ON View_Tables_Settings FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [View_Tables_Settings -> View_Settings].')
	WHERE (SELECT View_ID FROM View_Settings WHERE View_ID = NEW.View_ID) IS NULL;
END;
CREATE TRIGGER View_Tables_Settings_bu_fk_View_Settings BEFORE UPDATE OF View_ID ON View_Tables_Settings FOR EACH ROW
WHEN OLD.View_ID != NEW.View_ID AND OLD.View_ID IS NOT NULL
BEGIN
	SELECT RAISE(ABORT, 'UPDATE of View_ID column is not allowed on View_Tables_Settings table.');
END;
CREATE TRIGGER View_Settings_bd_fkr_View_Tables_Settings BEFORE DELETE ON View_Settings FOR EACH ROW
BEGIN
	DELETE FROM View_Tables_Settings WHERE View_ID = OLD.View_ID;
END;
CREATE TRIGGER View_Settings_au_fkr_View_Tables_Settings BEFORE UPDATE OF View_ID ON View_Settings FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [View_Tables_Settings -> View_Settings].')
	WHERE (SELECT View_ID FROM View_Tables_Settings WHERE View_ID = OLD.View_ID LIMIT 1) IS NOT NULL;
END;
CREATE TRIGGER View_Tables_Settings_bi_fk_View_Tables BEFORE INSERT ON View_Tables_Settings FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'INSERT statement conflicted with COLUMN REFERENCE constraint [View_Tables_Settings -> View_Tables].')
	WHERE (SELECT Table_Name FROM View_Tables WHERE Table_Name = NEW.Table_Name LIMIT 1) IS NULL;
END;
CREATE TRIGGER View_Tables_Settings_bu_fk_View_Tables BEFORE UPDATE OF Table_Name ON View_Tables_Settings FOR EACH ROW
WHEN OLD.Table_Name != NEW.Table_Name AND OLD.Table_Name IS NOT NULL
BEGIN
	SELECT RAISE(ABORT, 'UPDATE of Table_Name column is not allowed on View_Tables_Settings table.');
END;
CREATE TRIGGER View_Tables_bd_fkr_View_Tables_Settings BEFORE DELETE ON View_Tables FOR EACH ROW
BEGIN
	DELETE FROM View_Tables_Settings WHERE Table_Name = OLD.Table_Name AND View_ID = OLD.View_ID;
END;
CREATE TRIGGER View_Tables_au_fkr_View_Tables_Settings BEFORE UPDATE OF Table_Name ON View_Tables FOR EACH ROW
BEGIN
	SELECT RAISE(ABORT, 'UPDATE statement conflicted with COLUMN REFERENCE constraint [View_Tables_Settings -> View_Tables].')
	WHERE (SELECT Table_Name FROM View_Tables_Settings WHERE Table_Name = OLD.Table_Name AND View_ID = OLD.View_ID LIMIT 1) IS NOT NULL;
END;

CREATE TABLE Project_Config (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	Property_Name text NOT NULL UNIQUE,
	Property_Value blob NOT NULL
);

CREATE TABLE Issues (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	Issue_Number integer NOT NULL UNIQUE,
	Task_ID integer DEFAULT NULL,
	Project_ID integer DEFAULT NULL,
	Resource_ID integer DEFAULT NULL,
	Title text,
	Creation_Time timestamp,
	Updated_Time timestamp,
	Priority integer NOT NULL DEFAULT 1,
	Severity integer NOT NULL DEFAULT 1,
	Status integer NOT NULL DEFAULT 1,
	Type integer NOT NULL DEFAULT 1,
	Estimated_Time timestamp,
	DeadLine timestamp,
	Created_BY text,
	Updated_BY text,
	Reported_BY text,
	Deleted_BY text
);

-- A task's time phases are read by assignment: without this index every read scans the table.
CREATE INDEX IF NOT EXISTS Time_Phased_Assignment_ID ON Time_Phased (Assignment_ID);

-- The columns that the delete triggers look rows up by and that no key covers: without these
-- indexes every deleted task scans the tasks and the links, and every deleted time phase or
-- assignment scans the time phases or the overtime work.
CREATE INDEX IF NOT EXISTS Tasks_Parent_ID ON Tasks (Parent_ID);
CREATE INDEX IF NOT EXISTS Tasks_Linkage_Successor_Task_ID ON Tasks_Linkage (Successor_Task_ID);
CREATE INDEX IF NOT EXISTS Time_Phased_Previous_ID ON Time_Phased (Previous_ID);
CREATE INDEX IF NOT EXISTS Actual_Overtime_Work_Assignment_ID ON Actual_Overtime_Work (Assignment_ID);

-- A calendar's shifts are read by day calendar, at every load and reload of the calendar: without
-- this index each day calendar's read scans all the shifts of the document.
CREATE INDEX IF NOT EXISTS Time_Shifts_Day_Calendar_ID ON Time_Shifts (Day_Calendar_ID);

-- The columns that removing a resource, its rate groups or a calendar looks rows up by: without
-- these indexes undoing a paste of many resources scans the assignments, the tasks and the
-- calendar rows of the whole document once per resource.
CREATE INDEX IF NOT EXISTS Assignments_Resource_ID ON Assignments (Resource_ID);
CREATE INDEX IF NOT EXISTS Assignments_Rate_Group_ID ON Assignments (Rate_Group_ID);
CREATE INDEX IF NOT EXISTS Resource_Rate_Groups_Resource_ID ON Resource_Rate_Groups (Resource_ID);
CREATE INDEX IF NOT EXISTS Resource_Rates_Group_ID ON Resource_Rates (Group_ID);
CREATE INDEX IF NOT EXISTS Tasks_Calendar_ID ON Tasks (Calendar_ID);
CREATE INDEX IF NOT EXISTS Work_Weeks_Calendar_ID ON Work_Weeks (Calendar_ID);
CREATE INDEX IF NOT EXISTS Calendar_Exceptions_Calendar_ID ON Calendar_Exceptions (Calendar_ID);

-- The calendars derived from a calendar, which a change of that calendar reads again: without this
-- index each change of one resource's calendar looked at every calendar of the document.
CREATE INDEX IF NOT EXISTS Calendars_Base_Calendar_ID ON Calendars (Base_Calendar_ID);
