#pragma once
// A two-dimensional array of values with lower bound 0 in both dimensions,
// as the variant tables of the program hold rows of mixed values.
//
// Every access that may write gives the array a new revision, unique over
// all arrays, so that a table prepared from one can tell cheaply whether it
// is still current.

#include <atomic>
#include <cstdint>
#include <vector>

#include "common/variant.h"

namespace vb {

class VArray2 {
 public:
  VArray2() = default;
  // Bounds are the upper bounds (inclusive); -1 means no rows or columns.
  VArray2(int ub1, int ub2) { redim(ub1, ub2); }
  // A copy is another array: it keeps its own revision.
  VArray2(const VArray2& other) : m_ub1(other.m_ub1), m_ub2(other.m_ub2), m_cells(other.m_cells) {}
  VArray2(VArray2&& other) noexcept
      : m_ub1(other.m_ub1), m_ub2(other.m_ub2), m_cells(std::move(other.m_cells)) {
    other.touch();
  }
  VArray2& operator=(const VArray2& other) {
    m_ub1 = other.m_ub1;
    m_ub2 = other.m_ub2;
    m_cells = other.m_cells;
    touch();
    return *this;
  }
  VArray2& operator=(VArray2&& other) noexcept {
    m_ub1 = other.m_ub1;
    m_ub2 = other.m_ub2;
    m_cells = std::move(other.m_cells);
    touch();
    other.touch();
    return *this;
  }

  uint64_t revision() const { return m_revision; }

  // Re-creates the array empty.
  void redim(int ub1, int ub2) {
    touch();
    m_ub1 = ub1;
    m_ub2 = ub2;
    m_cells.assign(static_cast<size_t>(ub1 + 1) * (ub2 + 1), Variant());
  }
  // Grows or shrinks the first dimension, keeping the rows that stay.
  void redimPreserveRows(int ub1) {
    touch();
    m_cells.resize(static_cast<size_t>(ub1 + 1) * (m_ub2 + 1));
    m_ub1 = ub1;
  }
  bool isAllocated() const { return m_ub1 >= 0 && m_ub2 >= 0; }
  int ubound1() const { return m_ub1; }
  int ubound2() const { return m_ub2; }
  bool inBounds(int i, int j) const { return i >= 0 && j >= 0 && i <= m_ub1 && j <= m_ub2; }

  Variant& operator()(int i, int j) {
    touch();
    return m_cells[static_cast<size_t>(i) * (m_ub2 + 1) + j];
  }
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
  static uint64_t nextRevision() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  void touch() { m_revision = nextRevision(); }

  int m_ub1 = -1, m_ub2 = -1;
  std::vector<Variant> m_cells;
  uint64_t m_revision = nextRevision();
};

}  // namespace vb
