#pragma once
// A two-dimensional array of values with lower bound 0 in both dimensions,
// as the variant tables of the program hold rows of mixed values.

#include <vector>

#include "common/variant.h"

namespace vb {

class VArray2 {
 public:
  VArray2() = default;
  // Bounds are the upper bounds (inclusive); -1 means no rows or columns.
  VArray2(int ub1, int ub2) { redim(ub1, ub2); }

  // Re-creates the array empty.
  void redim(int ub1, int ub2) {
    m_ub1 = ub1;
    m_ub2 = ub2;
    m_cells.assign(static_cast<size_t>(ub1 + 1) * (ub2 + 1), Variant());
  }
  // Grows or shrinks the first dimension, keeping the rows that stay.
  void redimPreserveRows(int ub1) {
    m_cells.resize(static_cast<size_t>(ub1 + 1) * (m_ub2 + 1));
    m_ub1 = ub1;
  }
  bool isAllocated() const { return m_ub1 >= 0 && m_ub2 >= 0; }
  int ubound1() const { return m_ub1; }
  int ubound2() const { return m_ub2; }
  bool inBounds(int i, int j) const { return i >= 0 && j >= 0 && i <= m_ub1 && j <= m_ub2; }

  Variant& operator()(int i, int j) { return m_cells[static_cast<size_t>(i) * (m_ub2 + 1) + j]; }
  const Variant& operator()(int i, int j) const {
    return m_cells[static_cast<size_t>(i) * (m_ub2 + 1) + j];
  }
  // Out-of-bounds reads give Empty (callers that ran under resume-on-error
  // read an empty value there).
  const Variant& get(int i, int j) const {
    static const Variant empty;
    return inBounds(i, j) ? (*this)(i, j) : empty;
  }

 private:
  int m_ub1 = -1, m_ub2 = -1;
  std::vector<Variant> m_cells;
};

}  // namespace vb
