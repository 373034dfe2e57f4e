/*
 * Shares out the exact pairs of a loaded test (those whose Cartesian count is past the value
 * lists) among instances and computes one instance's share. ExactPairsOfLoaded comes first: it
 * makes the pair loop's checks and summaries and lists the exact pairs in pair order.
 * ComputeShareOfLoaded then takes every Shares-th pair from that list and computes its results,
 * its histogram or both through `ahead`. GivenHistograms lets the finishing instance look up the
 * histograms that other instances computed.
 */
#include "cartesian/ExactPairShare.h"

#include <string>

#include "cartesian/ExactPairPath.h"
#include "cartesian/PairComparisons.h"
#include "cartesian/PairsAhead.h"
#include "cartesian/result/PairOrder.h"
#include "shell/base/RunStopped.h"
#include "shell/state/TestQuestions.h"

namespace vortel {

void CheckShareNumber(int share, int shares, const std::string& of) {
    // Rejecting shares < 1 also keeps the modulo in ComputeShareOfLoaded from dividing by zero;
    // with 3 shares, share 3 stops.
    if (shares < 1 || share < 0 || share >= shares)
        throw RunStopped("A share of " + of + " is numbered 0 to " + std::to_string(shares - 1) +
                         ", not " + std::to_string(share) + ".");
}

std::vector<std::pair<std::int16_t, std::int16_t>> ExactPairsOfLoaded(Treatments& s,
                                                                      PairScratch& work,
                                                                      TestResults& results) {
    CheckTreatmentsFitTest(s);
    SummariseTreatments(s, work, results);
    std::vector<std::pair<std::int16_t, std::int16_t>> exact;
    const std::int16_t n = s.TreatmentCount;
    for (std::int16_t i = 1; i < n; ++i)
        for (std::int16_t j = static_cast<std::int16_t>(i + 1); j <= n; ++j)
            if (PastTheLists(CartesianCount(s, i, j))) exact.emplace_back(i, j);
    return exact;
}

void ComputeShareOfLoaded(const Treatments& s, PairScratch& work, TestSeams& seams,
                          const std::vector<std::pair<std::int16_t, std::int16_t>>& exact,
                          PairsAhead& ahead, ExactPairShare& share) {
    CheckShareNumber(share.Share, share.Shares, "the exact pairs");
    std::vector<std::pair<std::int16_t, std::int16_t>> mine;
    // Example: with 5 exact pairs and Shares 2, Share 1 takes k = 1 and 3, the second and fourth
    // pairs.
    for (std::size_t k = 0; k < exact.size(); ++k)
        if (static_cast<int>(k % static_cast<std::size_t>(share.Shares)) == share.Share)
            mine.push_back(exact[k]);
    // Computed is cleared first, so a repeated call for another share holds only that share's
    // pairs.
    share.Computed.clear();
    seams.events.Began("", static_cast<int>(mine.size()));
    // One pair after another: the instances are the parallelism.
    for (const auto& [i, j] : mine) {
        // A stop is seen between pairs; inside a histogram it is seen only through the stop passed
        // on.
        StopIfRequested(seams.stop);
        seams.events.PairStarted(i, j, PairPhase::Differences);
        ExactPairOutcome o;
        o.I = i;
        o.J = j;
        if (share.Statistics) o.Results = ahead.Exact(s, work, i, j);
        if (share.Histograms) {
            // Oriented as the figure takes the pair: the larger bootstrap mean first.
            const bool iFirst = FirstMinusSecond(s, i, j);
            o.Histogram = HistogramOfDifferences(ahead.Sorted(s, work, iFirst ? i : j).Values,
                                                 ahead.Sorted(s, work, iFirst ? j : i).Values,
                                                 DifferenceBins, seams.stop);
        }
        share.Computed.push_back(std::move(o));
        seams.events.PairDone(i, j, seams.clock.Now());
    }
}

GivenHistogram GivenHistograms(const std::vector<ExactPairOutcome>* given) {
    if (!given) return nullptr;
    return [given](int i, int j) -> const DifferenceHistogram* {
        // The first entry for the pair that has counts wins. An entry holding only Results is
        // passed over, so a histogram given in a separate entry for the same pair is still found.
        for (const ExactPairOutcome& o : *given)
            if (o.I == i && o.J == j && !o.Histogram.Counts.empty()) return &o.Histogram;
        return nullptr;
    };
}

}  // namespace vortel
