/*
 * Computes the test's pairs ahead of the pair loop. Start defines each pair (orientation, mean
 * difference, percentile ranks and way of computing), groups consecutive list pairs of one shape
 * into items of up to eight, and starts workers that take items in order under m_lock and store
 * each pair's outcome or exception in its slot. The loop asks through Exact, Tally, ListPair or
 * CompareExactly, which reach Result: it returns a given result, waits for the slot, computes the
 * item itself when no worker runs, or computes a pair that was never placed. Sorted samples are
 * made once per treatment behind once_flags and then only read, so workers and loop share them.
 */
#include "cartesian/PairsAhead.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "cartesian/ExactPairPath.h"
#include "cartesian/PairSums.h"
#include "cartesian/result/PairOrder.h"
#include "shell/base/DoubleText.h"
#include "shell/base/RunStopped.h"
#include "sorting/DifferenceSort.h"

namespace vortel {

namespace {

// A null token never asks to stop.
bool Requested(const StopToken* stop) { return stop != nullptr && stop->Requested(); }

// A wrapping sum and an exclusive-or of bit patterns: neither depends on the order of the values,
// so any permutation of the same values gives an equal digest.
struct BitsDigest {
    std::uint64_t Sum = 0, Xor = 0;
    bool operator==(const BitsDigest&) const = default;
};

BitsDigest DigestOf(std::span<const double> values) {
    BitsDigest d;
    for (const double x : values) {
        const std::uint64_t bits = BitsOf(x);
        d.Sum += bits;
        d.Xor ^= bits;
    }
    return d;
}

// The tally's sums from a pair's running sums; the differences of a negated pair are the
// others' negated, and so is their running sum, but for a zero sum, which stays +0.
PairTally SummedTally(const SummedPair& summed, bool negate) {
    PairTally t;
    // A sum of 0 stays +0 rather than becoming -0; 3.5 becomes -3.5. The sum of squares needs no
    // change, since each square is the same for d and -d.
    t.Sum = negate && summed.Sum != 0 ? -summed.Sum : summed.Sum;
    t.SumOfSquares = summed.SumOfSquares;
    return t;
}

std::size_t PlaceOf(std::int16_t i, std::int16_t j) {
    // Row-major place with rows of MostTreatments + 1: pair (2, 5) sits at 2 * (MostTreatments +
    // 1) + 5. Row 0 stays unused because treatments start at 1.
    return static_cast<std::size_t>(i) * (MostTreatments + 1) + static_cast<std::size_t>(j);
}

}  // namespace

PairsAhead::~PairsAhead() {
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        // Set under the lock so that a worker's next check in Work sees it and takes no further
        // item; a worker still finishes the item it holds, and every thread is joined before the
        // members it reads are destroyed.
        m_stopping = true;
    }
    for (std::thread& worker : m_workers) worker.join();
}

PairsAhead::Pair PairsAhead::Define(const Treatments& treatments, std::int16_t i, std::int16_t j) {
    const double c = CartesianCount(treatments, i, j);
    Pair pair;
    pair.I = i;
    pair.J = j;
    // The test puts the larger bootstrap mean first, so Negate is set when that order is j before
    // i; MeanDifference is therefore never negative.
    pair.Negate = !FirstMinusSecond(treatments, i, j);
    pair.MeanDifference = std::fabs(treatments.BootstrapMean(i) - treatments.BootstrapMean(j));
    pair.Exact = PastTheLists(c);
    // Tally is only the default for pairs within the lists; Start changes it to List unless every
    // pair is to be sorted.
    pair.By = pair.Exact ? Way::Exact : Way::Tally;
    // The 2.5% and 97.5% ranks among the c differences bound the central 95% interval.
    pair.RankLower = PercentileRank(c, 0.025);
    pair.RankUpper = PercentileRank(c, 0.975);
    return pair;
}

std::span<const double> PairsAhead::SortedValues(std::int16_t t) const {
    const auto k = static_cast<std::size_t>(t);
    // Each sample was made before the pair that needed it was handed to the loop, under the
    // lock the loop took to receive it.
    if (k >= m_samples.size() || !m_samples[k]) return {};
    return m_samples[k]->Values;
}

const SortedSample& PairsAhead::Sample(std::int16_t t) {
    const auto k = static_cast<std::size_t>(t);
    // When several workers need the same treatment, the first one sorts it and the others block
    // until the sample exists. The flags are held by pointer because a once_flag cannot be moved
    // inside a vector.
    std::call_once(*m_sorted[k], [&] {
        m_samples[k] =
            std::make_unique<const SortedSample>(SortedSample::From(m_values[k], m_stop));
    });
    return *m_samples[k];
}

void PairsAhead::TakeValuesOnce(const Treatments& treatments, PairScratch& work, std::int16_t t) {
    // m_values is empty only before Start or a first call of this kind, so the values are taken
    // once. Treatment 0 and any t above TreatmentCount are refused.
    if (m_values.empty()) TakeValues(treatments, work);
    if (t < 1 || static_cast<std::size_t>(t) >= m_values.size())
        throw RunStopped("The test has no treatment " + std::to_string(t) + ".");
}

const SortedSample& PairsAhead::Sorted(const Treatments& treatments, PairScratch& work,
                                       std::int16_t t) {
    TakeValuesOnce(treatments, work, t);
    return Sample(t);
}

void PairsAhead::GiveSorted(const Treatments& treatments, PairScratch& work, std::int16_t t,
                            SortedSample sample) {
    TakeValuesOnce(treatments, work, t);
    const auto k = static_cast<std::size_t>(t);
    // The size is checked first, so the digest compares lists of equal length.
    if (sample.Values.size() != m_values[k].size())
        throw RunStopped("Treatment " + std::to_string(t) + " came back sorted with " +
                         std::to_string(sample.Values.size()) + " values, not " +
                         std::to_string(m_values[k].size()) + ".");
    // A sample of other values would give wrong results without a word: it must be ascending
    // and hold the same bit patterns (their sum and exclusive-or, which no order changes), a
    // few milliseconds against a tenth of a second of sorting.
    if (!std::is_sorted(sample.Values.begin(), sample.Values.end()) ||
        DigestOf(sample.Values) != DigestOf(m_values[k]))
        throw RunStopped("Treatment " + std::to_string(t) +
                         " came back sorted without this test's values.");
    // When the sample was already made, by sorting or by an earlier GiveSorted, this lambda does
    // not run and the given sample is dropped.
    std::call_once(*m_sorted[k],
                   [&] { m_samples[k] = std::make_unique<const SortedSample>(std::move(sample)); });
}

PairsAhead::Outcome PairsAhead::Compute(const Pair& pair, SelectionSpace& space) {
    // A tally pair reads the unsorted values, so its sums follow the order of k. Every other pair
    // takes the exact path, which sorts both samples on first use.
    if (pair.By == Way::Tally) {
        return TallyDifferences(m_values[static_cast<std::size_t>(pair.I)],
                                m_values[static_cast<std::size_t>(pair.J)], pair.Negate,
                                pair.MeanDifference);
    }
    return ExactPairStatistics(Sample(pair.I), Sample(pair.J), pair.Negate, pair.MeanDifference,
                               pair.RankLower, pair.RankUpper, space);
}

std::span<const double> PairsAhead::ListSample(std::int16_t t) {
    const auto k = static_cast<std::size_t>(t);
    // This is a separate copy from the exact path's SortedSample, because list pairs need only the
    // values ascending.
    std::call_once(*m_listSorted[k], [&] {
        m_listSamples[k].assign(m_values[k].begin(), m_values[k].end());
        std::sort(m_listSamples[k].begin(), m_listSamples[k].end());
    });
    return m_listSamples[k];
}

ListPairResults PairsAhead::FinishListPair(const Pair& pair, PairTally summed,
                                           SelectionSpace& space) {
    const std::span<const double> x = m_values[static_cast<std::size_t>(pair.I)];
    const std::span<const double> y = m_values[static_cast<std::size_t>(pair.J)];
    ListPairResults r;
    const DifferenceList list{x, y, pair.Negate, summed.Sum};
    // When the selection cannot take these values, the limits stay at 0 and Sort sends the pair to
    // the partitioned sort, which forms the differences itself.
    if (!DifferencesSelectable(list)) {
        // Only the counts are wanted here; the sort forms the differences for the limits.
        r.Tally = TallyDifferences(x, y, pair.Negate, pair.MeanDifference);
        r.Sort = true;
        return r;
    }
    const std::span<const double> xs = ListSample(pair.I), ys = ListSample(pair.J);
    const ExactPairResults counted = DifferenceCountsAndLimits(
        xs, ys, pair.Negate, pair.MeanDifference, pair.RankLower, pair.RankUpper, space);
    r.Tally = summed;
    r.Tally.Low = counted.Low;
    r.Tally.High = counted.High;
    r.Tally.Significant = counted.Significant;
    r.PercentileLower = counted.PercentileLower;
    r.PercentileUpper = counted.PercentileUpper;
    // The sort's first split, at the mean of the running sum: below it go the differences
    // under the mean.
    const std::int64_t c = static_cast<std::int64_t>(x.size() * y.size());
    // The mean from the running sum, as the sort's first split takes it: with 1000 and 1000
    // values, c is 1000000 and the mean is Sum / 1000000.
    const double mean = summed.Sum / static_cast<double>(static_cast<std::int32_t>(c));
    const std::int64_t below =
        pair.Negate ? CountDifferencesBelow(ys, xs, mean) : CountDifferencesBelow(xs, ys, mean);
    // below == 0 means every difference is at or above the mean, and below == c means all lie
    // under it. Either way the split separates nothing, so the limits are read from the order that
    // split leaves and the pair's limit is 1.
    if (below == 0 || below == c) {
        r.OneSided = true;
        r.PercentileLower = ValuePlacedByFirstSplit(list, below == 0, pair.RankLower);
        r.PercentileUpper = ValuePlacedByFirstSplit(list, below == 0, pair.RankUpper);
        r.Limit = 1;
    } else if (m_limitRead) {
        // With a limit of two groups or fewer the sort splits once, which leaves no group empty.
        const std::int16_t from = m_loopLimit.load();
        // Starts from the limit the loop last published in LimitNow (or the hand-over's), which
        // may be lower than when the pair was queued.
        r.Limit = from > 2 ? GroupLimitAfterSort(list, from) : from;
    }
    return r;
}

void PairsAhead::ComputeItem(std::size_t item, SelectionSpace& space) {
    const std::vector<std::size_t>& ks = m_items[item];
    std::vector<Outcome> results(ks.size());
    std::exception_ptr error;
    try {
        // An item that is not a list item holds exactly one pair, as Start built it.
        if (m_pairs[ks[0]].By != Way::List) {
            results[0] = Compute(m_pairs[ks[0]], space);
        } else {
            std::vector<SummedPair> summed;
            for (const std::size_t k : ks)
                summed.push_back({m_values[static_cast<std::size_t>(m_pairs[k].I)],
                                  m_values[static_cast<std::size_t>(m_pairs[k].J)]});
            // The sums of all pairs in the item are taken together first; the counts and limits
            // then follow pair by pair, with a stop check between them.
            SumPairsTogether(summed);
            for (std::size_t e = 0; e < ks.size(); ++e) {
                StopIfRequested(m_stop);
                const Pair& pair = m_pairs[ks[e]];
                results[e] = FinishListPair(pair, SummedTally(summed[e], pair.Negate), space);
            }
        }
    } catch (...) {
        // One failure marks every pair of the item, so the loop rethrows it for whichever of them
        // it asks for first.
        error = std::current_exception();
    }
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        for (std::size_t e = 0; e < ks.size(); ++e)
            m_slots[ks[e]] = {error ? Outcome{} : std::move(results[e]), error, true};
    }
    // Sent after the lock is released, so the waiting loop can take the lock at once.
    m_done.notify_all();
}

void PairsAhead::TakeValues(const Treatments& treatments, PairScratch& work) {
    const std::int16_t n = treatments.TreatmentCount;
    // Index 0 is left unused so that a treatment's number is also its index: n + 1 entries.
    m_values.assign(static_cast<std::size_t>(n) + 1, {});
    m_samples.clear();
    m_samples.resize(static_cast<std::size_t>(n) + 1);
    m_sorted.clear();
    for (std::int16_t t = 0; t <= n; ++t) m_sorted.push_back(std::make_unique<std::once_flag>());
    m_listSamples.assign(static_cast<std::size_t>(n) + 1, {});
    m_listSorted.clear();
    for (std::int16_t t = 0; t <= n; ++t)
        m_listSorted.push_back(std::make_unique<std::once_flag>());
    for (std::int16_t t = 1; t <= n; ++t) {
        // The first b values after position Through(b) of the treatment's working list, viewed in
        // place without copying.
        const auto b = static_cast<std::int64_t>(treatments.BootstrapNumberReal(t));
        m_values[static_cast<std::size_t>(t)] = {work.WorkingValues.List(t).Through(b) + 1,
                                                 static_cast<std::size_t>(b)};
    }
}

void PairsAhead::Start(const TestOptions& options, const Treatments& treatments, PairScratch& work,
                       const StopToken* stop, const SortHandOver* handOver) {
    const bool sortEveryPair = handOver && handOver->SortEveryPair;
    // The group limit is read only for list pairs, so it is never read when every pair is sorted.
    m_limitRead = handOver && handOver->LimitReadLater && !sortEveryPair;
    if (handOver && handOver->SortGroupLimitSet) m_loopLimit.store(handOver->SortGroupLimit);
    m_stop = stop;
    m_space.Stop = stop;
    TakeValues(treatments, work);
    const std::int16_t n = treatments.TreatmentCount;
    // Sized for every (i, j) up to MostTreatments; a pair with no place here is computed by the
    // loop when it asks.
    m_place.assign(PlaceOf(MostTreatments, MostTreatments) + 1, NotAhead);
    bool sorting = false;
    for (std::int16_t i = 1; i < n; ++i) {
        for (std::int16_t j = static_cast<std::int16_t>(i + 1); j <= n; ++j) {
            Pair pair = Define(treatments, i, j);
            if (!pair.Exact) pair.By = sortEveryPair ? Way::Tally : Way::List;
            // This is set before the pairs are skipped, so a pair the loop will sort for its
            // detail file still counts as the loop sorting.
            sorting = sorting || pair.By == Way::Tally;
            if (m_given.count({i, j})) continue;
            // Detail files are written as the pass goes, in the loop.
            if (!pair.Exact && options.DetailedDifferences) continue;
            m_place[PlaceOf(i, j)] = m_pairs.size();
            m_pairs.push_back(pair);
        }
    }
    m_slots.resize(m_pairs.size());
    // List pairs of one shape go together, up to eight, in the loop's order; the rest alone.
    m_itemOf.assign(m_pairs.size(), 0);
    // Only neighbours in loop order are joined: list shapes A, A, B, A give the items {A, A}, {B},
    // {A}.
    for (std::size_t k = 0; k < m_pairs.size(); ++k) {
        const Pair& pair = m_pairs[k];
        const auto shape = [&](const Pair& p) {
            return std::pair{m_values[static_cast<std::size_t>(p.I)].size(),
                             m_values[static_cast<std::size_t>(p.J)].size()};
        };
        if (pair.By == Way::List && !m_items.empty()) {
            std::vector<std::size_t>& last = m_items.back();
            const Pair& other = m_pairs[last.front()];
            if (other.By == Way::List && last.size() < 8 && shape(other) == shape(pair)) {
                last.push_back(k);
                m_itemOf[k] = m_items.size() - 1;
                continue;
            }
        }
        m_items.push_back({k});
        m_itemOf[k] = m_items.size() - 1;
    }
    // A thread of its own is no faster than the loop; and while the loop sorts, it keeps a core.
    const std::size_t cores = std::min(std::thread::hardware_concurrency(), 4u);
    const std::size_t spare = cores > 1 ? cores - (sorting ? 1 : 0) : 0;
    const std::size_t workers = std::min(spare, m_items.size());
    try {
        // Threads that already started keep working, and Result computes the items they leave.
        for (std::size_t k = 0; k < workers; ++k) m_workers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // Fewer threads than asked for, or none: the loop computes what no worker takes.
    }
}

void PairsAhead::Work() {
    SelectionSpace space;
    space.Stop = m_stop;
    for (;;) {
        std::size_t item = 0;
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            // m_next advances under the lock, so each item goes to exactly one worker.
            if (m_stopping || m_next == m_items.size() || Requested(m_stop)) return;
            item = m_next++;
        }
        ComputeItem(item, space);
    }
}

PairsAhead::Outcome PairsAhead::Result(const Treatments& treatments, PairScratch& work,
                                       std::int16_t i, std::int16_t j) {
    // Given results come first, before any lookup of a place.
    if (const auto given = m_given.find({i, j}); given != m_given.end()) return given->second;
    // Before Start, m_place is empty, so every pair counts as not placed.
    const std::size_t k = m_place.empty() ? NotAhead : m_place[PlaceOf(i, j)];
    if (k != NotAhead) {
        std::unique_lock<std::mutex> lock(m_lock);
        // The lock is released around ComputeItem because that function takes the lock itself.
        // Done skips an item that an earlier pair of the same item has already filled.
        if (m_workers.empty()) {
            // Computed here, with the pairs that go with it.
            if (!m_slots[k].Done) {
                lock.unlock();
                ComputeItem(m_itemOf[k], m_space);
                lock.lock();
            }
        } else {
            // A worker that sees the stop leaves its pair undone, so the wait looks at it too.
            while (!m_done.wait_for(lock, std::chrono::milliseconds(10),
                                    [&] { return m_slots[k].Done; }))
                StopIfRequested(m_stop);
        }
        if (m_slots[k].Error) std::rethrow_exception(m_slots[k].Error);
        return m_slots[k].Result;
    }
    TakeValuesOnce(treatments, work, i);
    // A pair that was not placed ahead is computed alone on the loop's thread, in the loop's own
    // selection space.
    return Compute(Define(treatments, i, j), m_space);
}

void PairsAhead::Give(std::int16_t i, std::int16_t j, const ExactPairResults& results) {
    m_given[{i, j}] = results;
}

ExactPairResults PairsAhead::Exact(const Treatments& treatments, PairScratch& work, std::int16_t i,
                                   std::int16_t j) {
    // std::get throws std::bad_variant_access when the pair was computed another way.
    return std::get<ExactPairResults>(Result(treatments, work, i, j));
}

void PairsAhead::CompareExactly(const Treatments& treatments, PairScratch& work,
                                TestResults& results, std::int16_t i, std::int16_t j) {
    const double c = CartesianCount(treatments, i, j);
    const ExactPairResults r = Exact(treatments, work, i, j);
    work.CartesianIndex = static_cast<std::int64_t>(c);
    work.LowCount(i, j) = r.Low;
    work.HighCount(i, j) = r.High;
    results.SignificantCount(i, j) = r.Significant;
    results.CartesianMean(i, j) = r.Mean;
    results.CartesianVariance(i, j) = r.Variance;
    results.CartesianSD(i, j) = r.SD;
    work.PairSum = r.Mean * c;
    // The sums are rebuilt from the mean and the sample variance: with c = 4, mean 2 and variance
    // 1, PairSum is 8 and PairSumOfSquares is 3 + 16 = 19, which gives back (19 - 64 / 4) / 3 = 1.
    work.PairSumOfSquares = r.Variance * (c - 1) + r.Mean * r.Mean * c;
    results.PercentileLower(i, j) = r.PercentileLower;
    results.PercentileUpper(i, j) = r.PercentileUpper;
}

PairTally PairsAhead::Tally(const Treatments& treatments, PairScratch& work, std::int16_t i,
                            std::int16_t j) {
    return std::get<PairTally>(Result(treatments, work, i, j));
}

ListPairResults PairsAhead::ListPair(const Treatments& treatments, PairScratch& work,
                                     std::int16_t i, std::int16_t j) {
    return std::get<ListPairResults>(Result(treatments, work, i, j));
}

ListPairResults PairsAhead::ListPairSummed(const Treatments& treatments, PairScratch& work,
                                           std::int16_t i, std::int16_t j,
                                           const PairTally& summed) {
    TakeValuesOnce(treatments, work, i);
    const Pair pair = Define(treatments, i, j);
    ListPairResults r = FinishListPair(pair, summed, m_space);
    // The pass that summed them counted them too, as the loop counts.
    r.Tally = summed;
    return r;
}

}  // namespace vortel
