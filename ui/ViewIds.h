#pragma once
// The fixed identifiers of the view classes, one per kind of view a document window can show.
// They key the view class factory, the views dispatcher's names and icons, the tool box, the view
// switch command, the stored view settings and IView::getViewClassId. Compare them as QUuid
// values: the texts mix letter cases as the program has always written them.

#include <QUuid>

#include <array>

namespace ViewId {

namespace detail {
constexpr unsigned hexDigit(char c) {
    return c >= '0' && c <= '9' ? unsigned(c - '0') : c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10) : unsigned(c - 'A' + 10);
}
constexpr unsigned long long hexValue(const char *text, int from, int count) {
    unsigned long long value = 0;
    for (int i = from; i < from + count; ++i)
        value = value * 16 + hexDigit(text[i]);
    return value;
}
// A QUuid from its braced text "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}", at compile time.
constexpr QUuid fromText(const char (&t)[39]) {
    return QUuid(uint(hexValue(t, 1, 8)), ushort(hexValue(t, 10, 4)), ushort(hexValue(t, 15, 4)),
                 uchar(hexValue(t, 20, 2)), uchar(hexValue(t, 22, 2)), uchar(hexValue(t, 25, 2)),
                 uchar(hexValue(t, 27, 2)), uchar(hexValue(t, 29, 2)), uchar(hexValue(t, 31, 2)),
                 uchar(hexValue(t, 33, 2)), uchar(hexValue(t, 35, 2)));
}
}  // namespace detail

inline constexpr QUuid TaskSheetView = detail::fromText("{DEE4C67B-8623-4e9f-9923-6D27A0422ACF}");
inline constexpr QUuid DescriptiveNetworkTaskView = detail::fromText("{6d3ac758-54d5-4f84-8890-96ef2653c212}");
inline constexpr QUuid ResourseGraphViewEx = detail::fromText("{1f22620f-761e-471b-9e65-55a49225e761}");
inline constexpr QUuid ResourceGraphTableView = detail::fromText("{863C225A-40D0-4a5e-9CF5-20E4CF21A24B}");
inline constexpr QUuid ResourseGraphGroup = detail::fromText("{46F44434-28E9-462b-878E-7778C18A255B}");
inline constexpr QUuid CalendarView = detail::fromText("{c65badf1-eb47-4791-b1fe-4ecc399d01cc}");
inline constexpr QUuid GanttSheetView = detail::fromText("{73fe556d-70f4-4633-a891-9ee6cbc83055}");
inline constexpr QUuid GanttSheetViewGroup = detail::fromText("{24fbfe93-5b07-4706-ab5b-ef7914b4ac1d}");
inline constexpr QUuid ResourceSheetView = detail::fromText("{5295f637-12d9-45b3-a529-8784f1101db5}");
inline constexpr QUuid GanttChartView = detail::fromText("{9d6422dd-a237-40b5-9f0b-1e6bde70a09a}");
inline constexpr QUuid TaskForm = detail::fromText("{cca59cfc-b5cf-4905-a3b3-2e45446c7267}");
inline constexpr QUuid TaskNameForm = detail::fromText("{33064b31-370a-4b4e-a624-028450b8de59}");
inline constexpr QUuid TaskDetailsForm = detail::fromText("{1F72D967-CC56-407f-9934-D5976646B448}");
inline constexpr QUuid ResourceForm = detail::fromText("{c4528352-6149-4cd4-9d45-744bcf0ed109}");
inline constexpr QUuid ResourceNameForm = detail::fromText("{39767d24-760f-4f7c-a81d-fa5a8bbc45de}");
inline constexpr QUuid NetworkTaskView = detail::fromText("{94e5560d-4782-4038-a914-9363a2d7cee4}");
inline constexpr QUuid RelationShipView = detail::fromText("{dc3c5b98-6985-4394-8403-c90f08251f4e}");
inline constexpr QUuid TaskUsageView = detail::fromText("{D8DA7551-863F-4065-BC69-5E5830C9AB65}");
inline constexpr QUuid TaskUsageTimesView = detail::fromText("{54A2DC8D-DECA-4af1-B9E1-115B393597EA}");
inline constexpr QUuid TaskUsageViewGroup = detail::fromText("{a3a3f0e4-13b4-45f3-b3f7-f6eb14b4bea0}");
inline constexpr QUuid ResourceUsageView = detail::fromText("{0BEC9AD7-5535-45c6-A022-4F15F82E60C4}");
inline constexpr QUuid ResourceUsageTimesView = detail::fromText("{63DF9455-FB38-4146-AE1A-C4F94EB3EABC}");
inline constexpr QUuid ResourceUsageViewGroup = detail::fromText("{f3d8a0d6-336d-49c2-ab02-59c6893bda39}");
inline constexpr QUuid RollUpSheetView = detail::fromText("{87AD7A32-B10E-40e4-A952-8749FF026700}");
inline constexpr QUuid RollUpChartView = detail::fromText("{6C5CFD78-50F7-4503-88A8-1B8B301714ED}");
inline constexpr QUuid MilestoneRollupGroup = detail::fromText("{62ba144f-e682-416f-add2-729bbbc54c19}");
inline constexpr QUuid DateRollUpSheetView = detail::fromText("{2D29BC99-2BD4-4360-A6E6-174151BF8E2B}");
inline constexpr QUuid DateRollUpChartView = detail::fromText("{723395F5-1354-4f03-941A-5BA90043DA99}");
inline constexpr QUuid MilestoneDateRollupGroup = detail::fromText("{3d650bd6-9e56-4397-b019-bdf57917f27e}");
inline constexpr QUuid TaskUsageFormView = detail::fromText("{18AEEFF6-059F-4ed6-A1CB-80A14FA11C0C}");

// One view class: its identifier and the name of the class it creates.
struct Entry {
    QUuid id;               // the view identifier
    const char *className;  // the class the factory builds for it
};

// The 30 view classes in the order the factory registers them.
inline constexpr std::array<Entry, 30> all{{
    {TaskSheetView, "CTaskSheetView"},
    {DescriptiveNetworkTaskView, "CDescriptiveNetworkTaskView"},
    {ResourseGraphViewEx, "CResourseGraphViewEx"},
    {ResourceGraphTableView, "CResourceGraphTableView"},
    {ResourseGraphGroup, "CResourseGraphGroup"},
    {CalendarView, "CCalendarView"},
    {GanttSheetView, "CGanttSheetView"},
    {GanttSheetViewGroup, "CGanttSheetViewGroup"},
    {ResourceSheetView, "CResourceSheetView"},
    {GanttChartView, "CGanttChartView"},
    {TaskForm, "CTaskForm"},
    {TaskNameForm, "CTaskNameForm"},
    {TaskDetailsForm, "CTaskDetailsForm"},
    {ResourceForm, "CResourceForm"},
    {ResourceNameForm, "CResourceNameForm"},
    {NetworkTaskView, "CNetworkTaskView"},
    {RelationShipView, "CRelationShipView"},
    {TaskUsageView, "CTaskUsageView"},
    {TaskUsageTimesView, "CTaskUsageTimesView"},
    {TaskUsageViewGroup, "CTaskUsageViewGroup"},
    {ResourceUsageView, "CResourceUsageView"},
    {ResourceUsageTimesView, "CResourceUsageTimesView"},
    {ResourceUsageViewGroup, "CResourceUsageViewGroup"},
    {RollUpSheetView, "CRollUpSheetView"},
    {RollUpChartView, "CRollUpChartView"},
    {MilestoneRollupGroup, "CMilestoneRollupGroup"},
    {DateRollUpSheetView, "CDateRollUpSheetView"},
    {DateRollUpChartView, "CDateRollUpChartView"},
    {MilestoneDateRollupGroup, "CMilestoneDateRollupGroup"},
    {TaskUsageFormView, "CTaskUsageFormView"},
}};

}  // namespace ViewId
