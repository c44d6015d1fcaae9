#pragma once
// The command identifiers the main window shares with the views: a view that handles a command
// registers a handler under the identifier on its command target (ICmdUITarget), and the main
// window binds each identifier to one of its actions (by object name, below). Compare them as
// exact, case-sensitive strings.

#include <array>

namespace CommandId {

inline constexpr const char Edit_Cut[] = "{8035B2FD-68B4-4918-A26B-C17727361D12}";
inline constexpr const char Edit_Copy[] = "{BD2CED13-6FE0-441f-9598-D8C62ED6AA26}";
inline constexpr const char Edit_Paste[] = "{E359F8DE-8D71-4805-B027-5926766A3420}";
inline constexpr const char Delete_Rows[] = "{3D49BEBD-D514-4276-87C7-BF7729DC7933}";
inline constexpr const char Insert_Rows[] = "{16CF6DC3-8832-4ddd-B566-6B2A874904CF}";
inline constexpr const char Insert_Project[] = "{5E6713D5-DBD3-4942-BCD0-FFCD52724BEE}";
inline constexpr const char Edit_Find[] = "{A73F920D-A1B8-4022-B3D9-49347687EBE9}";
inline constexpr const char Edit_Replace[] = "{1BA68993-1F43-4d11-818C-6B550DD526F5}";
inline constexpr const char Edit_Go_To[] = "{BEE37D7D-87B6-4525-9EA1-8C2E42D17469}";
inline constexpr const char Edit_Select_All[] = "{5D316910-1357-428b-A4B5-B808AA101B24}";
inline constexpr const char View_Tables_MoreTables[] = "{2CB763D9-72FC-4fb3-9A85-34DCE8642BAA}";
inline constexpr const char Format_Column_Views[] = "{7F43E58D-B74D-437c-B50F-AB7AC856CB52}";
inline constexpr const char Outlining_Outdent[] = "{9D0930C4-15A5-4e01-B62B-179BB422ABF4}";
inline constexpr const char Outlining_Indent[] = "{0644614D-C0B0-428c-B75C-BE8AF0B4BA5E}";
inline constexpr const char Expand_Task[] = "{FB853DE7-1560-4c66-9275-A57F94AA128B}";
inline constexpr const char Collaps_Task[] = "{63FD9D43-25B3-44c2-8FD5-6980627F969A}";
inline constexpr const char HideAssignments[] = "{783C5110-7143-4f61-8FF2-E822D66B919F}";
inline constexpr const char ShowHide_Outline_Symbols[] = "{957096A0-F847-4c04-88D4-6F86DC5CE484}";
inline constexpr const char Show_AllSubtasks[] = "{B91B237B-034F-45be-9E43-574DC8253C7B}";
inline constexpr const char Show_Outline_Level_1[] = "{6012B64D-1F5C-4a90-BEC8-F7E81BA68AD3}";
inline constexpr const char Show_Outline_Level_2[] = "{B14DD576-9993-4c5f-95E4-F578CF894D4C}";
inline constexpr const char Show_Outline_Level_3[] = "{11536948-7776-4f36-B8F3-3E8C5B0FA2A6}";
inline constexpr const char Show_Outline_Level_4[] = "{FCA841CC-4B31-49fe-8F7C-92FA5B95ED9C}";
inline constexpr const char Show_Outline_Level_5[] = "{F5EF4896-D6B4-4b6b-9409-43AE7494CE8C}";
inline constexpr const char Show_Outline_Level_6[] = "{DDCB3944-6A1A-48d5-A1DD-7668A149BB2D}";
inline constexpr const char Show_Outline_Level_7[] = "{E615BF30-80A9-4590-AD4A-66DE35A46795}";
inline constexpr const char Show_Outline_Level_8[] = "{E6A991E3-8709-4cc6-8EA8-810AA262DB6C}";
inline constexpr const char Show_Outline_Level_9[] = "{CFAF577B-EC3C-476f-BD70-E1DBB6D502D4}";
inline constexpr const char Zoom_In[] = "{6C75DC27-DF4E-48cb-95A0-44A3242FB3A3}";
inline constexpr const char Zoom_Out[] = "{D37AEAD3-CD41-4687-9E9A-52A98EE0674F}";
inline constexpr const char Scroll_To_Task[] = "{2162B91C-25D8-4127-BCE7-5E0BA288A1D9}";
inline constexpr const char Edit_Link_Tasks[] = "{66F962A4-B90C-468d-8BC9-7C8178D43824}";
inline constexpr const char Edit_Unlink_Tasks[] = "{56B986C6-5D1F-401c-BFBC-1395CE5C7235}";
inline constexpr const char Edit_Split_Task[] = "{8BD24C44-1754-440f-9E36-9EF9383A5E48}";
inline constexpr const char show_Task_Notes[] = "{0653FD0F-B4F7-45ef-8621-0B7C256F22EC}";
inline constexpr const char Task_Information[] = "{44B6A58B-F5C8-495f-938B-770B580816E4}";
inline constexpr const char Custom_Fields[] = "{34558BFA-F553-4b63-955E-959B26E56A18}";
inline constexpr const char show_Resource_Notes[] = "{E5F58111-BC52-4b64-8385-F1F07C58BE2D}";
inline constexpr const char Resource_Information[] = "{F890F1CA-6459-48e7-A129-07DB80CB8B69}";
inline constexpr const char Show_All_Resources[] = "{2B7AD89E-4E70-4fcd-86AA-C69A6B6647E8}";
inline constexpr const char Show_Overallocated_Resources[] = "{0B2653F9-7832-4199-98FC-1D458EF0BC7C}";
inline constexpr const char Show_Work_Resources[] = "{4A2D0146-2077-4c86-92D8-1E1AED65A03C}";
inline constexpr const char Show_Material_Resources[] = "{7520AA2F-F3CB-4ad1-9A33-2214B01392E9}";
inline constexpr const char Show_Attached_Resources[] = "{C3551D36-A496-48c8-9FAB-E41D18CD5903}";
inline constexpr const char Show_All_Tasks[] = "{348BF988-9643-4c03-AC04-AD3894682D49}";
inline constexpr const char Show_Completed_Tasks[] = "{4D2A5338-DB18-40a8-82DA-B0B7E10B4180}";
inline constexpr const char Show_Critical_Tasks[] = "{1AE69EFB-D0EE-4483-84E5-1C0E62740328}";
inline constexpr const char Show_Date_Range_Tasks[] = "{97D505ED-35FD-405f-B956-F1FD144FD7FA}";
inline constexpr const char Show_Incomplete_Tasks[] = "{616A2B9F-7202-4c4d-B6EA-61370A6AF596}";
inline constexpr const char Show_Milestones_Tasks[] = "{80E36D80-AA0A-4e50-BC03-A419A44EF5B8}";
inline constexpr const char Show_Parent_Tasks[] = "{85BC009C-E98B-4451-857A-F7DA4E47071F}";
inline constexpr const char Show_Task_Range[] = "{8C81593E-2CDD-4d40-9192-3CFF9B774693}";
inline constexpr const char Show_Atached_Tasks[] = "{DFF32655-A6BA-46c5-94EA-A60BD751BA0A}";
inline constexpr const char Show_By_Resource[] = "{67C13B67-D7ED-4a20-AE7E-13AB5C91A8FA}";
inline constexpr const char Group_Resource_None[] = "{9559646F-E0C0-4f1f-BCD5-F6F79C386D1A}";
inline constexpr const char Group_Resource_Group[] = "{1DFA7AE8-77F6-4866-87F1-8E1CB52E8A3A}";
inline constexpr const char Group_Resource_Type[] = "{9C0EF842-EC22-4df2-8A35-0EB983144C76}";
inline constexpr const char Group_Resource_StdRate[] = "{0407007E-72EE-4e32-B362-C145FECA09A2}";
inline constexpr const char Group_Resource_OvtRate[] = "{C30D43AF-FE0F-4cc1-8D96-DBC3AE911DDD}";
inline constexpr const char Group_Resource_CostPerUse[] = "{166157F8-1ED9-4504-AA36-FE70817AD632}";
inline constexpr const char Group_Resource_Calendars[] = "{63673444-3EF7-439e-BFD6-561B4604E36C}";
inline constexpr const char Group_Complete_Incomplete[] = "{BC2DBAA4-BC7A-449d-9A08-FB656787A4AD}";
inline constexpr const char Group_Critical[] = "{C50F143A-1AFA-48db-80B0-B4C6267D9D5C}";
inline constexpr const char Group_Duration[] = "{3C60C855-2D0B-445b-A6EE-308F09E371DA}";
inline constexpr const char Group_Milestones[] = "{FAC763BE-63FB-43fb-80E4-4808E8D27151}";
inline constexpr const char Group_All[] = "{7AA4631F-D297-48de-9384-3097A6F2B0BE}";
inline constexpr const char Group_Priority[] = "{97F40689-01E5-40cc-A45E-D762C1247B4B}";
inline constexpr const char Enter_Form[] = "{C1D3C02B-2ACA-4190-97C5-FC8E6BCDB980}";
inline constexpr const char Cost_Form[] = "{06AF0B07-3DFA-48b7-A82D-494101D29289}";
inline constexpr const char Work_Form[] = "{9B37B1BC-2CB6-428b-8BBC-71E87F6A3682}";
inline constexpr const char Tracking_Form[] = "{B8FEEE6E-F6C2-4203-8E1B-FB89F27D370D}";
inline constexpr const char Link_Form[] = "{5648D48B-5D33-4371-9465-50458111BA8A}";
inline constexpr const char current_date_percent[] = "{89F3FA54-52BC-4fdd-90B8-05DCA768FA85}";
inline constexpr const char Percent_0[] = "{14E826E1-BD41-44c8-A11D-EC5A20EB7A6A}";
inline constexpr const char Percent_25[] = "{E969F415-1C6C-4204-B206-CA2B9A92FB84}";
inline constexpr const char Percent_50[] = "{C1042F4D-CDDB-403d-9EE5-E86E9C49206A}";
inline constexpr const char Percent_75[] = "{F07591CC-E362-4eae-92B3-338AEE85F353}";
inline constexpr const char Percent_100[] = "{0AA3E9E3-1097-4350-B757-BAF0FE188CE6}";
inline constexpr const char Separator[] = "{482A362F-56FC-4bdc-976A-8C5089BE4765}";

// One binding: identifier and the object name of the main window's action.
struct Binding {
    const char *id;
    const char *actionName;
};

// The bindings in binding order.
inline constexpr std::array<Binding, 79> bindings{{
    {Edit_Cut, "action_Edit_Cut"},
    {Edit_Copy, "action_Edit_Copy"},
    {Edit_Paste, "action_Edit_Paste"},
    {Delete_Rows, "action_Delete_Rows"},
    {Insert_Rows, "action_Insert_Rows"},
    {Insert_Project, "action_Insert_Project"},
    {Edit_Find, "action_Edit_Find"},
    {Edit_Replace, "action_Edit_Replace"},
    {Edit_Go_To, "action_Edit_Go_To"},
    {Edit_Select_All, "action_Edit_Select_All"},
    {View_Tables_MoreTables, "action_View_Tables_MoreTables"},
    {Format_Column_Views, "action_Format_Column_Views"},
    {Outlining_Outdent, "action_Outlining_Outdent"},
    {Outlining_Indent, "action_Outlining_Indent"},
    {Expand_Task, "action_Expand_Task"},
    {Collaps_Task, "action_Collaps_Task"},
    {HideAssignments, "action_HideAssignments"},
    {ShowHide_Outline_Symbols, "action_ShowHide_Outline_Symbols"},
    {Show_AllSubtasks, "action_Show_AllSubtasks"},
    {Show_Outline_Level_1, "action_Show_Outline_Level_1"},
    {Show_Outline_Level_2, "action_Show_Outline_Level_2"},
    {Show_Outline_Level_3, "action_Show_Outline_Level_3"},
    {Show_Outline_Level_4, "action_Show_Outline_Level_4"},
    {Show_Outline_Level_5, "action_Show_Outline_Level_5"},
    {Show_Outline_Level_6, "action_Show_Outline_Level_6"},
    {Show_Outline_Level_7, "action_Show_Outline_Level_7"},
    {Show_Outline_Level_8, "action_Show_Outline_Level_8"},
    {Show_Outline_Level_9, "action_Show_Outline_Level_9"},
    {Zoom_In, "action_Zoom_In"},
    {Zoom_Out, "action_Zoom_Out"},
    {Scroll_To_Task, "action_Scroll_To_Task"},
    {Edit_Link_Tasks, "action_Edit_Link_Tasks"},
    {Edit_Unlink_Tasks, "action_Edit_Unlink_Tasks"},
    {Edit_Split_Task, "action_Edit_Split_Task"},
    {show_Task_Notes, "action_show_Task_Notes"},
    {Task_Information, "action_Task_Information"},
    {Custom_Fields, "action_Custom_Fields"},
    {show_Resource_Notes, "action_show_Resource_Notes"},
    {Resource_Information, "action_Resource_Information"},
    {Show_All_Resources, "action_Show_All_Resources"},
    {Show_Overallocated_Resources, "action_Show_Overallocated_Resources"},
    {Show_Work_Resources, "action_Show_Work_Resources"},
    {Show_Material_Resources, "action_Show_Material_Resources"},
    {Show_Attached_Resources, "action_Show_Attached_Resources"},
    {Show_All_Tasks, "action_Show_All_Tasks"},
    {Show_Completed_Tasks, "action_Show_Completed_Tasks"},
    {Show_Critical_Tasks, "action_Show_Critical_Tasks"},
    {Show_Date_Range_Tasks, "action_Show_Date_Range_Tasks"},
    {Show_Incomplete_Tasks, "action_Show_Incomplete_Tasks"},
    {Show_Milestones_Tasks, "action_Show_Milestones_Tasks"},
    {Show_Parent_Tasks, "action_Show_Parent_Tasks"},
    {Show_Task_Range, "action_Show_Task_Range"},
    {Show_Atached_Tasks, "action_Show_Atached_Tasks"},
    {Show_By_Resource, "action_Show_By_Resource"},
    {Group_Resource_None, "action_Group_Resource_None"},
    {Group_Resource_Group, "action_Group_Resource_Group"},
    {Group_Resource_Type, "action_Group_Resource_Type"},
    {Group_Resource_StdRate, "action_Group_Resource_StdRate"},
    {Group_Resource_OvtRate, "action_Group_Resource_OvtRate"},
    {Group_Resource_CostPerUse, "action_Group_Resource_CostPerUse"},
    {Group_Resource_Calendars, "action_Group_Resource_Calendars"},
    {Group_Complete_Incomplete, "action_Group_Complete_Incomplete"},
    {Group_Critical, "action_Group_Critical"},
    {Group_Duration, "action_Group_Duration"},
    {Group_Milestones, "action_Group_Milestones"},
    {Group_All, "action_Group_All"},
    {Group_Priority, "action_Group_Priority"},
    {Enter_Form, "action_Enter_Form"},
    {Cost_Form, "action_Cost_Form"},
    {Work_Form, "action_Work_Form"},
    {Tracking_Form, "action_Tracking_Form"},
    {Link_Form, "action_Link_Form"},
    {current_date_percent, "action_current_date_percent"},
    {Percent_0, "action_0_percent"},
    {Percent_25, "action_25_percent"},
    {Percent_50, "action_50_percent"},
    {Percent_75, "action_75_percent"},
    {Percent_100, "action_100_percent"},
    {Separator, "action_Separator"},
}};

}  // namespace CommandId
