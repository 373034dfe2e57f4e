// A test's pairs computed ahead of the pair loop on worker threads: the exact path of every pair
// past the value lists, and every pair within them when no detail files are written (their sums
// eight pairs at a time, their counts and percentile limits from the sorted samples, and, where
// a later sort reads it, the group limit their sorts would leave). The loop takes them in order
// and carries the run-wide group limit from one pair to the next.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "cartesian/ExactLargePair.h"
#include "cartesian/PairComparisons.h"

namespace vortel {

// Workers, one per processor core up to four (one fewer while the loop sorts pairs of its own),
// take the pairs in the loop's order, list pairs of one shape up to eight together; the loop
// then waits for each. Every pair is independent
// of the others and computed as it would be alone, so the report is the same byte for byte
// whatever the number of threads. A treatment past the lists is sorted and summed once, on its
// first such pair, and kept for the others: memory in proportion to the treatments' values.
// Without Start, or on one core, each pair (with those that go together with it) is computed
// when the loop asks for it.
class PairsAhead {
public:
    PairsAhead() = default;
    PairsAhead(const PairsAhead&) = delete;
    PairsAhead& operator=(const PairsAhead&) = delete;
    // A test that stops part-way stops the workers after the pairs they hold.
    ~PairsAhead();

    // The pairs (i < j), from the treatments' means, WorkingValues and DetailedDifferences,
    // which stay as they are until the last pair is compared. The workers read the values
    // through const views and the sorted samples as const, each sample made once: no worker
    // writes anything another reads but its own pair's result.
    // A request on `stop` ends the workers between their steps (each walk of the exact path,
    // each pair) and the loop's wait for a pair, which throws CommandStopped; the workers are
    // joined before the stop leaves the test.
    // Pairs within the lists take the fast way (ListPair) unless the hand-over asks to sort
    // every pair, when each is tallied on its own for the partitioned sort (Tally). Where a
    // later sort reads the group limit, each list pair also finds the limit its sort would
    // leave (ListPairResults::Limit), starting from the limit the loop last published
    // (LimitNow; at first the hand-over's).
    void Start(const TestOptions& options, const Treatments& treatments, PairScratch& work,
               const StopToken* stop = nullptr, const SortHandOver* handOver = nullptr);
    // The group limit as the loop left it after its last pair: a pair's sort lowers the limit
    // to the smaller of the limit it finds and a level fixed by its own values, so a pair
    // further on may start from any limit the loop has had since, and split no further.
    void LimitNow(std::int16_t limit) { m_loopLimit.store(limit); }

    // Past the lists: leaves every per-pair result of (i, j), its counts and CartesianIndex,
    // PairSum and PairSumOfSquares, from the treatments' WorkingValues, the differences
    // oriented as the test orients them (larger bootstrap mean first). The sort's fields
    // (SortCount, SortGroupLimit and the rest) are not touched: the sort does not run.
    void CompareExactly(const Treatments& treatments, PairScratch& work, TestResults& results,
                        std::int16_t i, std::int16_t j);

    // Past the lists: the pair's results as CompareExactly leaves them.
    ExactPairResults Exact(const Treatments& treatments, PairScratch& work, std::int16_t i,
                           std::int16_t j);
    // Before Start: the results of an exact pair that another instance computed, taken in
    // place of computing them (ExactPairShare.h).
    void Give(std::int16_t i, std::int16_t j, const ExactPairResults& results);

    // Within the lists: TallyDifferences of the pair, oriented the same way.
    PairTally Tally(const Treatments& treatments, PairScratch& work, std::int16_t i,
                    std::int16_t j);
    // Within the lists, without detail files: the sums in the order of k, taken with those of
    // other pairs of the same shape, and the counts and percentile limits from the sorted
    // samples (ListPairOf).
    ListPairResults ListPair(const Treatments& treatments, PairScratch& work, std::int16_t i,
                             std::int16_t j);
    // Within the lists, the sums already taken (the detail files' pass): the rest of ListPair.
    ListPairResults ListPairSummed(const Treatments& treatments, PairScratch& work, std::int16_t i,
                                   std::int16_t j, const PairTally& summed);
    // After the last pair: treatment t's values in increasing order where a pair past the lists
    // sorted them, else nothing (an empty span).
    std::span<const double> SortedValues(std::int16_t t) const;

    // Without Start: treatment t's values sorted and summed, made once as a pair past the lists
    // makes them (or given), for a test split between instances to hand round.
    const SortedSample& Sorted(const Treatments& treatments, PairScratch& work, std::int16_t t);
    // Without Start, before a pair needs it: treatment t as another instance sorted it from the
    // same values, taken in place of sorting it here. Refused (RunStopped) for a treatment the
    // test does not have, or a sample that is not its values ascending (of another size or
    // order, or with other bit patterns); one already made stays as it is.
    void GiveSorted(const Treatments& treatments, PairScratch& work, std::int16_t t,
                    SortedSample sample);
    // Either throws what the pair's computation threw, on whichever thread it ran: RunStopped
    // for a sample the exact path refuses (ExactLargePair.h), std::bad_alloc for memory.

private:
    using Outcome = std::variant<std::monostate, ExactPairResults, PairTally, ListPairResults>;
    enum class Way { Exact, Tally, List };
    // What a pair's computation needs, fixed before any worker starts.
    struct Pair {
        std::int16_t I = 0, J = 0;
        bool Negate = false;
        double MeanDifference = 0;
        bool Exact = false;
        Way By = Way::Tally;
        std::int64_t RankLower = 0, RankUpper = 0;
    };
    // Set by the worker that took the pair, under the lock.
    struct Slot {
        Outcome Result;
        std::exception_ptr Error;
        bool Done = false;
    };
    static Pair Define(const Treatments& treatments, std::int16_t i, std::int16_t j);
    void TakeValues(const Treatments& treatments, PairScratch& work);
    // Once, for the pairs and samples asked for without Start; treatment t checked.
    void TakeValuesOnce(const Treatments& treatments, PairScratch& work, std::int16_t t);
    const SortedSample& Sample(std::int16_t t);
    // A pair alone: the tally of a pair within the lists, or the exact path.
    Outcome Compute(const Pair& pair, SelectionSpace& space);
    // The pairs of item `item` into their slots (under the lock), or its error into each.
    void ComputeItem(std::size_t item, SelectionSpace& space);
    // A list pair whose sums are taken: its counts and limits.
    ListPairResults FinishListPair(const Pair& pair, PairTally summed, SelectionSpace& space);
    // Treatment t's values sorted ascending, for the list pairs; made once.
    std::span<const double> ListSample(std::int16_t t);
    // The pair's result, from its worker or computed here.
    Outcome Result(const Treatments& treatments, PairScratch& work, std::int16_t i, std::int16_t j);
    void Work();

    std::vector<std::span<const double>> m_values;  // by treatment
    std::vector<std::unique_ptr<const SortedSample>> m_samples;
    std::vector<std::unique_ptr<std::once_flag>> m_sorted;
    SelectionSpace m_space;  // for pairs computed in the loop

    bool m_limitRead = false;
    std::atomic<std::int16_t> m_loopLimit{1024};
    std::vector<std::vector<double>> m_listSamples;
    std::vector<std::unique_ptr<std::once_flag>> m_listSorted;

    std::vector<Pair> m_pairs;  // in the loop's order; not changed once the workers start
    std::vector<Slot> m_slots;  // m_slots[k] is m_pairs[k]'s
    // What a worker takes at a time: one pair, or list pairs whose sums go together.
    std::vector<std::vector<std::size_t>> m_items;
    std::vector<std::size_t> m_itemOf;  // by pair
    // The place in m_pairs of pair (i, j) at i * (MostTreatments + 1) + j; NotAhead for a
    // pair the loop computes itself.
    static constexpr std::size_t NotAhead = static_cast<std::size_t>(-1);
    std::vector<std::size_t> m_place;
    std::map<std::pair<std::int16_t, std::int16_t>, ExactPairResults> m_given;
    std::size_t m_next = 0;  // the first pair no worker has taken
    bool m_stopping = false;
    const StopToken* m_stop = nullptr;
    std::mutex m_lock;
    std::condition_variable m_done;
    std::vector<std::thread> m_workers;
};

}  // namespace vortel
