#pragma once
// The main window's actions: object name, source text, shortcut, icon file under ":/GUI/Icons/",
// settings that differ from Qt's defaults, tool tip and icon text. One row per action, in the
// order the form creates them; the texts are translated in the context "CMainWindowClass".

#define KVT_MAIN_WINDOW_ACTIONS(X) \
    X(action_File_New, "New...", "Ctrl+N", "NewFile.png", 0, nullptr, nullptr) \
    X(action_File_Open, "Open...", "Ctrl+O", "OpenFile.png", 0, nullptr, nullptr) \
    X(action_File_Close, "Close", nullptr, "Close.png", 0, nullptr, nullptr) \
    X(action_File_CloseAll, "Close All", nullptr, "CloseAll.png", 0, nullptr, nullptr) \
    X(action_File_Save, "Save", "Ctrl+S", "Save.png", 0, nullptr, nullptr) \
    X(action_File_SaveAs, "Save As...", nullptr, "Save As.png", 0, nullptr, nullptr) \
    X(action_File_PageSetup, "Page Setup...", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_File_PrintPreview, "Print Preview", nullptr, "Print Preveiw.png", 0, nullptr, nullptr) \
    X(action_File_Print, "Print...", "Ctrl+P", "Print.PNG", 0, nullptr, nullptr) \
    X(action_File_Exit, "Exit", nullptr, "Exit.png", 0, nullptr, nullptr) \
    X(action_File_Online_New, "New", nullptr, "NewFile.png", 0, nullptr, nullptr) \
    X(action_File_Online_Open, "Open", nullptr, "OpenFile.png", 0, nullptr, nullptr) \
    X(action_File_Online_Close, "Close", nullptr, "Close.png", 0, nullptr, nullptr) \
    X(action_File_Online_Get_updates, "Get updates", nullptr, "UnderBudgetResources.png", 0, nullptr, nullptr) \
    X(action_File_Online_NewResource, "New Resource", nullptr, "OverBudgetResources.png", 0, nullptr, nullptr) \
    X(action_File_Online_ManageTeam, "Manage Team", nullptr, "resources.png", 0, nullptr, nullptr) \
    X(action_File_Online_Publish, "Publish", nullptr, "OverBudgetResources.png", 0, nullptr, nullptr) \
    X(action_File_Online_Save, "Save to cashed", nullptr, "Save.png", 0, nullptr, nullptr) \
    X(action_File_Online_Save_to_local_drive, "Save to local drive", nullptr, "Save.png", 0, nullptr, nullptr) \
    X(action_File_Online_Exit, "Exit", nullptr, "Exit.png", 0, nullptr, nullptr) \
    X(action_File_Online_Go_to_Online, "Go to Online", nullptr, "quillet_icon.png", 0, nullptr, nullptr) \
    X(action_Edit_Undo, "Undo", "Ctrl+Z", "Undo.png", 0, nullptr, nullptr) \
    X(action_Edit_Redo, "Redo", "Ctrl+Shift+Z", "Redo.png", 0, nullptr, nullptr) \
    X(action_Delete_Rows, "Delete Row", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Edit_Select_All, "Select All", "Ctrl+A", nullptr, 0, nullptr, nullptr) \
    X(action_Edit_Cut, "Cut", "Ctrl+X", "Cut.png", 0, nullptr, nullptr) \
    X(action_Edit_Copy, "Copy", "Ctrl+C", "Copy.png", 0, nullptr, nullptr) \
    X(action_Edit_Paste, "Paste", "Ctrl+V", "Paste.png", 0, nullptr, nullptr) \
    X(action_Edit_Link_Tasks, "Link Tasks", "Ctrl+F2", "Link.PNG", 0, nullptr, nullptr) \
    X(action_Edit_Unlink_Tasks, "Unlink Tasks", nullptr, "UnLink.PNG", 0, nullptr, nullptr) \
    X(action_Edit_Split_Task, "Split Task", nullptr, "Split.PNG", ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Edit_Find, "Find...", "Ctrl+F", "Find.png", 0, nullptr, "Find") \
    X(action_Edit_Replace, "Replace...", "Ctrl+H", "Replace.png", 0, nullptr, nullptr) \
    X(action_Edit_Go_To, "Go To", "Ctrl+G", nullptr, 0, nullptr, nullptr) \
    X(action_View_View_Bar, "View Bar", nullptr, nullptr, ActionSpec::Checkable | ActionSpec::Checked, nullptr, nullptr) \
    X(action_View_Tables_NoTablesAvailable, "No Tables Available", nullptr, nullptr, ActionSpec::Disabled, nullptr, nullptr) \
    X(action_View_Tables_MoreTables, "More Tables...", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Window_Plastique_Style, "Plastique", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Window_Cleanlooks_Style, "Cleanlooks", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Window_WindowsXP_Style, "WindowsXP", nullptr, nullptr, ActionSpec::Checkable | ActionSpec::Hidden, nullptr, nullptr) \
    X(action_Window_Windows_Style, "Windows", nullptr, nullptr, ActionSpec::Checkable | ActionSpec::Hidden, nullptr, nullptr) \
    X(action_Windows_Vista_Style, "Windows Vista Style", nullptr, nullptr, ActionSpec::Hidden | ActionSpec::Disabled, nullptr, nullptr) \
    X(action_Window_Gtk_Style, "Gtk", nullptr, nullptr, ActionSpec::Hidden, nullptr, nullptr) \
    X(action_Window_Default_Style, "Default", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Window_Mac_Style, "Macintosh", nullptr, nullptr, ActionSpec::Hidden, nullptr, nullptr) \
    X(action_Window_DotNetStandard_Style, ".Net", nullptr, nullptr, ActionSpec::Checkable | ActionSpec::Hidden, nullptr, nullptr) \
    X(action_Window_DotNetOffice_Style, "Microsoft Office 2003", nullptr, nullptr, ActionSpec::Checkable | ActionSpec::Hidden, "Microsoft Office 2003", nullptr) \
    X(action_Insert_Rows, "Insert Row", "Ins", "menu_icon_insert_row.png", 0, nullptr, nullptr) \
    X(action_Insert_Project, "Insert Project", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Format_Column_Views, "Column Settings...", nullptr, "ColumnsSettings.png", 0, "Set Column Settings", nullptr) \
    X(action_Tools_Spelling, "Spelling", "F7", "SpellChecker.png", ActionSpec::AppShortcut | ActionSpec::NoAutoRepeat, nullptr, nullptr) \
    X(action_Tools_ChangeWorkingTime, "Change Working Time", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Assign_Resources, "Assign Resources", nullptr, "AssignResources.PNG", ActionSpec::Checkable | ActionSpec::Disabled, nullptr, nullptr) \
    X(action_Tools_Level_resources, "Level Resources", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Tools_Leveling_exceptions, "Leveling Exceptions", nullptr, nullptr, 0, nullptr, nullptr) \
    X(actionPlug_in_Manager, "Plug-in Manager ...", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Tools_Options, "Options...", nullptr, nullptr, 0, nullptr, nullptr) \
    X(actionCreate_new_baseline, "Create new baseline...", nullptr, nullptr, 0, nullptr, nullptr) \
    X(actionChange_baseline, "Change baseline...", nullptr, nullptr, 0, nullptr, nullptr) \
    X(actionRemove_baseline, "Remove baseline...", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Share_Resources, "Share Resources", nullptr, "OverAllocatedResources.png", 0, nullptr, nullptr) \
    X(action_Shared_Resources_Synchronize_Resource_Pool, "Upload Assignments To RP", nullptr, "OverBudgetResources.png", 0, nullptr, nullptr) \
    X(action_Shared_Resources_Refresh_Resource_data, "Download Assignments From RP", nullptr, "UnderBudgetResources.png", 0, nullptr, nullptr) \
    X(action_Shared_Resources_Create_Master_Project_For_Resource_Pool, "Create Master Project For RP", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Task_Information, "Task Information", nullptr, "TaskInformation.PNG", 0, nullptr, nullptr) \
    X(action_show_Task_Notes, "Task Notes", nullptr, "TaskNotes.png", 0, nullptr, nullptr) \
    X(action_Custom_Fields, "Custom Fields...", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Show_All_Resources, "All Resources", nullptr, nullptr, ActionSpec::Checkable | ActionSpec::Checked, nullptr, nullptr) \
    X(action_Show_Overallocated_Resources, "Overallocated Resources", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Show_Work_Resources, "Work Resources", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Show_Material_Resources, "Material Resources", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Show_Attached_Resources, "Attached Resources", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Show_All_Tasks, "All Tasks", nullptr, nullptr, ActionSpec::Checkable | ActionSpec::Checked, nullptr, nullptr) \
    X(action_Show_Task_Range, "Task Range", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Show_By_Resource, "By Resource", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Show_Completed_Tasks, "Completed Tasks", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Show_Incomplete_Tasks, "Incomplete Tasks", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Show_Critical_Tasks, "Critical Tasks", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Show_Parent_Tasks, "Summary Tasks", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Show_Milestones_Tasks, "Milestones Tasks", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Show_Date_Range_Tasks, "Date Range", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Show_Atached_Tasks, "Tasks with Attachments", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Group_Resource_None, "No Group", nullptr, nullptr, ActionSpec::Checkable | ActionSpec::Checked, nullptr, nullptr) \
    X(action_Group_Resource_Type, "Resource &Type", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Group_Resource_Group, "Resource &Group", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Group_Resource_StdRate, "&Standard Rate", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Group_Resource_OvtRate, "Ov&ertime Rate", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Group_Resource_CostPerUse, "Cost Per &Use", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Group_Resource_Calendars, "Ca&lendars", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Group_Complete_Incomplete, "Complete and incomplete", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Group_Critical, "Critical", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Group_Duration, "Duration", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Group_Milestones, "Milestones", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Group_All, "No Group", nullptr, nullptr, ActionSpec::Checkable | ActionSpec::Checked, nullptr, nullptr) \
    X(action_Group_Priority, "Priority", nullptr, nullptr, ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Outlining_Indent, "Indent", nullptr, "indent.png", 0, "Indent", nullptr) \
    X(action_Outlining_Outdent, "Outdent", nullptr, "outdent.png", 0, nullptr, nullptr) \
    X(action_Expand_Task, "Show Subtasks", nullptr, "Show Subtasks.png", 0, nullptr, nullptr) \
    X(action_Collaps_Task, "Hide Subtasks", nullptr, "Hide Subtasks.png", 0, nullptr, nullptr) \
    X(action_HideAssignments, "Hide Assign&ments", nullptr, "Hide Subtasks.png", 0, nullptr, nullptr) \
    X(action_ShowHide_Outline_Symbols, "O&utline Symbols", nullptr, "Header_Tasks.png", ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Show_AllSubtasks, "&All Subtasks", nullptr, "Show Subtasks.png", 0, nullptr, nullptr) \
    X(action_Show_Outline_Level_1, "Outline Level &1", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Show_Outline_Level_2, "Outline Level &2", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Show_Outline_Level_3, "Outline Level &3", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Show_Outline_Level_4, "Outline Level &4", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Show_Outline_Level_5, "Outline Level &5", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Show_Outline_Level_6, "Outline Level &6", nullptr, nullptr, 0, "Outline Level 6", "Outline Level 6") \
    X(action_Show_Outline_Level_7, "Outline Level &7", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Show_Outline_Level_8, "Outline Level &8", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Show_Outline_Level_9, "Outline Level &9", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Reports, "Reports...", nullptr, "Reports.png", 0, nullptr, "Reports") \
    X(action_XSR_Reports, "Executive Summary...", nullptr, "menu_icon_executive_summary.png", ActionSpec::Hidden, "Executive Summary", "Executive Summary...") \
    X(action_Help_Help, "Help Contents...", "F1", "Help.png", 0, nullptr, nullptr) \
    X(action_Help_Interactive_Help, "Interactive Help", "Ctrl+F1", nullptr, 0, nullptr, nullptr) \
    X(action_Help_Check_for_updates, "Check for updates", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Help_Proxy_Settings, "Proxy Settings…", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Help_About, "About Kavetra...", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Scroll_To_Task, "Scroll To Task", nullptr, "ScrollToTask.png", 0, nullptr, nullptr) \
    X(action_Zoom_In, "Zoom In", nullptr, "zoom in.png", 0, nullptr, nullptr) \
    X(action_Zoom_Out, "Zoom Out", nullptr, "zoom out.png", 0, nullptr, nullptr) \
    X(action_Format_Bold_Font, "Bold", nullptr, "Close.png", ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Format_ItalicFont, "Italic", nullptr, "Close.png", ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Format_Underline_Font, "Underline", nullptr, "Close.png", ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Format_Strikeout_Font, "Strikeout", nullptr, "Close.png", ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Format_Align_Left, "Align Left", nullptr, "AlignLeft.png", ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Format_Align_Center, "Aling Center", nullptr, "AlignCenter.png", ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Format_Align_Right, "Align Right", nullptr, "AlignRight.png", ActionSpec::Checkable, nullptr, nullptr) \
    X(action_Cost_Form, "Cost Dialog", nullptr, "FormCost.png", 0, nullptr, nullptr) \
    X(action_Enter_Form, "Entry Dialog", nullptr, "FormEnter.png", 0, nullptr, nullptr) \
    X(action_Work_Form, "Work Dialog", nullptr, "FormWork.png", 0, nullptr, nullptr) \
    X(action_Tracking_Form, "Tracking Dialog", nullptr, "FormTracking.png", 0, nullptr, nullptr) \
    X(action_Link_Form, "Link Dialog", nullptr, "FormLink.png", 0, nullptr, nullptr) \
    X(action_Statistic, "Project Statistic", nullptr, "FormStatistic.png", ActionSpec::Disabled, nullptr, nullptr) \
    X(action_current_date_percent, "To current date", nullptr, "Now_Percent.png", 0, nullptr, nullptr) \
    X(action_0_percent, "0 percent", nullptr, "0_Percent.png", 0, nullptr, nullptr) \
    X(action_25_percent, "25 percent", nullptr, "25_Percent.png", 0, nullptr, nullptr) \
    X(action_50_percent, "50 percent", nullptr, "50_Percent.png", 0, nullptr, nullptr) \
    X(action_75_percent, "75 percent", nullptr, "75_Percent.png", 0, nullptr, nullptr) \
    X(action_100_percent, "100 percent", nullptr, "100_Percent.png", 0, nullptr, nullptr) \
    X(action_File_Import, "Import...", nullptr, "Import.png", 0, nullptr, "Import") \
    X(action_Tables, "_Tables_", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_KVT_ViewMenu, "KVTViewMenu", "F3", nullptr, ActionSpec::AppShortcut, nullptr, nullptr) \
    X(action_KVT_EditMenu, "KVT_EditMenu", "F4", nullptr, ActionSpec::AppShortcut, nullptr, nullptr) \
    X(action_KVT_FormatMenu, "KVT_FormatMenu", "F5", nullptr, ActionSpec::AppShortcut, nullptr, nullptr) \
    X(action_Separator, "", nullptr, nullptr, ActionSpec::NoMenuRole, nullptr, nullptr) \
    X(action_Resource_Information, "Resource Information", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_show_Resource_Notes, "Resource Notes", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Tools_QLT_Import, "Import...", nullptr, nullptr, ActionSpec::Hidden, nullptr, nullptr) \
    X(actionExport, "Export...", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Tools_QLT_Export, "Export...", nullptr, nullptr, ActionSpec::Hidden, nullptr, nullptr) \
    X(action_Tools_QLT_Dashboard, "Dashboard...", nullptr, nullptr, ActionSpec::Hidden, "Quillet Dashboard", nullptr) \
    X(action_View_Task_Usage_Chart, "Tasks Usage Chart", "Ctrl+F12", "menu_icon_taskusage.png", ActionSpec::Checkable, nullptr, nullptr) \
    X(action_SpellChecker_Enabled, "Enabled", nullptr, nullptr, ActionSpec::Checkable | ActionSpec::Checked, nullptr, nullptr) \
    X(action_SpellChecker_LangImport, "Import", nullptr, "Import.png", 0, nullptr, nullptr) \
    X(action_SpellChecker_Dictionary, "Dictionary", nullptr, nullptr, 0, nullptr, nullptr) \
    X(actionLanguages, "Languages", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_File_Export, "Export...", nullptr, nullptr, 0, nullptr, nullptr) \
    X(action_Sharing_Settings, "Sharing Settings", nullptr, nullptr, 0, nullptr, nullptr) \
    X(actionAas, "aas", nullptr, nullptr, 0, nullptr, nullptr) \
    /* end */
