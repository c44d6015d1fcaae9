#include <gtest/gtest.h>

#include <random>

#include "plugins/foreignimport/model/WorkingIndex.h"

using namespace FPM;

// The index answers exactly as the list's own linear operations, for sorted lists and others.
TEST(ForeignWorkingIndex, AnswersAsTheListDoes) {
    std::mt19937 random(99);
    std::uniform_int_distribution<TTime> gap(0, 50), length(0, 40), probe(-20, 1200), span(-5, 400);
    for (int round = 0; round < 60; ++round) {
        CPeriodList list;
        TTime t = 0;
        const int count = round % 12;
        for (int i = 0; i < count; ++i) {
            t += gap(random);
            const TTime finish = t + length(random);
            list += CPeriod(t, finish, 0);
            t = finish;
        }
        if (round % 10 == 9 && count > 1)
            std::swap(list.GetVector().front(), list.GetVector().back());  // not sorted
        CWorkingIndex index;
        index.Refresh(list);
        for (int k = 0; k < 200; ++k) {
            const TTime a = probe(random);
            const TTime b = probe(random);
            const TSpan s = span(random);
            ASSERT_EQ(index.GetLength(a, b), list.GetLength(a, b)) << round << " " << a << " " << b;
            ASSERT_EQ(index.PeriodsExist(a, b), list.PeriodsExist(a, b)) << round << " " << a << " " << b;
            ASSERT_EQ(index.IncrementTime(a, s), list.IncrementTime(a, s, false)) << round << " " << a << " " << s;
        }
    }
}
