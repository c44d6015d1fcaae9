-- Undo log of a document: the log table and the three triggers that every table of the schema
-- gets. Each trigger logs the statement that undoes its change; values are written with quote(),
-- so the logged statements hold literals only.

-- {BEGIN_UNDO_TABLE}
CREATE TABLE {undo_table_name} (
	ID integer PRIMARY KEY AUTOINCREMENT NOT NULL,
	Sql text,
	TableName text,
	RowID integer,
	ModificationType integer
);
-- {END_UNDO_TABLE}

-- {BEGIN_UNDO_TRIGGERS}
CREATE TRIGGER _{table_name}_i_undo_trigger AFTER INSERT ON {table_name} FOR EACH ROW
BEGIN
	INSERT INTO {undo_table_name} VALUES(NULL, 'DELETE FROM {table_name} WHERE rowid='||new.rowid||';', '{table_name}', new.rowid, 1);
END;
CREATE TRIGGER _{table_name}_u_undo_trigger AFTER UPDATE ON {table_name} FOR EACH ROW
BEGIN
	INSERT INTO {undo_table_name} VALUES(NULL, 'UPDATE {table_name}
	SET {update_fields}
	WHERE rowid='||old.rowid||';', '{table_name}', old.rowid, 2);
END;
CREATE TRIGGER _{table_name}_d_undo_trigger AFTER DELETE ON {table_name} FOR EACH ROW
BEGIN
	INSERT INTO {undo_table_name} VALUES(NULL, 'INSERT INTO {table_name}(rowid{delete_fields1}) VALUES('||old.rowid||'{delete_fields2});', '{table_name}', old.rowid, 4);
END;
-- {END_UNDO_TRIGGERS}
