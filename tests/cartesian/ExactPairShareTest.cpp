// A test split between instances: each computes its share of the pairs past the value lists, one
// finishes with every share given, and every file it writes (report, tables, the differences
// figure's data) is byte for byte what one run computing every pair writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "cartesian/ExactPairShare.h"
#include "report/DifferencesSvg.h"
#include "shell/base/Clock.h"
#include "shell/base/RunStopped.h"
#include "support/TestFiles.h"

namespace vortel {
namespace {

// B = 2001 is the smallest B whose pair with itself is past the lists (4,004,001 differences).
TreatmentSamples Normal(const std::string& name, int b, double mean, std::uint32_t seed) {
    std::mt19937 engine(seed);
    std::normal_distribution<double> normal(mean, 0.01);
    TreatmentSamples t{name, 30, mean, {}, "r"};
    for (int k = 0; k < b; ++k) t.Values.push_back(normal(engine));
    return t;
}

struct Written {
    std::vector<std::string> names;
    std::vector<std::string> bytes;
    std::string figure;
};

Written Files(const test::TempFolder& folder, const CartesianOutput& output) {
    Written w{folder.Files(), {}, DifferencesFigureSvg(output.Differences)};
    for (const std::string& f : w.names) w.bytes.push_back(test::ReadAll(folder / f));
    return w;
}

// Output to `folder`, with the figure's data kept as the page keeps it.
CartesianOutput WithFigureData(const test::TempFolder& folder) {
    CartesianOutput output{folder.Path()};
    output.WantDifferences = true;
    return output;
}

// An instance that finishes the test, in a folder of its own.
struct Finishing {
    Finishing(const CartesianRequest& request, Clock& clock)
        : test(request, {nullptr, nullptr, &clock, &output}) {}
    test::TempFolder folder;
    CartesianOutput output = WithFigureData(folder);
    SplitTest test;
};

TEST(ExactPairShare, SharesFinishedByOneInstanceWriteTheOneRunsFiles) {
    struct Case {
        const char* label;
        std::vector<TreatmentSamples> treatments;
        std::size_t exactPairs;
        std::size_t sortedTreatments;  // those in the exact pairs
    };
    const Case cases[] = {
        {"three of B = 2001, every pair past the lists",
         {Normal("A", 2001, 0.23, 1), Normal("B", 2001, 0.229, 2), Normal("C", 2001, 0.2, 3)},
         3,
         3},
        {"four, three pairs past the lists and three within (the sort between them)",
         {Normal("A", 2001, 0.23, 4), Normal("B", 500, 0.21, 5), Normal("C", 2002, 0.229, 6),
          Normal("D", 2003, 0.2, 7)},
         3,
         3},
    };
    FixedClock clock(1709802303);
    for (const Case& c : cases) {
        CartesianRequest request;
        request.Treatments = c.treatments;
        request.CsvTables = true;
        test::TempFolder alone;
        CartesianOutput one = WithFigureData(alone);
        RunCartesianTest(request, {nullptr, nullptr, &clock, &one});
        const Written expected = Files(alone, one);
        ASSERT_EQ(expected.names.size(), 3u);

        // The finishing instance finishes with every pair given and writes the one run's files.
        auto finishes = [&](Finishing& finishing, const std::vector<ExactPairOutcome>& given) {
            EXPECT_EQ(given.size(), c.exactPairs);
            finishing.test.Finish(given, {nullptr, nullptr, &clock, &finishing.output});
            const Written got = Files(finishing.folder, finishing.output);
            EXPECT_EQ(got.names, expected.names);
            EXPECT_EQ(got.bytes, expected.bytes);
            EXPECT_EQ(got.figure, expected.figure);
        };
        // An instance that only computes writes nothing.
        CartesianRequest computing = request;
        computing.CsvTables = false;
        for (int shares = 1; shares <= 3; ++shares) {
            SCOPED_TRACE(std::string(c.label) + ", " + std::to_string(shares) + " shares");
            // The finishing instance computes its own share too, as the page's first worker does.
            Finishing finishing(request, clock);
            std::vector<ExactPairOutcome> given;
            for (int k = 0; k < shares; ++k) {
                ExactPairShare share{k, shares, true};
                if (k == 0) {
                    finishing.test.ComputeShare(share, {});
                } else {
                    SplitTest other(computing, {});
                    other.ComputeShare(share, {});
                }
                given.insert(given.end(), share.Computed.begin(), share.Computed.end());
            }
            finishes(finishing, given);
        }
        {
            // As the page hands them out: each of two instances sorts its share of the
            // treatments and gives them to the other; then one pair at a time goes to whichever
            // is free, each instance keeping its test (and the sorted treatments) between pairs.
            SCOPED_TRACE(std::string(c.label) + ", one pair at a time");
            Finishing whole(request, clock);
            SplitTest& finishing = whole.test;
            SplitTest other(computing, {});
            const int pairs = static_cast<int>(finishing.ExactPairs().size());
            ASSERT_EQ(static_cast<std::size_t>(pairs), c.exactPairs);
            EXPECT_EQ(other.ExactPairs(), finishing.ExactPairs());
            const std::vector<std::int16_t> mine = finishing.SortShare(0, 2, {});
            const std::vector<std::int16_t> theirs = other.SortShare(1, 2, {});
            EXPECT_EQ(mine.size() + theirs.size(), c.sortedTreatments);
            for (const std::int16_t t : mine) other.GiveSorted(t, finishing.Sorted(t));
            for (const std::int16_t t : theirs) finishing.GiveSorted(t, other.Sorted(t));
            std::vector<ExactPairOutcome> given;
            for (int k = pairs - 1; k >= 0; --k) {
                ExactPairShare share{k, pairs, true};
                (k % 2 == 0 ? finishing : other).ComputeShare(share, {});
                ASSERT_EQ(share.Computed.size(), 1u);
                given.push_back(share.Computed.front());
            }
            finishes(whole, given);

            // A pair's results from one instance and its histogram from the other, put together.
            Finishing parts(request, clock);
            SplitTest& finishingParts = parts.test;
            std::vector<ExactPairOutcome> together;
            for (int k = 0; k < pairs; ++k) {
                ExactPairShare results{k, pairs, false, true};
                ExactPairShare histogram{k, pairs, true, false};
                (k % 2 == 0 ? finishingParts : other).ComputeShare(results, {});
                (k % 2 == 0 ? other : finishingParts).ComputeShare(histogram, {});
                ASSERT_EQ(results.Computed.size(), 1u);
                ASSERT_EQ(histogram.Computed.size(), 1u);
                EXPECT_TRUE(results.Computed.front().Histogram.Counts.empty());
                ExactPairOutcome o = results.Computed.front();
                o.Histogram = histogram.Computed.front().Histogram;
                together.push_back(o);
            }
            finishes(parts, together);
        }
    }
}

// What another instance hands over that does not fit the test is refused, not taken: a pair
// that is not past the lists; a sorted treatment the test does not have, of another size, of
// other values or not in order; and a share numbered outside the shares.
TEST(ExactPairShare, WhatDoesNotFitTheTestIsRefused) {
    CartesianRequest request;
    request.Treatments = {Normal("A", 100, 0.2, 1), Normal("B", 100, 0.3, 2)};
    SplitTest test(request, {});
    ExactPairOutcome bogus;
    bogus.I = 1;
    bogus.J = 2;
    EXPECT_THROW(test.Finish({bogus}, {}), RunStopped);

    SplitTest sorting(request, {});
    SplitTest other(request, {});
    const SortedSample shorter = SortedSample::From(std::vector<double>(99, 0.2));
    const SortedSample otherValues = SortedSample::From(std::vector<double>(100, 0.2));
    SortedSample unsorted = other.Sorted(1);
    std::reverse(unsorted.Values.begin(), unsorted.Values.end());
    EXPECT_THROW(sorting.GiveSorted(1, shorter), RunStopped);
    EXPECT_THROW(sorting.GiveSorted(1, otherValues), RunStopped);
    EXPECT_THROW(sorting.GiveSorted(1, unsorted), RunStopped);
    EXPECT_THROW(sorting.GiveSorted(2, other.Sorted(1)), RunStopped);  // another treatment's
    EXPECT_THROW(sorting.GiveSorted(3, otherValues), RunStopped);
    EXPECT_THROW(sorting.GiveSorted(0, shorter), RunStopped);
    EXPECT_THROW(sorting.SortShare(2, 2, {}), RunStopped);
    sorting.GiveSorted(1, other.Sorted(1));
    EXPECT_EQ(sorting.Sorted(1).Values, other.Sorted(1).Values);
    EXPECT_EQ(sorting.Sorted(2).Values.size(), 100u);
}

}  // namespace
}  // namespace vortel
