#include <gtest/gtest.h>

#include "plugins/foreignimport/model/TimeUnit.h"

using FPM::CTimeUnit;
using FPM::UnitSuffixes;

TEST(ForeignTimeUnit, SuffixTableHoldsPlainElapsedAndEstimatedTexts) {
    const struct {
        int code;
        const wchar_t *text;
    } cases[] = {{0, L""},    {1, L"%"},    {2, L"e%"},   {3, L"m"},    {4, L"em"},   {5, L"h"},
                 {6, L"eh"},  {7, L"d"},    {8, L"ed"},   {9, L"w"},    {10, L"ew"},  {11, L"mo"},
                 {12, L"emo"}, {13, L"y"},  {14, L"ey"},  {15, L""},    {16, L""},    {31, L""},
                 {32, L"?"},  {33, L"%?"},  {37, L"h?"},  {39, L"d?"},  {44, L"emo?"}, {46, L"ey?"},
                 {47, L"?"},  {48, L""},    {63, L""}};
    for (const auto &c : cases)
        EXPECT_EQ(UnitSuffixes[c.code], c.text) << c.code;
}

TEST(ForeignTimeUnit, TextIsTakenModulo64AndDefaultIsHours) {
    EXPECT_EQ(CTimeUnit(71).asString(), L"d");
    EXPECT_EQ(&CTimeUnit(39).asString(), &UnitSuffixes[39]);
    EXPECT_EQ(CTimeUnit(21).asString(), L"");
    EXPECT_EQ(static_cast<int>(CTimeUnit()), 5);
    EXPECT_EQ(static_cast<int>(CTimeUnit(39)), 39);
    EXPECT_TRUE(CTimeUnit(39).isEstimated());
    EXPECT_EQ(CTimeUnit(39).unitBits(), 7);
}

TEST(ForeignTimeUnit, RateFormatCodesMapPlainUnitsOnly) {
    const int expected[][2] = {{3, 1},      {5, 2},      {-1, 2},     {7, 3},     {9, 4},
                               {11, 5},     {13, 7},     {0, -1000},  {4, -1000}, {6, -1000},
                               {15, -1000}, {37, -1000}, {39, -1000}, {21, -1000}};
    for (const auto &row : expected)
        EXPECT_EQ(CTimeUnit::GetMSPTimeUnit(static_cast<CTimeUnit::eTimeUnits>(row[0])), row[1])
            << row[0];
}
