// Closes one table header of the dictionary (see table_begin.h); no include
// guard, on purpose. The data library's own expansion keeps its macros.
#ifndef TOLV_DICTIONARY_EXPANSION
#undef TOLV_TABLE
#undef TOLV_ALIAS
#undef TOLV_END_TABLE
#undef TOLV_LONG
#undef TOLV_SHORT
#undef TOLV_BYTE
#undef TOLV_USHORT
#undef TOLV_ULONG
#undef TOLV_STRING
#undef TOLV_STRING_BINARY
#undef TOLV_DECIMAL
#undef TOLV_DECIMAL_DEFAULT
#undef TOLV_DATE
#undef TOLV_TIME
#undef TOLV_REAL
#undef TOLV_MEMO
#undef TOLV_KEY
#endif
