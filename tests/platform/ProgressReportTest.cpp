// The progress of a long step: reports mapped through nested spans onto the whole, told to the
// installed sink in thousandths only when they grow.

#include "platform/ProgressReport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace kvt::platform;

namespace {

struct Heard : IProgressSink {
    std::vector<int> values;
    void progressed(int permille) override { values.push_back(permille); }
};

}  // namespace

TEST(ProgressReport, WithoutASinkNothingIsWantedOrHeard) {
    EXPECT_FALSE(progressWanted());
    const CProgressSpan span(0.2, 0.4);
    reportProgress(1, 2);  // nobody to tell: no effect, no failure
    Heard heard;
    {
        const CProgressSinkScope scope(&heard);
        EXPECT_TRUE(progressWanted());
    }
    EXPECT_FALSE(progressWanted());
    EXPECT_TRUE(heard.values.empty());
}

TEST(ProgressReport, NestedSpansMapOntoTheWholeAndOnlyGrowingValuesAreTold) {
    Heard heard;
    {
        const CProgressSinkScope scope(&heard);
        {
            const CProgressSpan reading(0, 0.5);
            reportProgress(1, 4);   // 125
            reportProgress(1, 4);   // the same: not told again
            reportProgress(0, 4);   // back: not told
            {
                const CProgressSpan part(0.5, 1);  // 250..500 of the whole
                reportProgress(1, 2);              // 375
                reportProgress(7, 0);              // no total: nothing
                reportProgress(5, 2);              // more than the total counts as all of it
            }                                      // its end: 500, already told
        }
        const CProgressSpan scheduling(0.5, 1);
        reportProgress(1, 10);  // 550
    }                           // the last span's end: 1000
    EXPECT_EQ(heard.values, (std::vector<int>{125, 375, 500, 550, 1000}));
}

TEST(ProgressReport, ASpanEndsDoneUnlessAnExceptionEndsIt) {
    Heard heard;
    const CProgressSinkScope scope(&heard);
    try {
        const CProgressSpan failing(0, 0.5);
        reportProgress(1, 5);  // 100
        throw std::runtime_error("cut short");
    } catch (const std::runtime_error &) {
    }
    { const CProgressSpan quiet(0.5, 0.8); }  // ends done: 800
    EXPECT_EQ(heard.values, (std::vector<int>{100, 800}));
}

TEST(ProgressReport, AnInnerSinkHearsItsOwnWholeAndTheOuterOneComesBack) {
    Heard outer;
    Heard inner;
    const CProgressSinkScope outerScope(&outer);
    const CProgressSpan half(0, 0.5);
    reportProgress(1, 2);  // 250 for the outer sink
    {
        const CProgressSinkScope innerScope(&inner);
        reportProgress(1, 2);  // a whole of its own: 500
    }
    reportProgress(2, 2);  // 500 for the outer sink again
    EXPECT_EQ(outer.values, (std::vector<int>{250, 500}));
    EXPECT_EQ(inner.values, (std::vector<int>{500}));
}
