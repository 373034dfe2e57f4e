/*
 * Builds each pair's histogram of Cartesian differences from sorted samples. SortStoppably sorts a
 * treatment's values in slices and merges them, checking the stop token between steps.
 * HistogramOfDifferences takes its bins from the sample extremes and fills each count as the
 * difference of CountDifferencesBelow at consecutive edges. DifferencesOfPairs copies each pair's
 * marks from the result. It takes the histogram from `given` when that has one, and otherwise
 * sorts each needed treatment once, keeping it in a map, before counting.
 */
#include "report/DifferenceHistogram.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

#include "shell/base/RunStopped.h"
#include "shell/state/PairScratch.h"
#include "shell/state/TestResults.h"
#include "shell/state/Treatments.h"

namespace vortel {

namespace {

// Sorts ascending in slices, merged pairwise, with a look at `stop` between the steps: one sort
// of a million values takes a tenth of a second or more, too long to keep a stop waiting.
void SortStoppably(std::vector<double>& v, const StopToken* stop) {
    constexpr std::size_t Slice = std::size_t{1} << 16;
    const std::size_t n = v.size();
    const auto at = [&v, n](std::size_t k) {
        return v.begin() + static_cast<std::ptrdiff_t>(std::min(k, n));
    };
    for (std::size_t a = 0; a < n; a += Slice) {
        StopIfRequested(stop);
        std::sort(at(a), at(a + Slice));
    }
    // Merge passes double the run width each time; for n = 150,000 the first pass merges [0,
    // 65,536) with [65,536, 131,072) and leaves the last slice alone, and the second merges [0,
    // 131,072) with the rest. `at` clamps every end to n.
    for (std::size_t width = Slice; width < n; width *= 2)
        for (std::size_t a = 0; a + width < n; a += 2 * width) {
            StopIfRequested(stop);
            std::inplace_merge(at(a), at(a + width), at(a + 2 * width));
        }
}

}  // namespace

DifferenceHistogram HistogramOfDifferences(std::span<const double> larger,
                                           std::span<const double> smaller, int bins,
                                           const StopToken* stop) {
    if (larger.empty() || smaller.empty() || bins < 1)
        throw RunStopped("A histogram of differences needs two samples and at least one bin.");
    // 64-bit because two samples of a million values give 10^12 differences, far past 32 bits.
    const std::int64_t total =
        static_cast<std::int64_t>(larger.size()) * static_cast<std::int64_t>(smaller.size());
    // Rounding keeps the order of exact differences, so the extremes come from the extremes.
    const double low = larger.front() - smaller.back();
    const double high = larger.back() - smaller.front();
    DifferenceHistogram h;
    // When high is not above low, for example two samples of one value each, a single bin [low,
    // high] holds the whole total.
    if (!(high > low)) {
        h.Edges = {low, high};
        h.Counts = {total};
        return h;
    }
    const double width = (high - low) / bins;
    h.Edges.resize(static_cast<std::size_t>(bins) + 1);
    for (int k = 0; k < bins; ++k) h.Edges[static_cast<std::size_t>(k)] = low + width * k;
    // Set exactly rather than as low + width * bins, which rounding can leave just below the
    // largest difference.
    h.Edges.back() = high;
    h.Counts.resize(static_cast<std::size_t>(bins));
    // Nothing lies below the smallest difference; everything lies at or below the largest.
    std::int64_t below = 0;
    // Counts come from running totals below each inner edge; with 2 bins, 3 differences below
    // Edges[1] and 10 in all give Counts {3, 7}. The last bin takes the total, so differences
    // equal to high are counted.
    for (std::size_t k = 0; k < h.Counts.size(); ++k) {
        StopIfRequested(stop);
        const std::int64_t next = k + 1 < h.Counts.size()
                                      ? CountDifferencesBelow(larger, smaller, h.Edges[k + 1])
                                      : total;
        h.Counts[k] = next - below;
        below = next;
    }
    return h;
}

std::vector<PairDifferences> DifferencesOfPairs(const CartesianResult& result,
                                                const TreatmentValues& valuesOf, int bins,
                                                const StopToken* stop,
                                                const PairsProgress& pairDone,
                                                const GivenHistogram& given) {
    // Each treatment taken and sorted once, when a pair counted here first needs it.
    std::map<int, std::vector<double>> sorted;
    // Returns a reference into the map, which stays valid as later treatments are emplaced.
    const auto sortedValues = [&](int t) -> const std::vector<double>& {
        auto at = sorted.find(t);
        if (at == sorted.end()) {
            StopIfRequested(stop);
            at = sorted.emplace(t, valuesOf(t)).first;
            SortStoppably(at->second, stop);
        }
        return at->second;
    };
    std::vector<PairDifferences> pairs;
    for (const PairResult& r : result.Pairs) {
        PairDifferences p;
        p.I = r.I;
        p.J = r.J;
        p.Minuend = result.Treatment(r.Minuend).Name;
        p.Subtrahend = result.Treatment(r.Subtrahend).Name;
        p.Mean = r.Mean;
        p.TLower = r.TLower;
        p.TUpper = r.TUpper;
        p.PercentileLower = r.PercentileLower;
        p.PercentileUpper = r.PercentileUpper;
        p.P = r.P;
        // Both an empty `given` and a null answer from it send the pair to be counted here.
        const DifferenceHistogram* computed = given ? given(r.I, r.J) : nullptr;
        p.Histogram = computed ? *computed
                               : HistogramOfDifferences(sortedValues(r.Minuend),
                                                        sortedValues(r.Subtrahend), bins, stop);
        pairs.push_back(std::move(p));
        // Reported after each pair, so `done` runs from 1 to the number of pairs.
        if (pairDone)
            pairDone(static_cast<int>(pairs.size()), static_cast<int>(result.Pairs.size()));
    }
    return pairs;
}

TreatmentValues WorkingValuesOf(const Treatments& treatments, const PairScratch& work) {
    // Captures both arguments by reference, so they must outlive the returned function. It reads
    // values 1 to B; a B of zero or less gives an empty vector.
    return [&treatments, &work](int t) {
        const std::int32_t b = treatments.BootstrapNumber(t);
        std::vector<double> v;
        v.reserve(static_cast<std::size_t>(std::max(b, 0)));
        for (std::int32_t k = 1; k <= b; ++k) v.push_back(work.WorkingValues.Get(k, t));
        return v;
    };
}

std::vector<PairDifferences> DifferencesOfPairs(const Treatments& treatments,
                                                const TestResults& results, const PairScratch& work,
                                                int bins, const StopToken* stop,
                                                const PairsProgress& pairDone,
                                                const GivenHistogram& given) {
    return DifferencesOfPairs(CartesianResultOf(treatments, results, work),
                              WorkingValuesOf(treatments, work), bins, stop, pairDone, given);
}

}  // namespace vortel
