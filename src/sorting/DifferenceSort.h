// The partitioned sort applied to the Cartesian differences of two samples, without the caller
// having to form and hand over all of them.
#pragma once

#include <cstdint>
#include <span>

namespace vortel {

struct PairScratch;
struct SessionFiles;
struct SortHandOver;

// The differences d_k = X[a] - Y[b] (or Y[b] - X[a] when `negate`), a outer and b inner,
// k = a * |Y| + b + 1, n = |X| * |Y|. `total` is their sum added in the order of k.
struct DifferenceList {
    std::span<const double> X;
    std::span<const double> Y;
    bool Negate = false;
    double Total = 0;
};

// Has the observable effects of handing the n differences to QuickSort: the flow line, the
// group limit it leaves for later sorts of the run, SortCount, SortTotal, SortMean, and the
// values SortOutput would hold at the requested positions (1-based; in a one-group stop, the
// order the first split left). It allocates in proportion to |X| + |Y|, except for samples
// holding values that are not finite or so large that sums may overflow: those are formed in
// SortInput and sorted. An empty or oversized list, or a position outside 1..n, throws
// RunStopped.
void QuickSortOfDifferences(PairScratch& work, SortHandOver& handOver, SessionFiles& files,
                            const DifferenceList& list, std::span<const std::int64_t> positions,
                            std::span<double> valuesAt);

// Whether the differences can be split and selected from the sorted samples: both samples and
// the total finite, and no difference so large that sums of them may overflow. Lists that are
// not are formed and sorted by QuickSortOfDifferences.
bool DifferencesSelectable(const DifferenceList& list);

// The group limit QuickSortOfDifferences leaves when the run's limit stands at `limit` (1 to
// 1024, a power of two), with nothing else of the sort: no flow line, no hand-over, no values.
// The splits go no further than `limit` allows. The list must be selectable (else RunStopped).
// A pair's sort lowers the limit to a level its own values fix (the first level whose split
// leaves a group empty), so this is the smaller of `limit` and that level.
std::int16_t GroupLimitAfterSort(const DifferenceList& list, std::int16_t limit);

// The value QuickSortOfDifferences leaves at `position` (1-based) when its first split sends every
// difference one way, at or above the mean (`allUp`) or below it: the order the split placed
// them in, not ascending.
double ValuePlacedByFirstSplit(const DifferenceList& list, bool allUp, std::int64_t position);

}  // namespace vortel
