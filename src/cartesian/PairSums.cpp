#include "cartesian/PairSums.h"

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace vortel {

namespace {

// Two doubles that add, subtract and multiply lane by lane, each lane rounded as a lone double
// is (GCC's and Clang's vector types; a processor without such instructions gets two scalar
// operations).
typedef double Two __attribute__((vector_size(16)));

// `Lanes` pairs of one shape: their values interleaved, lane p of row a at a * Lanes + p, each
// lane's sums a chain of its own, two lanes to a vector.
template <std::size_t Lanes>
void SumLanes(std::span<SummedPair* const> pairs) {
    constexpr std::size_t Vectors = (Lanes + 1) / 2;
    const std::size_t nx = pairs[0]->X.size(), ny = pairs[0]->Y.size();
    std::vector<Two> x(nx * Vectors), y(ny * Vectors);
    for (std::size_t p = 0; p < Lanes; ++p) {
        const bool real = p < pairs.size();
        for (std::size_t a = 0; a < nx; ++a)
            x[a * Vectors + p / 2][p % 2] = real ? pairs[p]->X[a] : 0;
        for (std::size_t b = 0; b < ny; ++b)
            y[b * Vectors + p / 2][p % 2] = real ? pairs[p]->Y[b] : 0;
    }
    Two sum[Vectors] = {}, squares[Vectors] = {};
    for (std::size_t a = 0; a < nx; ++a) {
        Two xa[Vectors];
        for (std::size_t v = 0; v < Vectors; ++v) xa[v] = x[a * Vectors + v];
        const Two* row = y.data();
        for (std::size_t b = 0; b < ny; ++b, row += Vectors) {
            for (std::size_t v = 0; v < Vectors; ++v) {
                const Two d = xa[v] - row[v];
                sum[v] += d;
                squares[v] += d * d;
            }
        }
    }
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        pairs[p]->Sum = sum[p / 2][p % 2];
        pairs[p]->SumOfSquares = squares[p / 2][p % 2];
    }
}

}  // namespace

void SumPairsTogether(std::span<SummedPair> pairs) {
    std::map<std::pair<std::size_t, std::size_t>, std::vector<SummedPair*>> shapes;
    for (SummedPair& p : pairs) shapes[{p.X.size(), p.Y.size()}].push_back(&p);
    for (auto& [shape, same] : shapes) {
        std::span<SummedPair* const> left(same);
        // Eight lanes keep the adder busy; fewer pairs take fewer lanes rather than idle ones.
        while (!left.empty()) {
            const std::size_t n = left.size();
            if (n >= 8) {
                SumLanes<8>(left.first(8));
                left = left.subspan(8);
            } else if (n >= 4) {
                SumLanes<4>(left.first(4));
                left = left.subspan(4);
            } else if (n >= 2) {
                SumLanes<2>(left.first(2));
                left = left.subspan(2);
            } else {
                SumLanes<1>(left.first(1));
                left = left.subspan(1);
            }
        }
    }
}

}  // namespace vortel
