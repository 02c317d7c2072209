// What every record buffer of the data dictionary is made of: the table's
// identity, its keys and the NULL marks of its columns. A table's own header
// (platform/dictionary/<table>.h) builds its record type from these; the
// managers that work on the buffers are declared in platform/datalib.h.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/day_time.h"
#include "platform/runtime/decimal.h"

namespace tolv {

// A table of the dictionary, second buffers included, by its label
// ("CBTES", "CBTES2"). A record type's kTable is the table it was declared
// for, so a second buffer's keys name the table it stands over.
struct TableId {
  std::string_view label;
  friend constexpr bool operator==(TableId a, TableId b) { return a.label == b.label; }
};

// A key of a table (CBT:PORCOD is CBTES_Record::PORCOD): the table and the
// key's name as the dictionary declares it.
struct Key {
  TableId table;
  std::string_view name;
};

// Which columns of a record hold NULL: set when a row is read with NULL
// there, or by SetNull. A marked column whose member still holds its cleared
// value is written as NULL; once the member holds another value, the value is
// written.
class NullMarks {
 public:
  void set(int column) { bits_.set(static_cast<size_t>(column)); }
  void reset(int column) { bits_.reset(static_cast<size_t>(column)); }
  bool test(int column) const { return bits_.test(static_cast<size_t>(column)); }
  void clear() { bits_.reset(); }
  // Whether any column is marked: a row posted without marks (most are) is
  // bound without asking column by column.
  bool any() const { return bits_.any(); }

 private:
  std::bitset<256> bits_;
};

class FileManager;
class RelationManager;

}  // namespace tolv
