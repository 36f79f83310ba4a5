/*
 * Turns the raw bytes of SQLite b-tree pages into typed values and hands them row by row to a
 * callback. TablePagesOf asks the schema through SQL for a table's root page and column order, and
 * WalkBtreePages starts from such a root, reading pages through SQLite's own file object. Each
 * cell's payload goes through readRecord, which uses varint for the sizes and types, into one
 * array that is reused for the next cell. StoredValueOf fills the same struct from an SQL
 * function's argument. Whatever does not fit the expected layout ends the walk with false.
 */
#include "db/btree_pages.h"

#include <sqlite3.h>

#include <cstring>

namespace db {

namespace {

unsigned big16(const unsigned char* p) { return (unsigned{p[0]} << 8) | p[1]; }
uint32_t big32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// SQLite's variable-length integer at `p` (at most nine bytes, the last
// whole); its length in `len`, 0 when it runs past `end`.
inline uint64_t varint(const unsigned char* p, const unsigned char* end, int* len) {
  // Most are one byte: a record's header sizes and types, small numbers.
  if (p < end && p[0] < 0x80) {
    *len = 1;
    return p[0];
  }
  uint64_t v = 0;
  for (int i = 0; i < 9 && p + i < end; ++i) {
    if (i == 8) {
      *len = 9;
      return (v << 8) | p[i];
    }
    // Seven bits per byte, high group first: 0x81 0x00 gives 1, then 1 * 128 + 0 = 128, with a
    // length of 2.
    v = (v << 7) | (p[i] & 0x7f);
    if (!(p[i] & 0x80)) {
      *len = i + 1;
      return v;
    }
  }
  *len = 0;
  return 0;
}

// The first `fields` values of the record at `p` of `size` bytes (fewer
// when it holds fewer) into `values`; how many, or -1 when it is no record.
int readRecord(const unsigned char* p, uint64_t size, int fields, StoredValue* values) {
  const unsigned char* const end = p + size;
  int len = 0;
  const uint64_t headerSize = varint(p, end, &len);
  // The header's size counts its own varint too, so a size below `len` cannot be right.
  if (len == 0 || headerSize > size || headerSize < static_cast<uint64_t>(len)) return -1;
  const unsigned char* type = p + len;
  const unsigned char* const headerEnd = p + headerSize;
  const unsigned char* body = headerEnd;
  // Body bytes by serial type 0 to 7; type 5 takes six bytes, types 6 and 7 eight.
  static constexpr int kWidths[] = {0, 1, 2, 3, 4, 6, 8, 8};
  int count = 0;
  for (; type < headerEnd && count < fields; ++count) {
    const uint64_t serial = varint(type, headerEnd, &len);
    if (len == 0) return -1;
    type += len;
    // Only the type and the members that go with it are set. The others keep what an earlier cell
    // left there, so a visitor must look at `type` first.
    StoredValue& v = values[count];
    uint64_t bytes = 0;
    if (serial >= 12) {
      // Odd types are texts, even ones blobs: 17 is a text of (17 - 12) / 2 = 2 bytes.
      bytes = (serial - 12) / 2;
      v.type = serial % 2 != 0 ? SQLITE_TEXT : SQLITE_BLOB;
      v.bytes = body;
      v.size = static_cast<int>(bytes);
    } else if (serial == 0) {
      v.type = SQLITE_NULL;
    } else if (serial <= 7) {
      bytes = kWidths[serial];
      v.type = serial == 7 ? SQLITE_FLOAT : SQLITE_INTEGER;
    } else if (serial <= 9) {
      // Types 8 and 9 are the integers 0 and 1 themselves and take no bytes of the body.
      v.type = SQLITE_INTEGER;
      v.whole = static_cast<int64_t>(serial - 8);
    } else {
      return -1;
    }
    if (bytes > static_cast<uint64_t>(end - body)) return -1;
    if (serial >= 1 && serial <= 7) {
      // Big-endian, an integer's sign carried from its first byte.
      uint64_t u = serial != 7 && (body[0] & 0x80) ? ~uint64_t{0} : 0;
      // The single byte 0xFE starts from all ones and ends as -2; 0x05 starts from 0 and stays 5.
      for (uint64_t i = 0; i < bytes; ++i) u = (u << 8) | body[i];
      if (serial == 7)
        std::memcpy(&v.real, &u, sizeof v.real);
      else
        v.whole = static_cast<int64_t>(u);
    }
    body += bytes;
  }
  return count;
}

}  // namespace

StoredValue StoredValueOf(sqlite3_value* v) {
  StoredValue s;
  s.type = sqlite3_value_type(v);
  if (s.type == SQLITE_INTEGER) s.whole = sqlite3_value_int64(v);
  if (s.type == SQLITE_FLOAT) s.real = sqlite3_value_double(v);
  if (s.type == SQLITE_TEXT || s.type == SQLITE_BLOB) {
    s.bytes = static_cast<const unsigned char*>(s.type == SQLITE_TEXT ? sqlite3_value_text(v)
                                                                      : sqlite3_value_blob(v));
    // The size is asked after the pointer, since fetching the text may convert it to UTF-8 and
    // change its length.
    s.size = sqlite3_value_bytes(v);
  }
  return s;
}

std::optional<TablePages> TablePagesOf(sqlite3* db, const QString& table) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT m.rootpage, c.name, c.pk, c.hidden FROM sqlite_master AS m, "
                         "pragma_table_xinfo(m.name) AS c WHERE m.type = 'table' AND m.name = ?1 "
                         "COLLATE NOCASE ORDER BY c.cid",
                         -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return std::nullopt;
  }
  const QByteArray name = table.toUtf8();
  sqlite3_bind_text(st, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  TablePages pages;
  bool plain = true;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    pages.root = static_cast<unsigned>(sqlite3_column_int64(st, 0));
    pages.columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    // A primary key is refused because an INTEGER PRIMARY KEY is stored as NULL in the record, its
    // value being the row number. A hidden or generated column could shift the positions of those
    // after it.
    plain = plain && sqlite3_column_int(st, 2) == 0 && sqlite3_column_int(st, 3) == 0;
  }
  sqlite3_finalize(st);
  // No row found leaves the root at 0, as does a virtual table, which has no pages of its own.
  if (rc != SQLITE_DONE || !plain || pages.root == 0) return std::nullopt;
  return pages;
}

bool WalkBtreePages(sqlite3* db, unsigned root, bool index, int fields, const CellVisitor& cell) {
  if (fields > kMostFields) return false;
  // The file as committed, held still by the read transaction.
  sqlite3_file* file = nullptr;
  if (sqlite3_txn_state(db, "main") != SQLITE_TXN_READ ||
      sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods)
    return false;
  unsigned char header[100];
  sqlite3_int64 fileSize = 0;
  // Rollback journal (1, 1), not WAL: the file holds every page. Texts in
  // UTF-8 (1).
  if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK ||
      file->pMethods->xFileSize(file, &fileSize) != SQLITE_OK || header[18] != 1 ||
      header[19] != 1 || big32(header + 56) != 1)
    return false;
  // 65536 does not fit in two bytes, so the header stores it as 1.
  const unsigned pageSize = big16(header + 16) == 1 ? 65536 : big16(header + 16);
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || pageSize - header[20] < 480)
    return false;
  const unsigned usable = pageSize - header[20];
  const sqlite3_int64 pages = fileSize / pageSize;
  // The most payload a cell holds on its page; a larger one spills.
  const uint64_t mostLocal = index ? (usable - 12) * 64 / 255 - 23 : usable - 35;
  const unsigned char interiorKind = index ? 0x02 : 0x05, leafKind = index ? 0x0a : 0x0d;
  // Pages still to read, last in first out. Children are thus visited from the last pushed back to
  // the first, and the cells do not arrive in key order.
  std::vector<unsigned> pending{root};
  std::vector<unsigned char> page(pageSize);
  StoredValue values[kMostFields];
  // Counts the pages read; going past the number in the file ends the walk, though a loop may have
  // handed some cells twice by then.
  sqlite3_int64 read = 0;
  while (!pending.empty()) {
    const unsigned pgno = pending.back();
    pending.pop_back();
    // A page read twice would be a loop.
    if (pgno < 1 || pgno > pages || ++read > pages ||
        file->pMethods->xRead(file, page.data(), static_cast<int>(pageSize),
                              static_cast<sqlite3_int64>(pgno - 1) * pageSize) != SQLITE_OK)
      return false;
    const unsigned at = pgno == 1 ? 100 : 0;  // page 1 begins with the file's header
    const unsigned char* const p = page.data();
    const unsigned char* const end = p + usable;
    const bool interior = p[at] == interiorKind;
    if (!interior && p[at] != leafKind) return false;
    const unsigned cells = big16(p + at + 3);
    // An interior page's header is four bytes longer, for the right-most child that no cell points
    // to.
    const unsigned pointers = at + (interior ? 12 : 8);
    if (pointers + 2 * cells > usable) return false;
    if (interior) pending.push_back(big32(p + at + 8));
    for (unsigned i = 0; i < cells; ++i) {
      // Cell offsets count from the start of the page, on page 1 as well, where the b-tree header
      // begins at 100.
      const unsigned offset = big16(p + pointers + 2 * i);
      if (offset < pointers + 2 * cells || offset >= usable) return false;
      const unsigned char* c = p + offset;
      if (interior) {
        if (end - c < 4) return false;
        pending.push_back(big32(c));
        c += 4;
        // A table's interior cell holds a key alone, an index's an entry.
        if (!index) continue;
      }
      int len = 0;
      const uint64_t payload = varint(c, end, &len);
      if (len == 0) return false;
      c += len;
      int64_t rowid = 0;
      if (!index) {
        rowid = static_cast<int64_t>(varint(c, end, &len));
        if (len == 0) return false;
        c += len;
      }
      // With 4096-byte pages and no reserved bytes the limit is 4061 for a table and 1002 for an
      // index. One larger payload gives up the whole walk, as its record goes on elsewhere.
      if (payload > mostLocal || payload > static_cast<uint64_t>(end - c)) return false;
      const int count = readRecord(c, payload, fields, values);
      if (count < 0) return false;
      // Texts and blobs point into `page`, which the next read overwrites, so a visitor must copy
      // what it keeps.
      cell(rowid, values, count);
    }
  }
  // An empty b-tree is a leaf without cells: true, with the visitor not called.
  return true;
}

}  // namespace db
