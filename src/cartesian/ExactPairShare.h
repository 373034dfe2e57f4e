// A test's exact pairs (those past the value lists) shared out between instances of the core
// that share no memory, such as the browser page's workers. Each instance reads the treatments
// and computes its share of those pairs, with the histogram the differences figure draws of
// each; one instance then finishes the test with every share's pairs given, and its report,
// tables and figure are byte for byte those of a run that computed every pair itself: each
// pair is computed exactly as the test computes it alone, and the pairs within the lists,
// whose sort hands its state from pair to pair, stay with the instance that finishes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cartesian/CartesianTest.h"
#include "cartesian/ExactLargePair.h"
#include "report/DifferenceHistogram.h"
#include "shell/base/OutputFile.h"

namespace vortel {

class PairsAhead;
struct PairScratch;
struct TestResults;
struct TestSeams;
struct Treatments;

// One exact pair as an instance computed it.
struct ExactPairOutcome {
    int I = 0, J = 0;  // the pair in report positions, I < J
    ExactPairResults Results;
    DifferenceHistogram Histogram;  // the differences figure's; empty when not asked for
};

// Which of the exact pairs an instance takes: the k-th of them in the test's pair order
// (1,2), (1,3), ... when k % Shares == Share (with as many shares as pairs, the one pair
// numbered Share); what of each pair it computes: its results, its histogram or both (two
// instances may each take one part of a pair, the caller putting the parts together before
// Finish); and, set by the step, what it computed.
struct ExactPairShare {
    int Share = 0;
    int Shares = 1;
    bool Histograms = false;
    bool Statistics = true;  // without, a pair's Results are left as they are made
    std::vector<ExactPairOutcome> Computed{};
};

// RunCartesianTest in steps, with the same checks, refusals and files.
class SplitTest {
public:
    // Checks the request and reads its treatments. The output (files, folder, transaction) is
    // the one of every later step; the events, stop and clock are those of this step (the
    // clock, when given, must outlive the test).
    SplitTest(const CartesianRequest& request, const RunControl& control);
    ~SplitTest();
    SplitTest(const SplitTest&) = delete;
    SplitTest& operator=(const SplitTest&) = delete;

    // The test's exact pairs (i < j) in its pair order, to share out.
    const std::vector<std::pair<std::int16_t, std::int16_t>>& ExactPairs();

    // The treatments of the exact pairs, in increasing order, at places share, share + shares,
    // ... of their list, each sorted here as its first pair would sort it. A treatment of a
    // million values takes about a tenth of a second to sort: instances that each sort their
    // share and hand the samples round (Sorted, GiveSorted) sort each treatment once in all.
    std::vector<std::int16_t> SortShare(int share, int shares, const RunControl& control);
    // Treatment t sorted, here or given.
    const SortedSample& Sorted(std::int16_t t);
    // Treatment t as another instance of the same test sorted it, before a pair needs it.
    // Refused (RunStopped) for a treatment the test does not have, or a sample that is not its
    // values in increasing order.
    void GiveSorted(std::int16_t t, SortedSample sample);

    // This instance's share of the exact pairs, one after another, into share.Computed. Events:
    // Began with the number of pairs of the share, then PairStarted and PairDone for each. May
    // be called again for other shares, which are as many shares of the same pairs: a page
    // hands pairs out one at a time to whichever instance is free. A treatment is sorted once,
    // on its first pair, for every later share.
    void ComputeShare(ExactPairShare& share, const RunControl& control);

    // The rest of the test as RunCartesianTest runs it, the exact pairs of `given` (every
    // share's) taken as computed and their histograms, where given, as the figure's.
    CartesianResult Finish(const std::vector<ExactPairOutcome>& given, const RunControl& control);

    struct Run;

private:
    OutputTransaction m_own;
    std::unique_ptr<Run> m_run;
};

// Stops (RunStopped) for a share numbered outside 0 to shares - 1; `of` names what is shared.
void CheckShareNumber(int share, int shares, const std::string& of);

// The exact pairs of a loaded test in its pair order, after the checks the pair loop makes and
// with the treatments summarised as the loop summarises them.
std::vector<std::pair<std::int16_t, std::int16_t>> ExactPairsOfLoaded(Treatments& treatments,
                                                                      PairScratch& work,
                                                                      TestResults& results);

// The share of those pairs, each computed with `ahead`, which keeps the sorted treatments for
// the next share.
void ComputeShareOfLoaded(const Treatments& treatments, PairScratch& work, TestSeams& seams,
                          const std::vector<std::pair<std::int16_t, std::int16_t>>& exact,
                          PairsAhead& ahead, ExactPairShare& share);

// The given pairs' histograms for the figure (none for a pair given without one).
GivenHistogram GivenHistograms(const std::vector<ExactPairOutcome>* given);

}  // namespace vortel
