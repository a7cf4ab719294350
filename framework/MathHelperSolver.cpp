// MathHelper::SimEqSolver: Gauss-Jordan elimination with full pivoting over row and column
// maps, so rows and columns are never moved in memory.

#include <cmath>
#include <stdexcept>

#include "framework/MathHelper.h"

MathHelper::SimEqSolver MathHelper::_sClosestPointOnLinesSolver(2, 2);
// Two coefficients and a constant per row. ClosestPointOnLines overwrites all six cells on each
// call, so nothing carries over.
MathHelper::FloatArray2D MathHelper::_sClosestPointOnLinesEqs(2, 3);

MathHelper::FloatArray2D::FloatArray2D(std::initializer_list<std::initializer_list<float>> table) {
    rows = static_cast<int>(table.size());
    // The first row fixes the width that the other rows must match; an empty table has no columns.
    columns = rows > 0 ? static_cast<int>(table.begin()->size()) : 0;
    values.reserve(static_cast<std::size_t>(rows * columns));
    for (const auto& row : table) {
        if (static_cast<int>(row.size()) != columns) throw std::invalid_argument("FloatArray2D: ragged rows");
        values.insert(values.end(), row.begin(), row.end());
    }
}

void MathHelper::SimEqSolver::SetSize(int numEqs, int numUnknowns) {
    // A negative numUnknowns means as many unknowns as equations. The extra column holds the
    // right-hand side, so SetSize(3, -1) makes 3 rows of 4.
    SetNumRowsColumns(numEqs, (numUnknowns < 0 ? numEqs : numUnknowns) + 1);
}

void MathHelper::SimEqSolver::SetNumRowsColumns(int rows, int columns) {
    // Keeps the buffers when the size is unchanged; their old contents stay, and Initialise resets
    // what matters.
    if (rows == _nr && columns == _nc) return;
    _nr = rows;
    _nc = columns;
    _lm = FloatArray2D(rows, columns);
    _rm.assign(static_cast<std::size_t>(rows), 0);
    _cm.assign(static_cast<std::size_t>(columns), 0);
    _cmi.assign(static_cast<std::size_t>(columns), 0);
    _sv.assign(static_cast<std::size_t>(rows), 0.0f);
}

void MathHelper::SimEqSolver::Initialise(const FloatArray2D& m) {
    SetNumRowsColumns(m.rows, m.columns);
    // Elimination works on this copy, so the caller's table is left intact.
    _lm.values = m.values;
    // The maps start as the identity again, since the previous solve left them permuted.
    for (int i = 0; i < _nr; ++i) _rm[static_cast<std::size_t>(i)] = i;
    for (int j = 0; j < _nc; ++j) _cm[static_cast<std::size_t>(j)] = j;
    _pr = _pc = -1;
    _pv = 0.0f;
}

void MathHelper::SimEqSolver::FindPivot(int step) {
    _pr = _pc = -1;
    _pv = 0.0f;
    for (int i = step; i < _nr; ++i) {
        // Stops at _nr, not _nc, so the right-hand side is never chosen as a pivot.
        for (int j = step; j < _nr; ++j) {
            float value = At(i, j);
            // The first cell is taken even when zero, so _pr and _pc are valid indices. The
            // largest magnitude keeps rounding errors small.
            if (_pr < 0 || std::fabs(value) > std::fabs(_pv)) {
                _pr = i;
                _pc = j;
                _pv = value;
            }
        }
    }
}

void MathHelper::SimEqSolver::NormalisePivotRow(int step) {
    At(step, step) = 1.0f;
    // Uses the saved _pv, because the pivot cell has already been set to 1.
    for (int j = step + 1; j < _nc; ++j) At(step, j) /= _pv;
}

void MathHelper::SimEqSolver::EliminateBelow(int step) {
    for (int i = step + 1; i < _nr; ++i) {
        // The pivot is 1 by now, so the cell itself is the multiple to subtract.
        float factor = At(i, step);
        if (factor == 0.0f) continue;
        At(i, step) = 0.0f;
        for (int j = step + 1; j < _nc; ++j) At(i, j) -= factor * At(step, j);
    }
}

void MathHelper::SimEqSolver::BackSubstitute() {
    const int last = _nc - 1;
    for (int i = _nr - 1; i >= 0; --i) {
        for (int j = 0; j < i; ++j) {
            float factor = At(j, i);
            if (factor == 0.0f) continue;
            At(j, i) = 0.0f;
            // Going upwards from the last row, row i has only its own 1 left besides the constant,
            // so only the constant column changes.
            At(j, last) -= factor * At(i, last);
        }
    }
}

// Returns null for a singular system. Otherwise the pointer refers to the solver's own vector,
// which the next solve overwrites.
const std::vector<float>* MathHelper::SimEqSolver::Solve(const FloatArray2D& m) {
    if (m.rows <= 0 || m.columns != m.rows + 1)
        throw std::invalid_argument("MathHelper::SimEqSolver::Solve: needs n rows and n + 1 columns");
    Initialise(m);
    for (int step = 0; step < _nr; ++step) {
        FindPivot(step);
        if (_pv == 0.0f) return nullptr;
        std::swap(_rm[static_cast<std::size_t>(step)], _rm[static_cast<std::size_t>(_pr)]);
        std::swap(_cm[static_cast<std::size_t>(step)], _cm[static_cast<std::size_t>(_pc)]);
        NormalisePivotRow(step);
        EliminateBelow(step);
    }
    BackSubstitute();
    // Column swaps reorder the unknowns, so the map is inverted to find each one's row. For x + 4y
    // = 9 and 2x + 3y = 8 the pivot 4 puts y first; the rows end as 2 and 1, and _cmi[0] = 1
    // restores x = 1, y = 2.
    for (int j = 0; j < _nc; ++j) _cmi[static_cast<std::size_t>(_cm[static_cast<std::size_t>(j)])] = j;
    for (int i = 0; i < _nr; ++i)
        _sv[static_cast<std::size_t>(i)] = At(_cmi[static_cast<std::size_t>(i)], _nc - 1);
    return &_sv;
}
