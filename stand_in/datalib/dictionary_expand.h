// One expansion of the data dictionary (platform/dictionary/all_tables.h):
// the includer defines the TOLV_* macros it needs, this file gives every other
// one an empty meaning, expands every table header with them and undefines
// them all again. The table headers' own declaring meaning stays off while it
// runs, and their guards let them expand once more.
// No include guard: it is included once per expansion.
#define TOLV_DICTIONARY_EXPANSION
#ifndef TOLV_TABLE
#define TOLV_TABLE(id, sqlName, prefix)
#endif
#ifndef TOLV_ALIAS
#define TOLV_ALIAS(id, base, prefix)
#endif
#ifndef TOLV_END_TABLE
#define TOLV_END_TABLE(id)
#endif
#ifndef TOLV_LONG
#define TOLV_LONG(name)
#endif
#ifndef TOLV_SHORT
#define TOLV_SHORT(name)
#endif
#ifndef TOLV_BYTE
#define TOLV_BYTE(name)
#endif
#ifndef TOLV_USHORT
#define TOLV_USHORT(name)
#endif
#ifndef TOLV_ULONG
#define TOLV_ULONG(name)
#endif
#ifndef TOLV_STRING
#define TOLV_STRING(name, size)
#endif
// A text compared byte for byte; an expansion that does not care takes it
// as a plain text.
#ifndef TOLV_STRING_BINARY
#define TOLV_STRING_BINARY(name, size) TOLV_STRING(name, size)
#endif
#ifndef TOLV_DECIMAL
#define TOLV_DECIMAL(name, precision, scale)
#endif
// A decimal column whose cleared value is not 0 (`value`, as text); an
// expansion that does not care takes it as a plain decimal.
#ifndef TOLV_DECIMAL_DEFAULT
#define TOLV_DECIMAL_DEFAULT(name, precision, scale, value) TOLV_DECIMAL(name, precision, scale)
#endif
#ifndef TOLV_DATE
#define TOLV_DATE(name)
#endif
#ifndef TOLV_TIME
#define TOLV_TIME(name)
#endif
#ifndef TOLV_REAL
#define TOLV_REAL(name)
#endif
#ifndef TOLV_MEMO
#define TOLV_MEMO(name, size)
#endif
#ifndef TOLV_KEY
#define TOLV_KEY(name, kind, ...)
#endif

#include "platform/dictionary/all_tables.h"

// Out of the expansion, the closing header of a table undefines every macro.
#undef TOLV_DICTIONARY_EXPANSION
#include "platform/dictionary/table_end.h"
