// Pairs within the value lists take their percentile limits by selection and their sums side by
// side with other pairs'; the partitioned sort of every pair, as the test ran before, must give
// the very same results, bit for bit, and leave the same group limit for the session's later
// sorts.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "cartesian/CartesianTest.h"
#include "cartesian/PairSums.h"
#include "shell/base/DoubleText.h"
#include "shell/state/AnalysisState.h"
#include "support/TestFiles.h"

namespace vortel {
namespace {

// One random test: 2 to 5 treatments of B = 2 to 300 values, of one B or several, as ties,
// spread, constants, values a rounding apart, or a copy of another treatment.
CartesianRequest RandomTest(std::mt19937_64& engine) {
    auto below = [&](int n) { return static_cast<int>(engine() % static_cast<unsigned>(n)); };
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    CartesianRequest request;
    request.Transform = static_cast<Transformation>(below(3));
    const bool inUnit = request.Transform != Transformation::None;
    request.Reversed = below(4) == 0;
    const int count = 2 + below(4);
    const int sharedB = 2 + below(299);
    for (int t = 0; t < count; ++t) {
        TreatmentSamples s;
        s.Name = "T" + std::to_string(t + 1);
        s.SampleSize = 2 + below(30);
        s.Original = 0.5;
        const int b = below(3) == 0 ? 2 + below(299) : sharedB;
        const double centre = inUnit ? 0.2 + 0.6 * unit(engine) : 10 * unit(engine) - 5;
        const int kind = t > 0 && below(6) == 0 ? 5 : below(5);
        for (int k = 0; k < b; ++k) {
            double v = 0;
            switch (kind) {
                case 0:  // spread
                    v = centre + 0.1 * (unit(engine) - 0.5);
                    break;
                case 1:  // few values, many ties
                    v = centre + 0.02 * below(4);
                    break;
                case 2:  // constant
                    v = centre;
                    break;
                case 3:  // two values a rounding apart
                    v = k % 2 ? 0.1 + 0.2 : 0.3;
                    break;
                case 4:  // fiftieths
                    v = inUnit ? std::round(centre * 50 + below(5)) / 50 - 0.01
                               : std::round(centre * 50) / 50 + below(3) / 50.0;
                    break;
                default:  // a copy of the treatment before
                    break;
            }
            s.Values.push_back(v);
        }
        if (kind == 5) s.Values = request.Treatments.back().Values;
        if (!inUnit && below(10) == 0) s.Values[0] = -0.0;
        request.Treatments.push_back(s);
    }
    return request;
}

void ExpectSameBits(double fast, double sorted, const std::string& what) {
    EXPECT_EQ(BitsOf(fast), BitsOf(sorted)) << what << ": " << fast << " against " << sorted;
}

void ExpectSameResult(const CartesianResult& fast, const CartesianResult& sorted) {
    ASSERT_EQ(fast.Pairs.size(), sorted.Pairs.size());
    for (std::size_t k = 0; k < fast.Pairs.size(); ++k) {
        const PairResult& f = fast.Pairs[k];
        const PairResult& s = sorted.Pairs[k];
        const std::string pair = "pair " + std::to_string(f.I) + "-" + std::to_string(f.J);
        ExpectSameBits(f.Mean, s.Mean, pair + " mean");
        ExpectSameBits(f.Variance, s.Variance, pair + " variance");
        ExpectSameBits(f.SE, s.SE, pair + " SE");
        ExpectSameBits(f.TLower, s.TLower, pair + " t lower");
        ExpectSameBits(f.TUpper, s.TUpper, pair + " t upper");
        ExpectSameBits(f.PercentileLower, s.PercentileLower, pair + " percentile lower");
        ExpectSameBits(f.PercentileUpper, s.PercentileUpper, pair + " percentile upper");
        ExpectSameBits(f.P, s.P, pair + " P");
        EXPECT_EQ(f.Insignificant, s.Insignificant) << pair;
        EXPECT_EQ(f.Significant, s.Significant) << pair;
        EXPECT_EQ(f.Minuend, s.Minuend) << pair;
    }
    for (std::size_t t = 0; t < fast.Treatments.size(); ++t) {
        ExpectSameBits(fast.Treatments[t].PercentileLower, sorted.Treatments[t].PercentileLower,
                       "treatment percentile");
        EXPECT_EQ(fast.Treatments[t].Letters, sorted.Treatments[t].Letters);
    }
    ExpectSameBits(fast.F, sorted.F, "F");
}

TEST(FastPairs, TwoHundredRandomTestsGiveWhatTheFullSortGave) {
    std::mt19937_64 engine(20240307);
    // Sessions carry the group limit from test to test; every fifth test starts a new one.
    std::unique_ptr<AnalysisState> sorting, fast;
    for (int n = 0; n < 200; ++n) {
        if (n % 5 == 0) {
            sorting = std::make_unique<AnalysisState>();
            fast = std::make_unique<AnalysisState>();
            SetEditionValues(*sorting);
            SetEditionValues(*fast);
            sorting->SortEveryPair = true;
        }
        const CartesianRequest request = RandomTest(engine);
        SCOPED_TRACE("test " + std::to_string(n) + ", " +
                     std::to_string(request.Treatments.size()) + " treatments");
        RunControl control;
        control.Session = sorting.get();
        const CartesianResult sorted = RunCartesianTest(request, control);
        control.Session = fast.get();
        const CartesianResult quick = RunCartesianTest(request, control);
        ExpectSameResult(quick, sorted);
        EXPECT_EQ(fast->SortGroupLimit, sorting->SortGroupLimit);
        EXPECT_EQ(fast->SortCount, sorting->SortCount);
        ExpectSameBits(fast->SortTotal, sorting->SortTotal, "sort total");
        ExpectSameBits(fast->SortMean, sorting->SortMean, "sort mean");
        // A run that ends with its test skips the splits: the same results all the same.
        const CartesianResult alone = RunCartesianTest(request, {});
        ExpectSameResult(alone, sorted);
        if (HasFailure()) break;
    }
}

// Detail files: the pass that writes them sums too, and the limits still come by selection.
TEST(FastPairs, WithDetailFilesTheSameFilesAndResults) {
    std::mt19937_64 engine(7);
    for (int n = 0; n < 4; ++n) {
        CartesianRequest request = RandomTest(engine);
        request.DetailFiles = true;
        request.FlowRecord = true;
        test::TempFolder sortedFolder, fastFolder;
        AnalysisState sorting, fast;
        SetEditionValues(sorting);
        SetEditionValues(fast);
        sorting.SortEveryPair = true;
        CartesianOutput sortedOut{sortedFolder.Path()}, fastOut{fastFolder.Path()};
        RunControl control;
        control.Session = &sorting;
        control.Output = &sortedOut;
        FixedClock clock(1709802303);
        control.Time = &clock;
        const CartesianResult sorted = RunCartesianTest(request, control);
        control.Session = &fast;
        control.Output = &fastOut;
        const CartesianResult quick = RunCartesianTest(request, control);
        ExpectSameResult(quick, sorted);
        EXPECT_EQ(fast.SortGroupLimit, sorting.SortGroupLimit);
        ASSERT_EQ(fastFolder.Files(), sortedFolder.Files());
        for (const std::string& name : fastFolder.Files())
            EXPECT_EQ(test::ReadAll(fastFolder / name), test::ReadAll(sortedFolder / name)) << name;
    }
}

// Pairs summed together give each pair's own running sums, whatever their shapes and however
// many go together.
TEST(FastPairs, SumsTakenTogetherAreEachPairsOwn) {
    std::mt19937_64 engine(11);
    std::normal_distribution<double> normal(0.3, 0.01);
    std::vector<std::vector<double>> samples;
    for (int t = 0; t < 12; ++t) {
        samples.emplace_back(t % 4 == 3 ? 5 : 37);
        for (double& v : samples.back()) v = normal(engine);
    }
    std::vector<SummedPair> pairs;
    for (int i = 0; i < 12; ++i)
        for (int j = i + 1; j < 12; j += 2) pairs.push_back({samples[i], samples[j]});
    SumPairsTogether(pairs);
    for (const SummedPair& p : pairs) {
        double sum = 0, squares = 0;
        for (const double x : p.X)
            for (const double y : p.Y) {
                const double d = x - y;
                sum += d;
                squares += d * d;
            }
        ExpectSameBits(p.Sum, sum, "sum");
        ExpectSameBits(p.SumOfSquares, squares, "squares");
    }
}

}  // namespace
}  // namespace vortel
