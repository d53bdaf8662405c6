// Solving the axis maps for coordinates: the rank of the map matrix, its first regular
// square minor and that minor's linear system. Fixed-size work arrays (at most 4 × 5); the
// solver never allocates, prints or ends the process.
#pragma once

#include <array>
#include <cstdint>

namespace qx820 {

inline constexpr int kMapRows = 4;
inline constexpr int kMapColumns = 4;
// Pivots not above this count as zero in the rank.
inline constexpr double kRankThreshold = 1e-6;

// Rows of coefficients, with the right-hand side in the fifth column where one is needed.
using MapMatrix = std::array<std::array<double, kMapColumns + 1>, kMapRows>;
using MapVector = std::array<double, kMapRows>;

// Rank of the top-left rows × columns part by full pivoting; the matrix is left unchanged.
int MatrixRank(const MapMatrix& matrix, int rows, int columns);
// The first rank × rank minor of the 4 × 4 coefficients (columns outer, rows inner, both in
// lexicographic order) that is regular: its coefficients, its rows' right-hand sides (fifth
// column of the augmented matrix) and its columns. False when none is.
bool FindRegularMinor(const MapMatrix& augmented, int rank, MapMatrix& minor, MapVector& rhs,
                      std::array<std::int16_t, kMapColumns>& columns);
// The lexicographically next ascending k-subset of 0..n-1; false after the last.
bool NextCombination(int* index, int k, int n);
// Solves the k × k system; the solution replaces rhs. False when it is singular.
bool SolveLinear(MapMatrix& matrix, MapVector& rhs, int k);
// The coordinates that the axes' rhs values stand for through their maps, from the first
// regular minor (its columns stored in MapColumns); other coordinates 0. 0 solved,
// 1 singular.
int SolveAxisMap(std::array<double, 4>& out);

} // namespace qx820
