// Tax and money: the table Iva.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_IVA) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_IVA
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(IVA, "Iva", IVA)
  TOLV_STRING(Id_Iva, 3)
  TOLV_STRING(Id_Tributario, 2)
  TOLV_KEY(PORID, UNIQUE, Id_Iva)
TOLV_END_TABLE(IVA)

#include "platform/dictionary/table_end.h"
#endif
