// The running sums of several pairs' Cartesian differences taken together: each pair's sums are
// added one difference at a time in the order of k, as the pair loop adds them, so they come out
// digit for digit the same; the pairs' additions, independent of each other, overlap in the
// processor.
#pragma once

#include <span>

namespace vortel {

// One pair: the differences X[a] - Y[b], a outer, b inner.
struct SummedPair {
    std::span<const double> X, Y;
    double Sum = 0;           // set: the differences' running sum
    double SumOfSquares = 0;  // set: the running sum of their squares
};

// Sums every pair. Pairs of the same |X| and |Y| go through one loop side by side, up to eight
// at a time. The sum of the differences Y[b] - X[a] is the negated Sum (+0 for 0), their squares'
// sum the same: rounding is symmetric about 0.
void SumPairsTogether(std::span<SummedPair> pairs);

}  // namespace vortel
