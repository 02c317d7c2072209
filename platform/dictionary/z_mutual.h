// Parties: the table Z_Mutual.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_Z_MUTUAL) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_Z_MUTUAL
#include "platform/dictionary/table_begin.h"

// Staging rows of members' opening balances (read only)
TOLV_TABLE(Z_MUTUAL, "Z_Mutual", ZMUT)
  TOLV_LONG(Id_Cta_Banco)
  TOLV_LONG(Id_Cliente)
  TOLV_STRING(Razon_Social, 100)
  TOLV_DECIMAL(Doc_Nro, 11, 0)
  TOLV_DECIMAL(Saldo, 13, 2)
TOLV_END_TABLE(Z_MUTUAL)

#include "platform/dictionary/table_end.h"
#endif
