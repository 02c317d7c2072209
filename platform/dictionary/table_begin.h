// Opened by every table header of the dictionary, closed by table_end.h; no
// include guard, on purpose. Outside the data library's own expansion of the
// dictionary it gives the TOLV_* calls of one table their declaring meaning:
// the record type (CBTES_Record, one member per column holding its cleared
// value until set, and a Key per key), the thread's record buffer named by the
// prefix (CBT), its manager (ACCESS_CBTES) and relation manager (RELATE_CBTES).
// A second buffer (TOLV_ALIAS) shares its table's record type.
#ifndef TOLV_DICTIONARY_EXPANSION
#include "platform/dictionary/record.h"

#define TOLV_TABLE(id, sqlName, prefix)              \
  namespace tolv {                                   \
  struct id##_Record;                                \
  extern thread_local id##_Record prefix;            \
  extern thread_local FileManager ACCESS_##id;       \
  extern thread_local RelationManager RELATE_##id;   \
  struct id##_Record {                               \
    static constexpr TableId kTable{#id};
#define TOLV_LONG(name) int32_t name = 0;
#define TOLV_SHORT(name) int16_t name = 0;
#define TOLV_BYTE(name) uint8_t name = 0;
#define TOLV_USHORT(name) uint16_t name = 0;
#define TOLV_ULONG(name) uint32_t name = 0;
#define TOLV_STRING(name, size) std::string name;
#define TOLV_STRING_BINARY(name, size) std::string name;
#define TOLV_DECIMAL(name, precision, scale) Decimal name{precision, scale};
#define TOLV_DECIMAL_DEFAULT(name, precision, scale, value) \
  Decimal name = [] {                                       \
    Decimal cleared(precision, scale);                      \
    cleared.assign(Decimal::parse(value));                  \
    return cleared;                                         \
  }();
#define TOLV_DATE(name) DayNumber name = 0;
#define TOLV_TIME(name) TimeNumber name = 0;
#define TOLV_REAL(name) double name = 0;
#define TOLV_MEMO(name, size) std::string name;
#define TOLV_KEY(name, kind, ...) static constexpr Key name{kTable, #name};
#define TOLV_END_TABLE(id) \
  NullMarks tolvNulls;     \
  };                       \
  }
#define TOLV_ALIAS(id, base, prefix)               \
  namespace tolv {                                 \
  extern thread_local base##_Record prefix;        \
  extern thread_local FileManager ACCESS_##id;     \
  extern thread_local RelationManager RELATE_##id; \
  }
#endif
