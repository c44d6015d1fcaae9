// The field descriptor tables, and the duration unit suffixes of the object model checked
// against the same list.

#include "plugins/foreignimport/FieldDescriptors.h"
#include "plugins/foreignimport/model/TimeUnit.h"

#include <QString>

#include <gtest/gtest.h>

#include <map>

namespace {

int codeOf(quint32 fieldId) {
    const CFieldDescriptor *descriptor = GetFieldDescriptor(fieldId);
    return descriptor ? descriptor->code : 0;
}

}  // namespace

TEST(FieldDescriptors, SpotValuesAndTableSizes) {
    const struct {
        quint32 fieldId;
        int code; // 0: none
    } cases[] = {
        {0x0B400000, 4},     {0x0B400005, 1},     {0x0B40000E, 11},    {0x0B40000F, 0},  {0x0B400022, 0},
        {0x0B400000 + 1184, 0}, {0x0B400000 + 1183, 0}, {0x0B400000 + 1172, 1}, {0x0B400000 + 1171, 4},
        {0x0B400000 + 1119, 9}, {0x0B400000 + 205, 6},  {0x0B400000 + 94, 14},  {0x0B400000 + 416, 8},
        {0x0B400000 + 349, 13}, {0x0C400006, 2},     {0x0C400000, 7},     {0x0C400000 + 754, 1},
        {0x0C400000 + 726, 3},  {0x0C400000 + 86, 6},   {0x0C400000 + 511, 9},  {0x0C400000 + 699, 11},
        {0x0C400000 + 28, 14},  {0x0C400000 + 1184, 0}, {0x0D400000, 0},     {0x0B410000, 0},  {0x00000005, 0},
        {0xFFFF0005, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(codeOf(c.fieldId), c.code) << std::hex << c.fieldId;
    EXPECT_EQ(GetFieldDescriptor(0x0B400005, true), GetFieldDescriptor(0x0B400005, false));

    // The baseline cost and work fields of resources decode as money, dates and work.
    for (quint32 id = 0x0C400156; id <= 0x0C4001B1; ++id) {
        const int code = codeOf(id);
        if (code) {
            EXPECT_TRUE(code == 1 || code == 3 || code == 4) << std::hex << id;
        }
    }

    std::map<int, int> taskCodes, resourceCodes;
    for (int index = 0; index < FieldDescriptorCount; ++index) {
        if (const CFieldDescriptor *descriptor = TaskFieldDescriptor(index))
            ++taskCodes[descriptor->code];
        if (const CFieldDescriptor *descriptor = ResourceFieldDescriptor(index))
            ++resourceCodes[descriptor->code];
    }
    int tasks = 0, resources = 0;
    for (const auto &[code, n] : taskCodes)
        tasks += n;
    for (const auto &[code, n] : resourceCodes)
        resources += n;
    EXPECT_EQ(tasks, 307);
    EXPECT_EQ(resources, 233);
    EXPECT_EQ(resourceCodes.count(8), 0u);
    EXPECT_EQ(resourceCodes.count(13), 0u);
    EXPECT_EQ(taskCodes[4], 55);
    EXPECT_EQ(resourceCodes[11], 47);
    EXPECT_EQ(TaskFieldDescriptor(-1), nullptr);
}

TEST(FieldDescriptors, UnitSuffixesByCodeModulo64) {
    const struct {
        int code;
        const char *suffix;
    } cases[] = {
        {1, "%"},   {2, "e%"},  {3, "m"},   {4, "em"},  {5, "h"},    {6, "eh"},   {7, "d"},   {8, "ed"},
        {9, "w"},   {10, "ew"}, {11, "mo"}, {12, "emo"}, {13, "y"},  {14, "ey"},  {0, ""},    {15, ""},
        {31, ""},   {32, "?"},  {33, "%?"}, {39, "d?"}, {44, "emo?"}, {46, "ey?"}, {47, "?"},  {48, ""},
        {63, ""},   {71, "d"},  {64, ""},   {-57, "d"},
    };
    for (const auto &c : cases) {
        const std::wstring expected = QString::fromLatin1(c.suffix).toStdWString();
        EXPECT_EQ(FPM::UnitSuffixes[std::size_t(((c.code % 64) + 64) % 64)], expected) << c.code;
        if (c.code >= 0) {
            EXPECT_EQ(FPM::CTimeUnit(c.code).asString(), expected) << c.code;
        }
    }
}
