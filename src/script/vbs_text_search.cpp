#include "script/vbs_text_search.h"

#include <algorithm>

namespace script::vbs {

namespace {

// The start of the maximal suffix of the needle under one order of the
// characters, and its period.
template <typename Needle, typename Less>
qsizetype maximalSuffix(const Needle& x, qsizetype m, qsizetype* period, Less less) {
  qsizetype ms = -1, j = 0, k = 1;
  *period = 1;
  while (j + k < m) {
    const char16_t a = x(j + k), b = x(ms + k);
    if (less(a, b)) {
      j += k;
      k = 1;
      *period = j - ms;
    } else if (a == b) {
      if (k != *period) {
        ++k;
      } else {
        j += *period;
        k = 1;
      }
    } else {
      ms = j;
      j = ms + 1;
      k = *period = 1;
    }
  }
  return ms;
}

// Crochemore and Perrin's two-way matching: the first match of x (length
// m > 0) in y (length n), or -1; at most 2n comparisons of characters.
template <typename Text, typename Needle>
qsizetype twoWay(const Text& y, qsizetype n, const Needle& x, qsizetype m) {
  qsizetype p = 0, q = 0;
  const qsizetype i1 = maximalSuffix(x, m, &p, [](char16_t a, char16_t b) { return a < b; });
  const qsizetype i2 = maximalSuffix(x, m, &q, [](char16_t a, char16_t b) { return a > b; });
  const qsizetype ell = std::max(i1, i2);
  qsizetype per = i1 > i2 ? p : q;
  bool periodic = per + ell + 1 <= m;
  for (qsizetype k = 0; periodic && k <= ell; ++k) periodic = x(k) == x(k + per);
  if (periodic) {
    qsizetype j = 0, memory = -1;
    while (j <= n - m) {
      qsizetype i = std::max(ell, memory) + 1;
      while (i < m && x(i) == y(i + j)) ++i;
      if (i >= m) {
        i = ell;
        while (i > memory && x(i) == y(i + j)) --i;
        if (i <= memory) return j;
        j += per;
        memory = m - per - 1;
      } else {
        j += i - ell;
        memory = -1;
      }
    }
    return -1;
  }
  per = std::max(ell + 1, m - ell - 1) + 1;
  qsizetype j = 0;
  while (j <= n - m) {
    qsizetype i = ell + 1;
    while (i < m && x(i) == y(i + j)) ++i;
    if (i >= m) {
      i = ell;
      while (i >= 0 && x(i) == y(i + j)) --i;
      if (i < 0) return j;
      j += per;
    } else {
      j += i - ell;
    }
  }
  return -1;
}

char16_t folded(QChar c) { return c.toCaseFolded().unicode(); }

// Searches y(0..n) for x(0..m), both read through `fold` when the case is
// ignored.
template <typename Text, typename Needle>
qsizetype search(const Text& y, qsizetype n, const Needle& x, qsizetype m, Qt::CaseSensitivity cs) {
  if (cs == Qt::CaseSensitive) return twoWay(y, n, x, m);
  return twoWay([&](qsizetype k) { return folded(QChar(y(k))); }, n,
                [&](qsizetype k) { return folded(QChar(x(k))); }, m);
}

}  // namespace

qsizetype findText(QStringView text, QStringView needle, qsizetype from, Qt::CaseSensitivity cs) {
  if (from < 0 || from > text.size()) return -1;
  if (needle.isEmpty()) return from;
  const QStringView y = text.mid(from);
  const qsizetype hit = search([&](qsizetype k) { return y[k].unicode(); }, y.size(),
                               [&](qsizetype k) { return needle[k].unicode(); }, needle.size(), cs);
  return hit < 0 ? -1 : from + hit;
}

qsizetype findLastText(QStringView text, QStringView needle, qsizetype last,
                       Qt::CaseSensitivity cs) {
  const qsizetype m = needle.size();
  last = std::min(last, text.size() - m);
  if (last < 0) return -1;
  if (m == 0) return last;
  // The first match in both texts read backwards from the latest end.
  const qsizetype end = last + m;
  const qsizetype hit = search([&](qsizetype k) { return text[end - 1 - k].unicode(); }, end,
                               [&](qsizetype k) { return needle[m - 1 - k].unicode(); }, m, cs);
  return hit < 0 ? -1 : end - hit - m;
}

}  // namespace script::vbs
