#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "plugins/foreignimport/model/CivilTime.h"
#include "plugins/foreignimport/model/PeriodList.h"
#include "plugins/foreignimport/model/WeekDay.h"

using namespace FPM;

namespace {

// Monday 2009-03-02 at the given time.
TTime at(int hour, int minute = 0) { return civil::MakeTime(2009, 3, 2, hour, minute); }

// 08:00-12:00 and 13:00-17:00 of that Monday.
CPeriodList officeDay() {
    CPeriodList list(at(8), at(12));
    list += CPeriod(at(13), at(17), 0);
    return list;
}

std::vector<CPeriod> periods(std::initializer_list<std::pair<TTime, TTime>> spans) {
    std::vector<CPeriod> out;
    for (const auto &[start, finish] : spans)
        out.emplace_back(start, finish, 0);
    return out;
}

}  // namespace

TEST(ForeignPeriodList, SteppingAndLengthsOnAnOfficeDay) {
    const CPeriodList day = officeDay();
    const struct {
        const char *what;
        TTime got;
        TTime expected;
    } cases[] = {
        {"4 h from 08:00, inclusive", day.IncrementTime(at(8), 4 * 3600, true), at(12)},
        {"4 h from 08:00, exclusive", day.IncrementTime(at(8), 4 * 3600, false), at(13)},
        {"5 h from 08:00, inclusive", day.IncrementTime(at(8), 5 * 3600, true), at(14)},
        {"5 h from 08:00, exclusive", day.IncrementTime(at(8), 5 * 3600, false), at(14)},
        {"back 4 h from 17:00, inclusive", day.DecrementTime(at(17), 4 * 3600, true), at(13)},
        {"back 4 h from 17:00, exclusive", day.DecrementTime(at(17), 4 * 3600, false), at(12)},
        {"1 h from 09:00 skips the period holding it", day.IncrementTime(at(9), 3600, true), at(14)},
        {"back 1 h from 16:00 skips the period holding it", day.DecrementTime(at(16), 3600, true), at(11)},
        {"more than the day from 08:00", day.IncrementTime(at(8), 20 * 3600, true), at(17)},
        {"8 h from 08:00, exclusive, nothing after", day.IncrementTime(at(8), 8 * 3600, false), at(17)},
        {"more than the day back from 17:00", day.DecrementTime(at(17), 20 * 3600, false), at(8)},
        {"from after the last period", day.IncrementTime(at(18), 3600, true), at(18)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;

    EXPECT_EQ(day.GetLength(), 8 * 3600);
    EXPECT_EQ(day.GetLength(at(10), at(15)), 14400);
    EXPECT_EQ(day.GetLengthFrom(at(10), 5 * 3600), 14400);
    EXPECT_EQ(day.GetLength(at(12), at(13)), 0);
    EXPECT_FALSE(day.PeriodsExist(at(12), at(13)));
    EXPECT_TRUE(day.PeriodsExist(at(12), at(13, 1)));
    EXPECT_TRUE(day.PeriodsExist(at(7), at(9)));
    EXPECT_FALSE(day.PeriodsExist(at(17), at(18)));
}

TEST(ForeignPeriodList, AnEmptyListHasNoTimeAndMovesNothing) {
    const CPeriodList empty;
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_EQ(empty.GetLength(at(0), at(23)), 0);
    EXPECT_FALSE(empty.PeriodsExist(at(0), at(23)));
    EXPECT_EQ(empty.IncrementTime(at(9), 3600, true), at(9));
    EXPECT_EQ(empty.DecrementTime(at(9), 3600, false), at(9));
    EXPECT_TRUE((empty * CPeriod(at(0), at(23), 0)).IsEmpty());
    CPeriodList other = officeDay();
    other *= empty;
    EXPECT_TRUE(other.IsEmpty());
}

TEST(ForeignPeriodList, RemovalIntersectionAndSymmetricDifference) {
    CPeriodList morning(at(8), at(12));
    morning -= CPeriod(at(8), at(10), 0);
    EXPECT_EQ(morning.GetVector(), periods({{at(8), at(8)}, {at(10), at(12)}}));

    CPeriodList day = officeDay();
    day -= CPeriod(at(11), at(14), 0);
    EXPECT_EQ(day.GetVector(), periods({{at(8), at(11)}, {at(14), at(17)}}));

    EXPECT_EQ((officeDay() * CPeriod(at(7), at(18), 0)).GetVector(), officeDay().GetVector());
    EXPECT_EQ((officeDay() * CPeriod(at(11), at(14), 0)).GetVector(),
              periods({{at(11), at(12)}, {at(13), at(14)}}));
    EXPECT_TRUE((officeDay() * CPeriod(at(12), at(13), 0)).IsEmpty());

    const CPeriodList late(at(10), at(15));
    EXPECT_EQ((officeDay() / late).GetVector(),
              periods({{at(8), at(10)}, {at(12), at(13)}, {at(15), at(17)}}));
    EXPECT_EQ(CPeriodList::FromLength(at(8), 3600).GetVector(), periods({{at(8), at(9)}}));
    // Lengths beyond 32 bits of seconds.
    CPeriodList long_(0, 5000000000LL);
    long_ += CPeriod(6000000000LL, 7000000000LL, 0);
    EXPECT_EQ(long_.GetLength(), 6000000000LL);
    EXPECT_EQ(long_.GetLength(4000000000LL, 6500000000LL), 1500000000LL);
}

TEST(ForeignPeriodList, WeekDayPeriodsFallOnTheDateAsked) {
    CWeekDay day;
    day.SetShiftCount(2);
    EXPECT_EQ(day.GetPeriodList(at(9, 30), at(16)).GetVector(),
              periods({{at(9, 30), at(12)}, {at(13), at(16)}}));
    // Only the date of `from` is used.
    EXPECT_EQ(day.GetPeriodList(at(0), at(0) + 3 * SecondsPerDay).GetLength(), 8 * 3600);

    CWeekDay evening;
    evening.SetShift(1, CShift::TimeOfDay(18), 172800);
    evening.SetShiftCount(1);
    EXPECT_EQ(evening.GetPeriodList(at(0), at(0) + 2 * SecondsPerDay).GetVector(),
              periods({{at(18), at(0) + SecondsPerDay}}));
    // Before 1970 the date is found the same way.
    const TTime old = civil::MakeTime(1950, 6, 1);
    EXPECT_EQ(day.GetPeriodList(old, old + SecondsPerDay).GetVector(),
              periods({{old + 8 * 3600, old + 12 * 3600}, {old + 13 * 3600, old + 17 * 3600}}));
}

namespace {

// Minutes of a three-day window, as a bitmap of working minutes.
constexpr int kMinutes = 3 * 24 * 60;
const TTime kBase = civil::MakeTime(2010, 5, 3);
using Bitmap = std::vector<bool>;

TTime minute(int m) { return kBase + 60LL * m; }

Bitmap bitmapOf(const CPeriodList &list) {
    Bitmap bits(kMinutes + 1, false);
    for (const CPeriod &p : list.GetVector())
        for (TTime t = p.GetStart(); t < p.GetFinish(); t += 60)
            bits[static_cast<std::size_t>((t - kBase) / 60)] = true;
    return bits;
}

int countSet(const Bitmap &bits, int from, int to) {
    int n = 0;
    for (int m = std::max(from, 0); m < std::min(to, kMinutes + 1); ++m)
        n += bits[static_cast<std::size_t>(m)];
    return n;
}

// Sorted periods with at least a minute between them.
CPeriodList randomList(std::mt19937 &rng) {
    CPeriodList list;
    int position = static_cast<int>(rng() % 120);
    while (true) {
        const int length = 1 + static_cast<int>(rng() % 300);
        if (position + length > kMinutes)
            break;
        list += CPeriod(minute(position), minute(position + length), 0);
        position += length + 1 + static_cast<int>(rng() % 400);
    }
    return list;
}

// Sorted by start, no overlaps, and (unless allowed) no empty pieces.
void expectOrdered(const CPeriodList &list, bool emptyPiecesAllowed, const char *what) {
    const auto &v = list.GetVector();
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_LE(v[i].GetStart(), v[i].GetFinish()) << what;
        if (!emptyPiecesAllowed) {
            EXPECT_LT(v[i].GetStart(), v[i].GetFinish()) << what;
        }
        if (i > 0) {
            EXPECT_LE(v[i - 1].GetFinish(), v[i].GetStart()) << what;
        }
    }
}

// Stepping forwards by working minutes, read off the bitmap of a list whose periods are apart.
int stepForward(const CPeriodList &list, const Bitmap &bits, int t, int span, bool inclusive) {
    int first = -1;
    int lastFinish = -1;
    for (const CPeriod &p : list.GetVector()) {
        const int start = static_cast<int>((p.GetStart() - kBase) / 60);
        if (start >= t && first < 0)
            first = start;
        lastFinish = static_cast<int>((p.GetFinish() - kBase) / 60);
    }
    if (first < 0)
        return t;
    int worked = 0;
    for (int x = first; x <= kMinutes; ++x) {
        if (worked == span && (inclusive || bits[static_cast<std::size_t>(x)]))
            return x;
        worked += bits[static_cast<std::size_t>(x)];
    }
    return lastFinish;
}

int stepBackward(const CPeriodList &list, const Bitmap &bits, int t, int span, bool inclusive) {
    int last = -1;
    int firstStart = -1;
    for (const CPeriod &p : list.GetVector()) {
        const int finish = static_cast<int>((p.GetFinish() - kBase) / 60);
        if (finish <= t)
            last = finish;
        if (firstStart < 0)
            firstStart = static_cast<int>((p.GetStart() - kBase) / 60);
    }
    if (last < 0)
        return t;
    int worked = 0;
    for (int x = last; x >= 0; --x) {
        if (worked == span && (inclusive || (x > 0 && bits[static_cast<std::size_t>(x - 1)])))
            return x;
        if (x > 0)
            worked += bits[static_cast<std::size_t>(x - 1)];
    }
    return firstStart;
}

}  // namespace

TEST(ForeignPeriodList, RandomListsAgreeWithAMinuteBitmap) {
    std::mt19937 rng(20091102);
    for (int round = 0; round < 300; ++round) {
        const CPeriodList a = randomList(rng);
        const CPeriodList b = randomList(rng);
        const Bitmap bitsA = bitmapOf(a);
        const Bitmap bitsB = bitmapOf(b);
        Bitmap both(bitsA.size()), onlyA(bitsA.size()), either(bitsA.size());
        for (std::size_t m = 0; m < bitsA.size(); ++m) {
            both[m] = bitsA[m] && bitsB[m];
            onlyA[m] = bitsA[m] && !bitsB[m];
            either[m] = bitsA[m] != bitsB[m];
        }

        const CPeriodList intersection = a * b;
        EXPECT_EQ(bitmapOf(intersection), both) << round;
        expectOrdered(intersection, false, "*=");
        const CPeriodList difference = a - b;
        EXPECT_EQ(bitmapOf(difference), onlyA) << round;
        expectOrdered(difference, true, "-=");
        const CPeriodList symmetric = a / b;
        EXPECT_EQ(bitmapOf(symmetric), either) << round;
        expectOrdered(symmetric, false, "/=");

        EXPECT_EQ(a.GetLength(), 60LL * countSet(bitsA, 0, kMinutes)) << round;
        for (int probe = 0; probe < 20; ++probe) {
            const int from = static_cast<int>(rng() % kMinutes);
            const int to = from + 1 + static_cast<int>(rng() % 600);
            EXPECT_EQ(a.GetLength(minute(from), minute(to)), 60LL * countSet(bitsA, from, to)) << round;
            EXPECT_EQ(a.PeriodsExist(minute(from), minute(to)), countSet(bitsA, from, to) > 0)
                << round << " " << from << " " << to;

            const int t = static_cast<int>(rng() % kMinutes);
            const int span = static_cast<int>(rng() % 900);
            for (const bool inclusive : {true, false}) {
                EXPECT_EQ(a.IncrementTime(minute(t), 60LL * span, inclusive),
                          minute(stepForward(a, bitsA, t, span, inclusive)))
                    << round << " +" << t << " " << span << " " << inclusive;
                EXPECT_EQ(a.DecrementTime(minute(t), 60LL * span, inclusive),
                          minute(stepBackward(a, bitsA, t, span, inclusive)))
                    << round << " -" << t << " " << span << " " << inclusive;
            }
        }
    }
}
