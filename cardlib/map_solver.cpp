/*
 * Turns the axes' right-hand sides back into coordinates by solving the linear system of their
 * maps, which may have fewer than four independent rows. SolveAxisMap copies the maps out of the
 * shared state, takes their rank, has FindRegularMinor pick a regular square part of that size and
 * lets SolveLinear solve it in place. Rank and solver both pivot over rows and columns, but the
 * rank uses a fixed threshold, while the solver rejects pivots that vanish beside 1.0. The chosen
 * columns go back into the shared state and tell which coordinate each solution element belongs
 * to.
 */
#include "map_solver.h"

#include "library_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qx820 {
namespace {

struct Pivot {
    int row;
    int column;
    double magnitude;
};

// The element of greatest magnitude in rows and columns from `from` on, scanned row by row,
// the first maximum kept.
Pivot findPivot(const MapMatrix& matrix, int from, int rows, int columns) {
    // Starting below zero lets even a zero element become the pivot; NaN elements lose every
    // comparison, so a part made of NaN alone keeps -1.
    Pivot pivot{from, from, -1.0};
    for (int row = from; row < rows; ++row) {
        for (int column = from; column < columns; ++column) {
            const double magnitude =
                std::fabs(matrix[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
            if (magnitude > pivot.magnitude) {
                pivot = {row, column, magnitude};
            }
        }
    }
    return pivot;
}

void swapColumns(MapMatrix& matrix, int first, int second, int fromRow, int rows) {
    for (auto row = static_cast<std::size_t>(fromRow); row < static_cast<std::size_t>(rows);
         ++row) {
        std::swap(matrix[row][static_cast<std::size_t>(first)],
                  matrix[row][static_cast<std::size_t>(second)]);
    }
}

void swapRows(MapMatrix& matrix, int first, int second, int fromColumn, int columns) {
    for (auto column = static_cast<std::size_t>(fromColumn);
         column < static_cast<std::size_t>(columns); ++column) {
        std::swap(matrix[static_cast<std::size_t>(first)][column],
                  matrix[static_cast<std::size_t>(second)][column]);
    }
}

// Whether a pivot is lost in 1.0 at double precision.
bool isNegligible(double pivot) {
    // An absolute test, not one relative to the matrix: magnitudes up to about 1.1e-16 count as
    // zero.
    return std::fabs(pivot) + 1.0 == 1.0;
}

} // namespace

int MatrixRank(const MapMatrix& matrix, int rows, int columns) {
    MapMatrix work = matrix;
    int rank = 0;
    const int steps = std::min(rows, columns);
    for (int step = 0; step < steps; ++step) {
        const Pivot pivot = findPivot(work, step, rows, columns);
        // The pivot is the largest element left, so once it fails the test no later step could
        // find a better one. The negated form also stops on the -1 that findPivot returns for NaN.
        if (!(pivot.magnitude > kRankThreshold)) {
            break;
        }
        ++rank;
        // Swapping from the current step on is enough, since finished rows and columns are not
        // read again when merely counting pivots.
        swapRows(work, pivot.row, step, step, columns);
        swapColumns(work, pivot.column, step, step, rows);
        const auto s = static_cast<std::size_t>(step);
        for (auto row = s + 1; row < static_cast<std::size_t>(rows); ++row) {
            // The column below the pivot is not cleared, as no later step reads it. For rows 1 2
            // and 2 4 the pivot is 4, the factor 0.5 and the remainder 1 - 0.5 * 2 = 0, so the
            // rank is 1.
            const double factor = work[row][s] / work[s][s];
            for (auto column = s + 1; column < static_cast<std::size_t>(columns); ++column) {
                work[row][column] -= factor * work[s][column];
            }
        }
    }
    return rank;
}

bool NextCombination(int* index, int k, int n) {
    int position = k - 1;
    // Skips the places that already hold their highest value. For k = 2 and n = 4, {0, 3} has its
    // last place full, so the first goes to 1 and the next restarts behind it: {1, 2}. After {2,
    // 3} no place is left.
    while (position >= 0 && index[position] == n - k + position) {
        --position;
    }
    if (position < 0) {
        return false;
    }
    ++index[position];
    for (int next = position + 1; next < k; ++next) {
        index[next] = index[next - 1] + 1;
    }
    return true;
}

bool FindRegularMinor(const MapMatrix& augmented, int rank, MapMatrix& minor, MapVector& rhs,
                      std::array<std::int16_t, kMapColumns>& columns) {
    if (rank < 1 || rank > kMapColumns) {
        return false;
    }
    std::array<int, kMapColumns> columnIndex{};
    for (int k = 0; k < rank; ++k) {
        columnIndex[static_cast<std::size_t>(k)] = k;
    }
    // The loops test at their end because the starting subset 0..rank-1 is a candidate too; the
    // row subsets start afresh for each column subset.
    do {
        std::array<int, kMapRows> rowIndex{};
        for (int k = 0; k < rank; ++k) {
            rowIndex[static_cast<std::size_t>(k)] = k;
        }
        do {
            MapMatrix candidate{};
            for (std::size_t i = 0; i < static_cast<std::size_t>(rank); ++i) {
                for (std::size_t j = 0; j < static_cast<std::size_t>(rank); ++j) {
                    candidate[i][j] = augmented[static_cast<std::size_t>(rowIndex[i])]
                                               [static_cast<std::size_t>(columnIndex[j])];
                }
            }
            // Uses the same threshold as the rank of the whole matrix, so a minor that is regular
            // only below it is passed over.
            if (MatrixRank(candidate, rank, rank) == rank) {
                minor = candidate;
                for (std::size_t i = 0; i < static_cast<std::size_t>(rank); ++i) {
                    // Right-hand sides follow the chosen rows, column numbers the chosen columns.
                    // Elements from rank on keep what the caller had in them.
                    rhs[i] = augmented[static_cast<std::size_t>(rowIndex[i])][kMapColumns];
                    columns[i] = static_cast<std::int16_t>(columnIndex[i]);
                }
                return true;
            }
        } while (NextCombination(rowIndex.data(), rank, kMapRows));
    } while (NextCombination(columnIndex.data(), rank, kMapColumns));
    return false;
}

// Eliminates forward with full pivoting, substitutes backward, then undoes the column swaps in the
// solution. The matrix is overwritten, and on failure rhs may be left half worked.
bool SolveLinear(MapMatrix& matrix, MapVector& rhs, int k) {
    if (k < 1 || k > kMapRows) {
        return false;
    }
    // Preset to no swap, because the last step has no pivot search and would otherwise have no
    // entry for the undo loop.
    std::array<int, kMapRows> columnSwaps{};
    for (int s = 0; s < k; ++s) {
        columnSwaps[static_cast<std::size_t>(s)] = s;
    }
    for (int step = 0; step < k - 1; ++step) {
        const Pivot pivot = findPivot(matrix, step, k, k);
        const auto s = static_cast<std::size_t>(step);
        if (isNegligible(matrix[static_cast<std::size_t>(pivot.row)]
                               [static_cast<std::size_t>(pivot.column)])) {
            return false;
        }
        // Whole columns are swapped, finished rows included, because the back substitution still
        // reads those rows.
        swapColumns(matrix, pivot.column, step, 0, k);
        columnSwaps[s] = pivot.column;
        swapRows(matrix, pivot.row, step, step, k);
        std::swap(rhs[static_cast<std::size_t>(pivot.row)], rhs[s]);
        const double divisor = matrix[s][s];
        for (auto column = s + 1; column < static_cast<std::size_t>(k); ++column) {
            // Scales the row to a diagonal of 1, which is implied and not stored; the back
            // substitution therefore needs no division.
            matrix[s][column] /= divisor;
        }
        rhs[s] /= divisor;
        for (auto row = s + 1; row < static_cast<std::size_t>(k); ++row) {
            const double factor = matrix[row][s];
            for (auto column = s + 1; column < static_cast<std::size_t>(k); ++column) {
                matrix[row][column] -= factor * matrix[s][column];
            }
            rhs[row] -= factor * rhs[s];
        }
    }
    const auto last = static_cast<std::size_t>(k - 1);
    if (isNegligible(matrix[last][last])) {
        return false;
    }
    rhs[last] /= matrix[last][last];
    // Runs upward, since each row needs the unknowns to its right, which the rows below have
    // already put into rhs.
    for (int row = k - 2; row >= 0; --row) {
        const auto r = static_cast<std::size_t>(row);
        double sum = 0.0;
        for (auto column = r + 1; column < static_cast<std::size_t>(k); ++column) {
            sum += matrix[r][column] * rhs[column];
        }
        rhs[r] -= sum;
    }
    // Undone in reverse order of the swaps. For x + 4y = 9 and 2x + 3y = 8 the pivot 4 swaps the
    // columns, rhs ends as {2, 1}, and the swap back gives x = 1, y = 2.
    for (int step = k - 1; step >= 0; --step) {
        const auto s = static_cast<std::size_t>(step);
        std::swap(rhs[s], rhs[static_cast<std::size_t>(columnSwaps[s])]);
    }
    return true;
}

int SolveAxisMap(std::array<double, 4>& out) {
    out.fill(0.0);
    LibraryState& state = libraryState();
    MapMatrix augmented{};
    for (std::size_t row = 0; row < kMapRows; ++row) {
        for (std::size_t column = 0; column < kMapColumns; ++column) {
            augmented[row][column] = state.AxisMap[row].coef[column];
        }
        augmented[row][kMapColumns] = state.AxisMap[row].rhs;
    }
    const int rank = MatrixRank(augmented, kMapRows, kMapColumns);
    // Maps that are all zero count as solved, with all coordinates 0 and MapColumns left as it
    // was.
    if (rank == 0) {
        return 0;
    }
    MapMatrix minor{};
    MapVector solution{};
    if (!FindRegularMinor(augmented, rank, minor, solution, state.MapColumns)) {
        return 1;
    }
    if (!SolveLinear(minor, solution, rank)) {
        return 1;
    }
    for (std::size_t k = 0; k < static_cast<std::size_t>(rank); ++k) {
        // With columns {0, 2}, for example, solution[1] is the third coordinate.
        out[static_cast<std::size_t>(state.MapColumns[k])] = solution[k];
    }
    return 0;
}

} // namespace qx820
